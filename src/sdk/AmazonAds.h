#pragma once
// Stand-in for the publisher-ads pre-bidding SDK: initialisation and its
// switches, and bid requests for a banner or video slot whose answer (a
// response or an error payload, to attach to the mediation's own request)
// arrives on the SDK's worker thread.
#include "sdk/SdkSettings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace Kelvo::Sdk {

class SdkWorker;

enum class MraidPolicy { Default, Custom };
enum class AdNetworkInfo { None, Max };

struct AmazonAdResponse {
    std::string payload;
};
struct AmazonAdError {
    int code = 0;
    std::string message;
    std::string payload;
};

class AmazonAds {
public:
    AmazonAds(const SdkSettings::Ads& settings, SdkWorker& worker);

    void Initialize(const std::string& appId);
    bool IsInitialized() const;
    const std::string& appId() const { return m_AppId; }
    void SetTestMode(bool on) { m_TestMode = on; }
    void EnableLogging(bool on) { m_Logging = on; }
    void UseGeoLocation(bool on) { m_GeoLocation = on; }
    void SetMRAIDPolicy(MraidPolicy policy) { m_Mraid = policy; }
    void SetAdNetworkInfo(AdNetworkInfo info) { m_Network = info; }
    void SetMRAIDSupportedVersions(std::vector<std::string> versions) { m_MraidVersions = std::move(versions); }
    MraidPolicy mraidPolicy() const { return m_Mraid; }
    AdNetworkInfo adNetworkInfo() const { return m_Network; }
    const std::vector<std::string>& mraidVersions() const { return m_MraidVersions; }
    bool testMode() const { return m_TestMode; }

    /// One bid request for a slot of a size. Its handlers run on the worker thread.
    class Request {
    public:
        Request(AmazonAds& sdk, int width, int height, std::string slotId);
        std::function<void(AmazonAdResponse)> onSuccess;
        std::function<void(AmazonAdError)> onFailure;
        void LoadAd();
        /// No answer of this request is delivered after this.
        void DestroyFetchManager();
        int width() const { return m_Width; }
        int height() const { return m_Height; }
        const std::string& slotId() const { return m_SlotId; }

    private:
        AmazonAds& m_Sdk;
        int m_Width, m_Height;
        std::string m_SlotId;
        std::shared_ptr<std::atomic<bool>> m_Alive = std::make_shared<std::atomic<bool>>(true);
    };

private:
    bool Draw();
    SdkSettings::Ads m_Settings;
    SdkWorker& m_Worker;
    std::mutex m_Mutex;
    std::mt19937 m_Rng;
    std::string m_AppId;
    bool m_TestMode = false, m_Logging = false, m_GeoLocation = false;
    MraidPolicy m_Mraid = MraidPolicy::Default;
    AdNetworkInfo m_Network = AdNetworkInfo::None;
    std::vector<std::string> m_MraidVersions;
};

} // namespace Kelvo::Sdk
