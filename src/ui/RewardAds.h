#pragma once
// Rewarded advertisements asked for by a button: one request in flight per
// button, so a second tap cannot replace the pending reward and lose one that
// was watched. The request is released when the reward arrives, when the app
// comes back to the front (an ad closed early sends nothing back), or at once
// when no ad could be shown.
#include <functional>

namespace engine {
class Component;
}

namespace Kelvo::RewardAds {

struct Latch {
    bool pending = false;
    int ticket = 0;
    void Release() {
        pending = false;
        ++ticket;
    }
};

/// Asks the services for a rewarded ad whose reward runs `reward` while `owner`
/// lives. False when the latch still holds an earlier request.
bool Request(engine::Component& owner, Latch& latch, std::function<void()> reward);

/// Tests replace how the ad is asked for (they hold the reward and deliver it
/// when they choose); empty restores the services' rewarded ad.
void SetRequestForTests(std::function<void(std::function<void()> reward)> request);

} // namespace Kelvo::RewardAds
