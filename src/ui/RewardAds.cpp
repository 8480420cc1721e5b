#include "ui/RewardAds.h"

#include "core/Controllers.h"
#include "services/ServicesController.h"

#include "engine/core/Component.h"

namespace Kelvo::RewardAds {
namespace {
std::function<void(std::function<void()>)>& Override() {
    static std::function<void(std::function<void()>)> request;
    return request;
}
} // namespace

void SetRequestForTests(std::function<void(std::function<void()>)> request) { Override() = std::move(request); }

bool Request(engine::Component& owner, Latch& latch, std::function<void()> reward) {
    if (latch.pending) return false;
    latch.pending = true;
    const int ticket = ++latch.ticket;
    engine::Ref<engine::Component> alive(&owner);
    Latch* held = &latch; // lives as long as its owner
    auto onReward = [alive, held, ticket, reward = std::move(reward)] {
        if (!alive) return;
        if (held->ticket == ticket) held->pending = false;
        if (reward) reward();
    };
    if (auto& request = Override()) {
        request(std::move(onReward));
        return true;
    }
    ServicesController* services = Controllers::Get<ServicesController>();
    if (!services) {
        latch.Release();
        return true;
    }
    // Without a loaded ad the façade only shows its notice (or, with ads off,
    // pays at once): nothing will come back later.
    const bool willShow = services->IsRewardLoaded();
    services->ShowRewardAds(std::move(onReward), nullptr, true);
    if (!willShow && held->ticket == ticket) latch.Release();
    return true;
}

} // namespace Kelvo::RewardAds
