#pragma once
#include "analytics/ISetUpSdkService.h"

#include <memory>

namespace Kelvo {
namespace Sdk {
class FacebookSdk;
}

/// Starts the Facebook SDK; its answer comes off the main thread and is handed
/// to the main-thread dispatcher.
class SetUpFacebookModule final : public ISetUpSdkService {
public:
    explicit SetUpFacebookModule(Sdk::FacebookSdk& sdk);
    ~SetUpFacebookModule() override;
    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return m_State; }
    bool IsReady() const override;

private:
    void Finish(std::function<void(bool)> callback);
    Sdk::FacebookSdk& m_Sdk;
    SdkState m_State = SdkState::NotInit;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Kelvo
