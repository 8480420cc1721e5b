#include "sdk/MaxSdk.h"

#include "sdk/AdOverlay.h"
#include "sdk/MaxSdkState.h"
#include "sdk/SdkWorker.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Kelvo::Sdk {

const char* ToString(MaxErrorCode code) {
    switch (code) {
    case MaxErrorCode::NoFill: return "NoFill";
    case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MaxErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case MaxErrorCode::NoNetwork: return "NoNetwork";
    case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    default: return "Unspecified";
    }
}

namespace {
double Now() { return engine::Time::realtimeSinceStartup; }

ConsentDialogState ParseConsentState(const std::string& s) {
    if (s == "Applies") return ConsentDialogState::Applies;
    if (s == "DoesNotApply") return ConsentDialogState::DoesNotApply;
    return ConsentDialogState::Unknown;
}
} // namespace

// ---- State: everything the main thread, the worker and the overlay share, under one lock.

MaxSdk::State::State(const SdkSettings::Ads& s, SdkWorker& w)
    : settings(s), worker(w), rng(s.seed ? s.seed : std::random_device{}()), offline(s.offline) {}

bool MaxSdkState::Draw(double chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(rng) < chance;
}

MaxAdInfo MaxSdkState::Info(const std::string& unit, const std::string& format) const {
    MaxAdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = format;
    info.networkName = settings.networkName;
    info.networkPlacement = format == "BANNER" ? "banner" : format == "INTER" ? "interstitial" : "rewarded";
    info.placement = "";
    info.revenue = format == "BANNER"  ? settings.revenueBanner
                   : format == "INTER" ? settings.revenueInterstitial
                                       : settings.revenueRewarded;
    return info;
}

void MaxSdkState::At(double delaySeconds, std::function<void(MaxSdk&)> job) {
    due.push_back({Now() + std::max(0.0, delaySeconds), std::move(job)});
}

void MaxSdkState::OnWorker(std::function<void(MaxSdk&)> job) {
    worker.After(0, [self = shared_from_this(), job = std::move(job)] {
        MaxSdk* sdk;
        {
            std::lock_guard lock(self->mutex);
            sdk = self->sdk;
        }
        // The worker stops before the SDK goes, so a live pointer stays live for the job.
        if (sdk) job(*sdk);
    });
}

void MaxSdkState::ScheduleLoad(const std::string& id, const std::string& format) {
    Unit& u = units[id];
    u.format = format;
    if (u.loading) return;
    u.loading = true;
    At(settings.loadLatencySeconds, [self = shared_from_this(), id, format](MaxSdk& sdk) {
        MaxErrorInfo error;
        bool filled = false;
        MaxAdInfo info;
        bool payBanner = false;
        {
            std::lock_guard lock(self->mutex);
            Unit& u = self->units[id];
            u.loading = false;
            if (self->offline) {
                error = {MaxErrorCode::NoNetwork, "No internet connection"};
            } else if (self->Draw(self->settings.fillRate)) {
                filled = true;
                u.ready = true;
                info = self->Info(id, format);
                if (format == "BANNER") {
                    u.nextRefresh = -1; // set by the next tick
                    payBanner = u.visible;
                    u.impressionPaid = payBanner;
                }
            } else {
                error = {MaxErrorCode::NoFill, "No fill"};
            }
        }
        if (format == "BANNER") {
            if (filled) sdk.Banner.OnAdLoadedEvent.Invoke(id, info);
            else sdk.Banner.OnAdLoadFailedEvent.Invoke(id, error);
            if (payBanner) sdk.Banner.OnAdRevenuePaidEvent.Invoke(id, info);
        } else if (format == "INTER") {
            if (filled) sdk.Interstitial.OnAdLoadedEvent.Invoke(id, info);
            else sdk.Interstitial.OnAdLoadFailedEvent.Invoke(id, error);
        } else {
            if (filled) sdk.Rewarded.OnAdLoadedEvent.Invoke(id, info);
            else sdk.Rewarded.OnAdLoadFailedEvent.Invoke(id, error);
        }
    });
}

void MaxSdkState::Show(const std::string& id, const std::string& format) {
    Unit& u = units[id];
    MaxErrorInfo error;
    bool fail = false;
    if (showing) {
        fail = true;
        error = {MaxErrorCode::FullscreenAdAlreadyShowing, "Another ad is on screen"};
    } else if (!u.ready) {
        fail = true;
        error = {MaxErrorCode::FullscreenAdNotReady, "No ad is ready"};
    } else {
        u.ready = false;
        if (Draw(settings.displayFailRate)) {
            fail = true;
            error = {MaxErrorCode::AdDisplayFailed, "The ad could not be displayed"};
        }
    }
    MaxAdInfo info = Info(id, format);
    if (fail) {
        OnWorker([id, format, error, info](MaxSdk& sdk) {
            auto& e = format == "INTER" ? sdk.Interstitial.OnAdDisplayFailedEvent : sdk.Rewarded.OnAdDisplayFailedEvent;
            e.Invoke(id, error, info);
        });
        return;
    }
    showing = Showing{id, format, Now(), format == "INTER" ? settings.interstitialSeconds : settings.rewardedSeconds,
                      settings.networkName};
    OnWorker([id, format, info](MaxSdk& sdk) {
        if (format == "INTER") {
            sdk.Interstitial.OnAdDisplayedEvent.Invoke(id, info);
            sdk.Interstitial.OnAdRevenuePaidEvent.Invoke(id, info);
        } else {
            sdk.Rewarded.OnAdDisplayedEvent.Invoke(id, info);
            sdk.Rewarded.OnAdRevenuePaidEvent.Invoke(id, info);
        }
    });
}

void MaxSdkState::Close(bool watchedToEnd) {
    if (!showing) return;
    Showing s = *showing;
    showing.reset();
    if (s.unit.empty()) return; // a sample for pictures: nobody listens
    const bool earned = s.format == "REWARDED" && watchedToEnd;
    MaxAdInfo info = Info(s.unit, s.format);
    OnWorker([s, earned, info](MaxSdk& sdk) {
        if (s.format == "INTER") {
            sdk.Interstitial.OnAdHiddenEvent.Invoke(s.unit, info);
            return;
        }
        // The reward comes before the ad is hidden, as the real SDK reports it.
        if (earned) sdk.Rewarded.OnAdReceivedRewardEvent.Invoke(s.unit, MaxReward{}, info);
        sdk.Rewarded.OnAdHiddenEvent.Invoke(s.unit, info);
    });
}

void MaxSdkState::Tick(double now) {
    std::vector<Due> ready;
    {
        std::lock_guard lock(mutex);
        auto split = std::stable_partition(due.begin(), due.end(), [now](const Due& d) { return d.at > now; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(due.end()));
        due.erase(split, due.end());
        for (auto& [id, u] : units) {
            if (u.format != "BANNER" || !u.created || !u.visible || u.loading) continue;
            if (u.nextRefresh < 0) u.nextRefresh = now + settings.bannerRefreshSeconds;
            if (now >= u.nextRefresh) {
                u.nextRefresh = -1;
                ScheduleLoad(id, "BANNER");
            }
        }
        if (showing && engine::Application::isHeadless) {
            const std::string& outcome = settings.headlessOutcome;
            if (outcome == "close") Close(false);
            else if (outcome != "stay" && now - showing->started >= showing->duration) Close(true);
        }
    }
    for (auto& d : ready) OnWorker(std::move(d.job));
}

// ---- MaxSdk: the calls, each taking the lock once.

MaxSdk::MaxSdk(const SdkSettings::Ads& settings, SdkWorker& worker)
    : m_State(std::make_shared<MaxSdkState>(settings, worker)) {
    m_State->sdk = this;
}

MaxSdk::~MaxSdk() {
    std::vector<MaxSdk::State::Due> dropped;
    std::lock_guard lock(m_State->mutex);
    m_State->sdk = nullptr;
    // Waiting answers hold the state; let them go with the SDK.
    dropped.swap(m_State->due);
}

const SdkSettings::Ads& MaxSdk::settings() const { return m_State->settings; }

void MaxSdk::SetSdkKey(const std::string& key) {
    std::lock_guard lock(m_State->mutex);
    m_State->key = key;
}
void MaxSdk::SetVerboseLogging(bool on) {
    std::lock_guard lock(m_State->mutex);
    m_State->verbose = on;
}
bool MaxSdk::IsVerboseLoggingEnabled() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->verbose;
}

void MaxSdk::InitializeSdk() {
    AdOverlayHost::Ensure(m_State);
    std::lock_guard lock(m_State->mutex);
    if (m_State->key.empty()) {
        engine::Log::Warning("Ad network: no SDK key; not initialising");
        return;
    }
    MaxSdkConfiguration config{true, m_State->settings.countryCode,
                               ParseConsentState(m_State->settings.consentDialogState)};
    m_State->At(0, [self = m_State, config](MaxSdk& sdk) {
        {
            std::lock_guard lock(self->mutex);
            self->initialized = true;
        }
        sdk.OnSdkInitializedEvent.Invoke(config);
    });
}

bool MaxSdk::IsInitialized() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->initialized;
}
void MaxSdk::SetHasUserConsent(bool consent) {
    std::lock_guard lock(m_State->mutex);
    m_State->consent = consent;
}
bool MaxSdk::HasUserConsent() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->consent;
}
MaxSdkConfiguration MaxSdk::GetSdkConfiguration() const {
    std::lock_guard lock(m_State->mutex);
    return {m_State->initialized, m_State->settings.countryCode, ParseConsentState(m_State->settings.consentDialogState)};
}

void MaxSdk::CreateBanner(const std::string& id, BannerPosition position) {
    std::lock_guard lock(m_State->mutex);
    auto& u = m_State->units[id];
    u.format = "BANNER";
    u.created = true;
    u.position = position;
    m_State->ScheduleLoad(id, "BANNER");
}
void MaxSdk::SetBannerBackgroundColor(const std::string& id, uint32_t rgba) {
    std::lock_guard lock(m_State->mutex);
    m_State->units[id].background = rgba;
}
void MaxSdk::SetBannerLocalExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    std::lock_guard lock(m_State->mutex);
    m_State->units[id].extras[key] = value;
}
void MaxSdk::ShowBanner(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    auto& u = m_State->units[id];
    u.visible = true;
    if (u.ready && !u.impressionPaid) {
        u.impressionPaid = true;
        MaxAdInfo info = m_State->Info(id, "BANNER");
        m_State->OnWorker([id, info](MaxSdk& sdk) { sdk.Banner.OnAdRevenuePaidEvent.Invoke(id, info); });
    }
}
void MaxSdk::HideBanner(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    m_State->units[id].visible = false;
}

void MaxSdk::LoadInterstitial(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    m_State->ScheduleLoad(id, "INTER");
}
bool MaxSdk::IsInterstitialReady(const std::string& id) const {
    std::lock_guard lock(m_State->mutex);
    auto it = m_State->units.find(id);
    return it != m_State->units.end() && it->second.ready;
}
void MaxSdk::ShowInterstitial(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    m_State->Show(id, "INTER");
}
void MaxSdk::SetInterstitialLocalExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    std::lock_guard lock(m_State->mutex);
    m_State->units[id].extras[key] = value;
}
void MaxSdk::LoadRewardedAd(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    m_State->ScheduleLoad(id, "REWARDED");
}
bool MaxSdk::IsRewardedAdReady(const std::string& id) const { return IsInterstitialReady(id); }
void MaxSdk::ShowRewardedAd(const std::string& id) {
    std::lock_guard lock(m_State->mutex);
    m_State->Show(id, "REWARDED");
}
void MaxSdk::SetRewardedAdLocalExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    SetInterstitialLocalExtraParameter(id, key, value);
}
std::map<std::string, std::string> MaxSdk::LocalExtraParameters(const std::string& id) const {
    std::lock_guard lock(m_State->mutex);
    auto it = m_State->units.find(id);
    return it == m_State->units.end() ? std::map<std::string, std::string>{} : it->second.extras;
}

float MaxSdk::GetAdaptiveBannerHeight(float) const { return 50; }

float MaxSdk::GetScreenDensity() const { return ScreenDensityFor(m_State->settings); }

float ScreenDensityFor(const SdkSettings::Ads& settings) {
    if (settings.screenDensity > 0) return settings.screenDensity;
    int height = 1920;
    if (engine::App* app = engine::App::Current())
        height = app->platform() ? app->platform()->height() : app->options().height;
    // A phone is about 640 density-independent pixels tall.
    return std::max(0.5f, height / 640.f);
}

bool MaxSdk::IsInternetReachable() const {
    std::lock_guard lock(m_State->mutex);
    return !m_State->offline;
}
void MaxSdk::SetOffline(bool offline) {
    std::lock_guard lock(m_State->mutex);
    m_State->offline = offline;
}

void MaxSdk::Tick(double now) { m_State->Tick(now); }

void MaxSdk::CloseFullscreenAd(bool watchedToEnd) {
    std::lock_guard lock(m_State->mutex);
    m_State->Close(watchedToEnd);
}
bool MaxSdk::IsShowingFullscreenAd() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->showing.has_value();
}
void MaxSdk::ShowSampleOverlay(const std::string& format) {
    AdOverlayHost::Ensure(m_State);
    std::lock_guard lock(m_State->mutex);
    m_State->showing = MaxSdkState::Showing{"", format, Now(),
                                            format == "INTER" ? m_State->settings.interstitialSeconds
                                                              : m_State->settings.rewardedSeconds,
                                            m_State->settings.networkName};
}

} // namespace Kelvo::Sdk
