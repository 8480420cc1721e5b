#pragma once
// The ad SDK's consent dialog state as the settings say it: section
// "consentDialog" of sdk_settings.json in the data folder, for example
//   {"consentDialog": {"state": "Applies", "initDelayMs": 300, "initializes": true}}
// With a delay, the "initialised" event comes from a thread of its own, as the
// SDK's does; with none (the default, a desktop run) it comes at once, inside
// InitializeSdk.
#include "sdk/ConsentDialogSdk.h"
#include "sdk/SdkSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace Kelvo::Sdk {

class SdkWorker;

class ConsentDialogStandIn final : public IConsentDialogSdk {
public:
    /// Read with the other SDK settings, from the same file at the same time.
    using Settings = SdkSettings::ConsentDialog;
    /// The section of settings text over the defaults; nothing when it is not a JSON object.
    static std::optional<Settings> FromJsonText(const std::string& text);

    explicit ConsentDialogStandIn(Settings settings);
    ~ConsentDialogStandIn() override;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    int AddInitializedListener(InitializedListener listener) override;
    void RemoveInitializedListener(int id) override;

    const std::string& sdkKey() const;
    int initializeCount() const;

private:
    struct State;
    std::shared_ptr<State> m_State;
    std::unique_ptr<SdkWorker> m_Worker;
};

} // namespace Kelvo::Sdk
