#pragma once
// Inside the ad network stand-in: what its calls, its worker and its overlay
// share. Every member is read and written under `mutex`; the methods expect
// the caller to hold it.
#include "sdk/MaxSdk.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Kelvo::Sdk {

struct MaxSdk::State : std::enable_shared_from_this<MaxSdk::State> {
    State(const SdkSettings::Ads& settings, SdkWorker& worker);

    struct Unit {
        std::string format; ///< "BANNER", "INTER", "REWARDED"
        bool loading = false;
        bool ready = false;
        std::map<std::string, std::string> extras;
        // Banners only.
        bool created = false, visible = false, impressionPaid = false;
        BannerPosition position = BannerPosition::BottomCenter;
        uint32_t background = 0xFFFFFFFF;
        double nextRefresh = -1;
    };
    struct Showing {
        std::string unit; ///< empty: a sample shown for pictures
        std::string format;
        double started = 0;
        double duration = 0;
        std::string networkName;
    };
    struct Due {
        double at;
        std::function<void(MaxSdk&)> job;
    };

    bool Draw(double chance);
    MaxAdInfo Info(const std::string& unit, const std::string& format) const;
    /// Runs job on the worker once the game's real time reaches now + delay.
    void At(double delaySeconds, std::function<void(MaxSdk&)> job);
    /// Runs job on the worker at once.
    void OnWorker(std::function<void(MaxSdk&)> job);
    void ScheduleLoad(const std::string& id, const std::string& format);
    void Show(const std::string& id, const std::string& format);
    void Close(bool watchedToEnd);
    void Tick(double now);

    const SdkSettings::Ads settings;
    SdkWorker& worker;
    mutable std::mutex mutex;
    MaxSdk* sdk = nullptr;
    std::string key;
    bool verbose = false, initialized = false, consent = false;
    std::mt19937 rng;
    bool offline;
    std::map<std::string, Unit> units;
    std::vector<Due> due;
    std::optional<Showing> showing;
};

using MaxSdkState = MaxSdk::State;

/// Pixels per density-independent pixel: the setting, else the screen's height over 640.
float ScreenDensityFor(const SdkSettings::Ads& settings);

} // namespace Kelvo::Sdk
