#pragma once
// The consent face of the ad network's SDK: the SDK key, its start and the
// "initialised" event that carries the consent dialog state. The consent gate
// speaks only this; the settings-driven stand-in answers it until the ad
// network answers it itself.
#include <functional>
#include <string>

namespace Kelvo::Sdk {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
const char* ToString(ConsentDialogState state);
/// "Applies", "DoesNotApply"; anything else is Unknown.
ConsentDialogState ParseConsentDialogState(const std::string& text);

class IConsentDialogSdk {
public:
    using InitializedListener = std::function<void(ConsentDialogState)>;

    virtual ~IConsentDialogSdk() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts the SDK; every start ends in an "initialised" event, later and on
    /// any thread. Starting it again raises the event again.
    virtual void InitializeSdk() = 0;
    /// Listeners are called on the SDK's thread; one may remove itself (or any
    /// other) while it is called.
    virtual int AddInitializedListener(InitializedListener listener) = 0;
    virtual void RemoveInitializedListener(int id) = 0;
};

} // namespace Kelvo::Sdk
