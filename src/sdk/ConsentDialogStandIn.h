#pragma once
// The ad SDK's consent dialog state as the settings say it: section
// "consentDialog" of sdk_settings.json in the data folder, for example
//   {"consentDialog": {"state": "Applies", "initDelayMs": 300, "initializes": true}}
// With a delay, the "initialised" event comes from a thread of its own, as the
// SDK's does; with none (the default, a desktop run) it comes at once, inside
// InitializeSdk.
#include "sdk/ConsentDialogSdk.h"

#include <memory>
#include <optional>
#include <string>

namespace Kelvo::Sdk {

class SdkWorker;

class ConsentDialogStandIn final : public IConsentDialogSdk {
public:
    struct Settings {
        std::string state = "DoesNotApply"; ///< Unknown, Applies, DoesNotApply
        int initDelayMs = 0;
        /// false: the SDK never reports back (no network at the first start).
        bool initializes = true;
    };
    /// The section in dataFolder's settings file over the defaults; a test override wins.
    static Settings Load(const std::string& dataFolder);
    static std::optional<Settings> FromJsonText(const std::string& text);
    static void SetOverride(std::optional<Settings> settings);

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
