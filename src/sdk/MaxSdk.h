#pragma once
// Stand-in for the ad mediation SDK: initialisation, banners, interstitials
// and rewarded ads with their callbacks and ad information, answered from the
// settings (fill rate, latency, revenue, network name, offline switch).
//
// Calls are made on the main thread. A load is answered after its latency,
// counted on the game's real-time clock (virtual in headless runs), and every
// callback runs on the SDK's worker thread, as the real one calls back from
// its own threads. A shown full-screen ad is an overlay over the game (see
// AdOverlay); without a player the settings decide how it ends.
#include "sdk/ConsentDialogSdk.h"
#include "sdk/SdkSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kelvo::Sdk {

class SdkWorker;

/// A list of callbacks that may be added to while another thread calls them.
template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler h) {
        std::lock_guard lock(m_Mutex);
        m_Handlers.push_back(std::move(h));
    }
    SdkEvent& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    void Invoke(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(m_Mutex);
            copy = m_Handlers;
        }
        for (auto& h : copy)
            if (h) h(args...);
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<Handler> m_Handlers;
};

struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; ///< "BANNER", "INTER", "REWARDED"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    double revenue = 0; ///< US dollars for this impression
};

enum class MaxErrorCode { Unspecified, NoFill, AdLoadFailed, AdDisplayFailed, NoNetwork, FullscreenAdAlreadyShowing, FullscreenAdNotReady };
const char* ToString(MaxErrorCode code);

struct MaxErrorInfo {
    MaxErrorCode code = MaxErrorCode::Unspecified;
    std::string message;
};

struct MaxReward {
    std::string label = "coins";
    int amount = 1;
};

struct MaxSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

enum class BannerPosition { TopCenter, BottomCenter };

class MaxSdk {
public:
    using AdEvent = SdkEvent<std::string, MaxAdInfo>;
    using ErrorEvent = SdkEvent<std::string, MaxErrorInfo>;
    using DisplayErrorEvent = SdkEvent<std::string, MaxErrorInfo, MaxAdInfo>;
    using RewardEvent = SdkEvent<std::string, MaxReward, MaxAdInfo>;

    struct BannerCallbacks {
        AdEvent OnAdLoadedEvent, OnAdClickedEvent, OnAdCollapsedEvent, OnAdExpandedEvent, OnAdRevenuePaidEvent;
        ErrorEvent OnAdLoadFailedEvent;
    } Banner;
    struct InterstitialCallbacks {
        AdEvent OnAdLoadedEvent, OnAdDisplayedEvent, OnAdHiddenEvent, OnAdRevenuePaidEvent;
        ErrorEvent OnAdLoadFailedEvent;
        DisplayErrorEvent OnAdDisplayFailedEvent;
    } Interstitial;
    struct RewardedCallbacks {
        AdEvent OnAdLoadedEvent, OnAdDisplayedEvent, OnAdHiddenEvent, OnAdRevenuePaidEvent;
        ErrorEvent OnAdLoadFailedEvent;
        DisplayErrorEvent OnAdDisplayFailedEvent;
        RewardEvent OnAdReceivedRewardEvent;
    } Rewarded;
    SdkEvent<MaxSdkConfiguration> OnSdkInitializedEvent;

    MaxSdk(const SdkSettings::Ads& settings, SdkWorker& worker);
    ~MaxSdk();
    MaxSdk(const MaxSdk&) = delete;
    MaxSdk& operator=(const MaxSdk&) = delete;

    // ---- start
    void SetSdkKey(const std::string& key);
    void SetVerboseLogging(bool on);
    bool IsVerboseLoggingEnabled() const;
    /// Answers OnSdkInitializedEvent on the worker thread; an empty key never initialises.
    void InitializeSdk();
    bool IsInitialized() const;
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const;
    MaxSdkConfiguration GetSdkConfiguration() const;

    // ---- banners
    /// Creates the banner and loads it; it refreshes while shown.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba);
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);

    // ---- interstitials and rewarded ads
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);
    void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    /// What the last pre-bid attached to a unit, by key.
    std::map<std::string, std::string> LocalExtraParameters(const std::string& adUnitId) const;

    // ---- utilities
    /// The banner height in density-independent pixels for a width (-1: the full width).
    float GetAdaptiveBannerHeight(float width = -1) const;
    /// Pixels per density-independent pixel.
    float GetScreenDensity() const;
    bool IsInternetReachable() const;
    /// The "no internet" switch, for the cheat panel and tests.
    void SetOffline(bool offline);

    // ---- the simulation, for the overlay, tests and pictures
    /// Answers what is due at the game's real time `now` (the overlay host calls it every frame).
    void Tick(double now);
    /// The full-screen ad on screen ends: watched to the end or closed early.
    void CloseFullscreenAd(bool watchedToEnd);
    bool IsShowingFullscreenAd() const;
    /// Shows an overlay for a made-up ad of that format ("INTER" or "REWARDED"), for pictures.
    void ShowSampleOverlay(const std::string& adFormat);
    const SdkSettings::Ads& settings() const;

    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace Kelvo::Sdk
