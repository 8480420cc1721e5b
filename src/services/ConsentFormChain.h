#pragma once
// The first step of the start-up: the consent SDK's update, then its form when
// one is available and the status asks for it. Settled once nothing more will be
// shown (an error, no form, a status that needs none) or consent is obtained.
// The player's answer in the form is recorded as their latest word.
#include <memory>
#include <string>

namespace Kelvo {

namespace Sdk {
class UserMessaging;
}

class ConsentFormChain {
public:
    /// consent outlives the chain.
    explicit ConsentFormChain(Sdk::UserMessaging& consent);
    ~ConsentFormChain();

    /// Asks the SDK for the consent information; a test device id (blank for
    /// none) makes the SDK answer as in the European region.
    void Request(const std::string& testDeviceHashedId);
    bool IsSettled() const;

    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace Kelvo
