/*
 * Simulates bid requests: LoadAd draws the outcome at once on the calling thread, from a generator
 * the requests share, and hands the answer to the worker for delivery.
 */
#include "sdk/AmazonAds.h"

#include "sdk/SdkWorker.h"

#include <atomic>

namespace Kelvo::Sdk {

// A seed of 0 means a random start; any other gives repeatable draws, 7 seeding the generator with
// 8.
AmazonAds::AmazonAds(const SdkSettings::Ads& settings, SdkWorker& worker)
    : m_Settings(settings), m_Worker(worker), m_Rng(settings.seed ? settings.seed + 1 : std::random_device{}()) {}

void AmazonAds::Initialize(const std::string& appId) {
    std::lock_guard lock(m_Mutex);
    m_AppId = appId;
}
bool AmazonAds::IsInitialized() const { return !m_AppId.empty(); }

bool AmazonAds::Draw() {
    std::lock_guard lock(m_Mutex);
    if (m_Settings.offline) return false;
    // The draw lies in [0, 1), so at a fill rate of 0.3 a 0.25 wins and a 0.3 does not.
    return std::uniform_real_distribution<double>(0, 1)(m_Rng) < m_Settings.prebidFillRate;
}

AmazonAds::Request::Request(AmazonAds& sdk, int width, int height, std::string slotId)
    : m_Sdk(sdk), m_Width(width), m_Height(height), m_SlotId(std::move(slotId)) {}

void AmazonAds::Request::LoadAd() {
    const bool won = m_Sdk.IsInitialized() && m_Sdk.Draw();
    const std::string size = std::to_string(m_Width) + "x" + std::to_string(m_Height);
    // The handlers are copied here, so they must be set before LoadAd. The shared flag lets the
    // task outlive the request and still see DestroyFetchManager's cancellation.
    m_Sdk.m_Worker.After(0, [alive = m_Alive, won, size, slot = m_SlotId, ok = onSuccess, fail = onFailure] {
        if (!*alive) return;
        if (won) {
            if (ok) ok({"{\"slot\":\"" + slot + "\",\"size\":\"" + size + "\",\"bid\":\"kelvo-test-bid\"}"});
        } else if (fail) {
            fail({204, "No bid", "{\"slot\":\"" + slot + "\",\"size\":\"" + size + "\",\"error\":204}"});
        }
    });
}

void AmazonAds::Request::DestroyFetchManager() { *m_Alive = false; }

} // namespace Kelvo::Sdk
