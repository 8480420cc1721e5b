#include "services/ServicesController.h"

#include "services/ServiceUrl.h"

#include "analytics/AdjustAnalyticModule.h"
#include "analytics/AnalyticABTestModule.h"
#include "analytics/AnalyticEventMock.h"
#include "analytics/EventCountModule.h"
#include "analytics/FBAnalyticEvent.h"
#include "analytics/FirebaseAnalyticModule.h"
#include "analytics/RetentionModule.h"
#include "analytics/ServiceData.h"
#include "analytics/SetUpFacebookModule.h"
#include "analytics/SetUpFirebaseModule.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "core/RunningPlatform.h"
#include "core/Secrets.h"
#include "data/BuildSettings.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/JsonModule.h"
#include "data/PlayerSecret.h"
#include "data/PrefsModule.h"
#include "data/SecurePrefsModule.h"
#include "data/SecurityPrefs.h"
#include "sdk/Vendors.h"
#include "services/IAdsService.h"
#include "sdk/ConsentDialogStandIn.h"
#include "services/ApplovinModule.h"
#include "services/DataUseConsent.h"
#include "services/IConsentService.h"
#include "services/ServicesRunOptions.h"
#include "services/UserLocationIP.h"
#include "services/MinorServices.h"
#include "services/SaveLog.h"
#include "services/TimeServerModule.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/http/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"

#include <sys/utsname.h>

#include <charconv>
#include <ctime>
#include <fstream>

namespace Kelvo {
namespace {

const char* LogTypeName(engine::LogType t) {
    switch (t) {
    case engine::LogType::Log: return "Log";
    case engine::LogType::Warning: return "Warning";
    case engine::LogType::Error: return "Error";
    case engine::LogType::Exception: return "Exception";
    default: return "Assert";
    }
}

// The wall clock, not LocalClock: log lines arrive from any thread.
std::string LocalNowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

/// https anywhere; plain http only to this machine.
std::string DeviceVersion() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string("Desktop ") + u.machine;
}

} // namespace

ServicesController::ServicesController() : bannerPos(AdsEnum::BANNER_BOTTOM) {}
ServicesController::~ServicesController() {
    if (m_LogListener) engine::Log::RemoveListener(m_LogListener);
}
ServicesController::ServicesController(const ServicesController& other)
    : IEventBehaviour(other), engine::Behaviour(other), IController(other), IEventListener(other), IEventAwake(other),
      IEventStart(other), IEventUpdate(other), IEventPauseApp(other), IEventQuitApp(other), config(other.config),
      bannerPos(AdsEnum::BANNER_BOTTOM) {}

// ---- accessors ----

void ServicesController::Init() {
    if (isInit) return;
    isInit = true; // before binding: a step that asks for a service must not bind again
    InitBindingInjection();
}

IDataService& ServicesController::DataNormal() {
    Init();
    return *m_DataNormal;
}
IDataService& ServicesController::DataSecure() {
    Init();
    return *m_DataSecure;
}
const IJsonService& ServicesController::Json() { return JsonModule::Default(); }
ITimeService& ServicesController::Time() {
    Init();
    return *m_Time;
}
ITimeServer& ServicesController::TimeServer() {
    Init();
    return *m_TimeServer;
}
IUserLocation& ServicesController::Location() {
    Init();
    return *m_Location;
}
IDataService* ServicesController::DataRemote() {
    Init();
    return m_DataRemote;
}
IAdsService* ServicesController::Ads() {
    Init();
    return m_Ads.get();
}
IScoreService* ServicesController::Score() {
    Init();
    return m_Score.get();
}
ILeaderBoardService* ServicesController::LeaderBoard() {
    Init();
    return m_LeaderBoard.get();
}
ILoginService* ServicesController::Login() {
    Init();
    return m_Login.get();
}
IAnalyticABTestService* ServicesController::ABTest() {
    Init();
    return m_ABTest.get();
}
Sdk::Vendors& ServicesController::Vendors() {
    Init();
    return *m_Sdk;
}
engine::HttpClient& ServicesController::Http() {
    if (!m_Http) m_Http = std::make_unique<engine::HttpClient>();
    return *m_Http;
}
Sdk::IConsentDialogSdk& ServicesController::ConsentDialogSdk() {
    if (!m_ConsentDialog)
        m_ConsentDialog = std::make_unique<Sdk::ConsentDialogStandIn>(
            Sdk::ConsentDialogStandIn::Load(engine::Application::persistentDataPath));
    return *m_ConsentDialog;
}
ServiceData& ServicesController::GetServiceData() {
    Init();
    return *m_ServiceData;
}

DataUseFacts ServicesController::DataUseFactsNow() {
    const Sdk::UserMessaging& consent = Vendors().consent;
    DataUseFacts facts{ConsentRecord::PlayerChoice(), consent.GetConsentStatus(), consent.IsConsentGranted(), {}};
    if (Location().IsHasInfo()) facts.inGdprRegion = Location().IsRegionGDPR();
    return facts;
}

bool ServicesController::IsConsentGranted() { return IsDataUseAllowed(DataUseFactsNow()); }

void ServicesController::SetPlayerConsent(bool accepted) {
    ConsentRecord::SetPlayerChoice(accepted);
    engine::Log::Info(std::string("Privacy choices: the player ") + (accepted ? "accepts" : "declines") + " data use");
    if (m_IsConsentTold) TellSdksConsent(IsConsentGranted());
}

void ServicesController::InitBindingInjection() {
    if (!config) config = ServicesConfig::Load();
    config->RegisterSecrets();
    m_Sdk = std::make_unique<Sdk::Vendors>(Sdk::SdkSettings::Load(engine::Application::persistentDataPath),
                                           engine::Application::persistentDataPath);

    m_Time = std::make_unique<TimeModule>();
    m_DataNormal = std::make_unique<PrefsModule>(Json());
    m_DataSecure = std::make_unique<SecurePrefsModule>(Json());
    const ServicesRunOptions& run = ServicesRunOptions::Current();
    m_Location = std::make_unique<UserLocationIP>(this, &Json(), run.locationServerUrl.value_or(config->locationServerUrl));
    m_TimeServer = std::make_unique<TimeServerModule>(*this, &Json());
    m_EventCount = std::make_unique<EventCountModule>(*m_DataNormal);
    m_Retention = std::make_unique<RetentionModule>(*m_DataNormal, *m_TimeServer);
    // A record that cannot be read is kept aside, never written over unseen: it holds
    // the no-ads purchase and the revenue markers.
    m_ServiceData = std::make_shared<ServiceData>(
        DataController::ReadOrSetAside<ServiceData>(*m_DataSecure, SERVICE_DATA_KEY).value_or(ServiceData()));
    m_ServiceData->Init(config->adjustEventConfig.get(),
                        [this](const std::string& name, float value, AnalyticParams param) {
                            PushEvent(name, std::string(), value, std::move(param));
                        });
    InitMilestoneAd();
    Pool::Set<ServiceData>(m_ServiceData);
}

void ServicesController::InitMilestoneAd() {
    if (config->adjustEventConfig) m_DictListMilestoneAd = config->adjustEventConfig->GetListMilestone();
}

// ---- lifecycle ----

void ServicesController::LocateController() {
    Controllers::Add<ServicesController>(this);
    Controllers::AddAs<IDataStores>(this);
}
bool ServicesController::IsActive() const { return sceneObject().activeInHierarchy(); }

void ServicesController::BehaviourAwake() {
    if (isInitAwake) return;
    // 1. The run log hears every message, from whichever thread writes it.
    if (!m_LogListener)
        m_LogListener = engine::Log::AddListener(
            [](const std::string& message, const std::string& stack, engine::LogType type, double) {
                SaveLog::AddLog({message, stack, LogTypeName(type), LocalNowText()});
            });
    // 2. The dispatcher is the engine's; BehaviourUpdate drains it.
    // The secured store's pass phrases never appear whole in what the game keeps.
    if (auto secrets = BuildSettings::LoadSecurePrefs(BuildSettings::DefaultPath())) {
        Secrets::Register(secrets->passPhrase1);
        Secrets::Register(secrets->passPhrase2);
    }
    Init();
    InitServices();

    const ServicesRunOptions& run = ServicesRunOptions::Current();
    const std::string url = run.timeServerUrl.value_or(DataSecure().GetString(SERVER_URL_KEY, config->timeServerUrl));
    TimeServer().SetServerURL(url);
    TimeServer().SetCheckType(run.timeCheckType.value_or(m_ServiceData->timeCheckType));
    engine::Ref<ServicesController> self(this);
    TimeServer().RequestTimeAuto(60, [self](bool ok) {
        if (ServicesController* s = self.Get()) s->OnTimeResult(ok);
    });

    StartRoutine(OneSecondTick());

    Vendors().review.RequestReviewFlow([self](std::optional<std::string> error, std::optional<Sdk::ReviewInfo> info) {
        ServicesController* s = self.Get();
        if (!s) return;
        if (error) engine::Log::Info("request review info error:" + *error);
        else if (info) s->m_PlayReviewInfo = info->token;
    });
    isInitAwake = true;
}

void ServicesController::OnTimeResult(bool isOk) {
    if (!isOk) return;
    m_Retention->UpdateTimeNow();
    EventController::RaiseEvent(EventList::Service::UPDATE_TIME_SERVER, EventParam());
}

engine::Routine ServicesController::OneSecondTick() {
    for (;;) {
        co_await engine::Wait::SecondsRealtime(1);
        EventController::RaiseEvent(EventList::Service::COUNT_ONE_SEC, EventParam(Boxed(this)));
    }
}

void ServicesController::InitServices() {
    Init();
    if (isInitAllServices) return;
    isInitAllServices = true;

    m_IsNewInstall = DataNormal().GetBool(SERVICE_FIRST_TIME, true);
    if (m_IsNewInstall) DataNormal().SetBool(SERVICE_FIRST_TIME, false);

    m_SetUpFacebook = std::make_unique<SetUpSdkMock>();
    m_SetUpFirebase = std::make_unique<SetUpFirebaseModule>(m_Sdk->firebase);
    engine::Ref<ServicesController> self(this);
    m_SetUpFirebase->Init([self](bool isLoaded) {
        if (ServicesController* s = self.Get(); s && isLoaded) s->RaiseInitEvent(EventList::Service::FIREBASE_LOADED);
    });

    m_Ads = std::make_unique<AdsMock>(false);
    m_Login = std::make_unique<LoginMock>();
    m_LeaderBoard = std::make_unique<LeaderBoardMock>();
    m_Score = std::make_unique<ScoreModule>(*m_DataSecure, *m_LeaderBoard);
    m_ABTest = std::make_unique<AnalyticABTestModule>(*m_DataNormal, config->abTestConfigs);

    m_ListAnalytics.push_back(std::make_unique<AnalyticEventMock>());
    m_ListAnalytics.push_back(std::make_unique<FBAnalyticEvent>(m_Sdk->facebook));
    std::vector<std::string> ignore;
    if (config->adjustEventConfig) ignore = config->adjustEventConfig->GetListIgnoreFirebase();
    auto firebase = std::make_unique<FirebaseAnalyticModule>(m_Sdk->firebase, *m_SetUpFirebase, std::move(ignore));
    m_FirebaseAnalytic = firebase.get();
    m_ListAnalytics.push_back(std::move(firebase));

    engine::Log::WarningDetail("Firebase Analytic SDK Version: " + config->firebaseSDKVersion);
    m_DataRemote = m_DataNormal.get();

    auto adjust = std::make_unique<AdjustAnalyticModule>(m_Sdk->adjust);
    if (config->adjustEventConfig) {
        adjust->DictEvent = config->adjustEventConfig->GetDictEvent();
        adjust->SetListEventRev(config->adjustEventConfig->GetListAdjustRev());
    }
    m_AdjustAnalytic = adjust.get();
    m_ListAnalytics.push_back(std::move(adjust));

    RequestCMP();
    InitAnalyticAndSetupAbTest();

    auto early = std::move(m_EarlyPushes);
    m_EarlyPushes.clear();
    for (auto& e : early) PushEvent(e.eventName, e.position, e.value, std::move(e.param));
}

void ServicesController::InitAnalyticAndSetupAbTest() {
    for (auto& sink : m_ListAnalytics) sink->Init();
    config->SetActiveAbByVersion();
    for (const ABTestConfig& test : config->abTestConfigs) SetUpAbTest(&test, m_IsNewInstall);
}

void ServicesController::SetUpAbTest(const ABTestConfig* abTest, bool isNewInstall) {
    if (!abTest) {
        engine::Log::Error("AB Test config is null");
        return;
    }
    if (!ABTest()) return; // before the awake step nothing can be stored yet
    // A run told which variant to play draws that one instead of a random one.
    ABTestConfig chosen;
    const ABTestConfig* setUp = abTest;
    if (const auto& variant = ServicesRunOptions::Current().abVariant; variant && abTest->IsActive) {
        const int count = static_cast<int>(abTest->ListEventsAB.size());
        if (*variant >= 1 && *variant <= count) {
            chosen = *abTest;
            chosen.IsForceValue = true;
            chosen.ForceValue = *variant - 1;
            setUp = &chosen;
        } else {
            engine::Log::Errorf("AB test {} has {} variants; variant {} is not one, a random one is drawn",
                                abTest->KeyName, count, *variant);
        }
    }
    m_ABTest->SetUpTest(*setUp, isNewInstall, [this, abTest](const std::string& s) {
        engine::Log::Info("AB Test event:" + s);
        int version = 1;
        // "AB_20240523_v2": the third part without its "v".
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            const size_t at = s.find('_', from);
            parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
        bool parsed = false;
        if (parts.size() >= 3 && parts[2].size() > 1) {
            const std::string digits = parts[2].substr(1);
            int v = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (ec == std::errc() && end == digits.data() + digits.size()) {
                version = v;
                parsed = true;
            }
        }
        if (!parsed) engine::Log::Error("Version Ab is not a number");
        engine::Log::WarningDetailf("AbTest event value:{}", version);
        PushEvent(abTest->KeyName, static_cast<float>(version), AnalyticParams{{"version", s}});
        SetUserProperty("AB_Version", s);
    });
}

void ServicesController::BehaviourStart() {
    m_IsInitializing = false;
    std::vector<std::string> queued;
    queued.swap(m_InitEvents);
    for (const auto& name : queued) EventController::RaiseEvent(name, EventParam(Boxed(this)));
}

void ServicesController::RaiseInitEvent(std::string_view name) {
    if (m_IsInitializing) {
        m_InitEvents.emplace_back(name);
        return;
    }
    EventController::RaiseEvent(name, EventParam(Boxed(this)));
}

void ServicesController::BehaviourUpdate(float) { engine::Dispatcher::Drain(); }

void ServicesController::BehaviourPauseApp(bool isPause) {
    if (isPause) SaveData();
}

void ServicesController::BehaviourQuitApp() { SaveData(); }

void ServicesController::OnDestroy() {
    if (m_LogListener) engine::Log::RemoveListener(m_LogListener);
    m_LogListener = 0;
}

void ServicesController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent.empty() || gameEvent == EventList::Service::LOAD_SCENE) return;
    if (gameEvent == EventList::Service::FACEBOOK_LOADED) {
        PushCachedEvents();
    } else if (gameEvent == EventList::Service::FIREBASE_LOADED) {
        PushCachedEvents();
        engine::Ref<ServicesController> self(this);
        // The local store never calls back; a real remote-value source would.
        if (IDataService* remote = DataRemote())
            remote->Load([self] {
                ServicesController* s = self.Get();
                if (!s) return;
                s->RaiseInitEvent(EventList::Service::REMOTE_CONFIG_LOADED);
                if (s->config->remoteCustomEventFirebase && s->m_FirebaseAnalytic)
                    s->m_FirebaseAnalytic->IsDisable =
                        !s->DataRemote()->GetBool(s->config->remoteCustomEventFirebase->keyName, true);
            });
    } else if (gameEvent == EventList::Service::INIT_AD_DONE) {
        OnInitAdDone();
    }
}

// ---- start-up chain ----

void ServicesController::RequestCMP() {
    if (engine::Application::isEditor) return;
    const std::string testId = engine::PlayerPrefs::GetString(CMP_DEVICE_HASHED_ID, "");
    engine::Log::WarningDetail("CMP Test Id:" + (IsBlank(testId) ? testId : Secrets::Mask(testId)));
    Sdk::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    if (!IsBlank(testId)) {
        engine::Log::WarningDetail("Enable CMP Test");
        request.debugGeography = Sdk::DebugGeography::EEA;
        request.testDeviceHashedIds = {testId};
    }
    m_CheckConsentStatus = StartRoutine(ConsentWait());
    engine::Ref<ServicesController> self(this);
    Vendors().consent.Update(request, [self](std::optional<std::string> error) {
        if (ServicesController* s = self.Get()) s->OnConsentInfoUpdated(std::move(error));
    });
}

void ServicesController::OnConsentInfoUpdated(std::optional<std::string> error) {
    if (error) {
        engine::Log::Error(*error);
        m_IsCMPDontShow = true;
        return;
    }
    if (Vendors().consent.IsConsentFormAvailable()) LoadForm();
    else m_IsCMPDontShow = true;
}

void ServicesController::LoadForm() {
    engine::Ref<ServicesController> self(this);
    Vendors().consent.LoadForm([self](std::optional<std::string> loadError) {
        ServicesController* s = self.Get();
        if (!s) return;
        if (loadError) {
            s->m_IsCMPDontShow = true;
            engine::Log::Error(*loadError);
            return;
        }
        auto& consent = s->Vendors().consent;
        if (consent.GetConsentStatus() == Sdk::ConsentStatus::Required) {
            consent.ShowForm([self](std::optional<std::string> showError) {
                ServicesController* c = self.Get();
                if (!c) return;
                if (showError) {
                    c->m_IsCMPDontShow = true;
                    engine::Log::Error(*showError);
                    return;
                }
                // The form's answer is the player's latest word, as one in the privacy panel is.
                ConsentRecord::SetPlayerChoice(c->Vendors().consent.IsConsentGranted());
            });
        } else if (consent.GetConsentStatus() != Sdk::ConsentStatus::Obtained) {
            // No form will be shown for this status: the start-up goes on without one.
            s->m_IsCMPDontShow = true;
        }
    });
}

engine::Routine ServicesController::ConsentWait() {
    co_await engine::Wait::Until([this] {
        return m_IsCMPDontShow || Vendors().consent.GetConsentStatus() == Sdk::ConsentStatus::Obtained;
    });
    // The consent SDK may not tell whether consent is needed here; the region can.
    if (NeedsRegion(DataUseFactsNow())) {
        LookUpRegion();
        co_await engine::Wait::Until([this] { return !m_IsLookingUpRegion; });
    }
    RequestATT();
}

void ServicesController::LookUpRegion() {
    // The lookup always ends (it has its time limits), in an answer or a failure.
    m_IsLookingUpRegion = true;
    engine::Ref<ServicesController> self(this);
    Location().RequestInfo([self](bool) {
        ServicesController* s = self.Get();
        if (!s) return;
        s->m_IsLookingUpRegion = false;
        engine::Log::Info(s->Location().IsHasInfo() ? "Consent region: " + s->Location().GetRegion()
                                                    : std::string("Consent region: unknown"));
    });
}

void ServicesController::RequestATT() { InitSDKAfterATT(true); }

void ServicesController::InitSDKAfterATT(bool isHaveIDFA) {
    const bool consent = IsConsentGranted();
    engine::Log::Info(std::string("Consent for data use: ") + (consent ? "granted" : "not granted"));
    m_Sdk->firebase.SetConsent(consent);
    m_AdjustAnalytic->InitAdjust(config->adjustConfig.androidID, config->adjustConfig.iosID, consent);

    m_IsTrackingPermitted = isHaveIDFA;
    m_IsConsentTold = true;

    m_SetUpFacebook = std::make_unique<SetUpFacebookModule>(m_Sdk->facebook);
    engine::Ref<ServicesController> self(this);
    m_SetUpFacebook->Init([self](bool) {
        ServicesController* s = self.Get();
        if (!s) return;
        // Asked now: the player may have changed the answer while the SDK started.
        const bool granted = s->IsConsentGranted();
        // Tracking needs both the permission and the player's consent.
        s->m_Sdk->facebook.SetAdvertiserTrackingEnabled(s->m_IsTrackingPermitted && granted);
        s->m_Sdk->facebook.SetAdvertiserIDCollectionEnabled(s->m_IsTrackingPermitted && granted);
        s->m_Sdk->facebook.SetDataProcessingConsent(granted);
        s->RaiseInitEvent(EventList::Service::FACEBOOK_LOADED);
    });
    InitAdsAfterGDPR();
}

void ServicesController::InitAdsAfterGDPR() {
    BindAdNetwork(IsConsentGranted());
    RequestUserIdfa();
}

void ServicesController::TellSdksConsent(bool consent) {
    engine::Log::Info(std::string("Consent for data use: ") + (consent ? "granted" : "not granted"));
    m_Sdk->firebase.SetConsent(consent);
    if (m_AdjustAnalytic && m_AdjustAnalytic->IsStarted()) m_Sdk->adjust.TrackThirdPartySharing(consent);
    // One still starting reads the answer when it reports.
    if (m_Sdk->facebook.IsInitialized()) {
        m_Sdk->facebook.SetAdvertiserTrackingEnabled(m_IsTrackingPermitted && consent);
        m_Sdk->facebook.SetAdvertiserIDCollectionEnabled(m_IsTrackingPermitted && consent);
        m_Sdk->facebook.SetDataProcessingConsent(consent);
    }
    if (auto* ads = dynamic_cast<ApplovinModule*>(m_Ads.get())) ads->SetAcceptConsent(consent);
}

// ---- analytics pipeline ----

void ServicesController::PushEvent(const AnalyticEvent& evt) {
    PushEvent(evt.Name(), std::string(), evt.GetValue(), evt.GetParams());
}

void ServicesController::PushEvent(const std::string& eventName, float value, AnalyticParams param) {
    PushEvent(eventName, std::string(), value, std::move(param));
}

void ServicesController::PushEvent(const std::string& eventName, const std::string& position, float value,
                                   std::optional<AnalyticParams> param) {
    Init();
    if (!isInitAllServices) {
        m_EarlyPushes.push_back({eventName, position, value, std::move(param)});
        return;
    }
    PushCachedEvents();
    AnalyticParams map = param ? std::move(*param) : AnalyticParams();
    map.Set("count", int32_t{m_EventCount->IncreaseCount(eventName)});
    map.Set("Dx", int32_t{m_Retention->CountDate()});
    map.Set("Dy", int32_t{m_Retention->CountDay()});
    map.Set("cumulative_revenue", m_ServiceData->revTotalAd);
    if (!position.empty()) map.Set("position", position);
    if (auto it = m_ServiceData->dictCustomParams.find(eventName); it != m_ServiceData->dictCustomParams.end())
        if (it->second) {
            const AnalyticParams custom = it->second();
            for (const auto& [k, v] : custom.entries()) map.Set(k, v);
        }

    const SharedParams shared = std::make_shared<const AnalyticParams>(std::move(map));
    for (auto& sink : m_ListAnalytics) sink->PushEvent(eventName, value, shared);

    const int f = m_EventCount->GetCount("show_full_ad");
    const int r = m_EventCount->GetCount("show_reward_ad");
    if (eventName == "show_full_ad") {
        CheckMilestoneAd(RevAdType::INTER, f);
        CheckMilestoneAd(RevAdType::INTER_N_REWARD, f + r);
    } else if (eventName == "show_reward_ad") {
        CheckMilestoneAd(RevAdType::REWARD, r);
        CheckMilestoneAd(RevAdType::INTER_N_REWARD, f + r);
    }

    if (!onPushEvent)
        onPushEvent = [this](const std::string& name) {
            if (name != "show_full_ad" && name != "show_reward_ad") return;
            int sum = GetEventCount("show_full_ad") + GetEventCount("show_reward_ad");
            if (sum > 0 && sum % 10 == 0) PushFBLogPurchase();
        };
    onPushEvent(eventName);
}

void ServicesController::CheckMilestoneAd(RevAdType kind, int count) {
    if (count <= 0) return;
    auto it = m_DictListMilestoneAd.find(kind);
    if (it == m_DictListMilestoneAd.end()) return;
    const std::string prefix = ServiceData::GetPrefixEvent(kind);
    for (int m : std::vector<int>(it->second)) {
        if (m <= 0 || count % m != 0) continue;
        const float value = m_ServiceData->GetValueToSumRevAd(kind, m);
        engine::Log::Infof("{}{} valueToSum:{}", prefix, m, value);
        engine::Log::Infof("{}{} lastRev:{}", prefix, m, m_ServiceData->GetDictMilestoneAd(kind)[m]);
        PushEvent(prefix + std::to_string(m), std::string(), value, std::nullopt);
        m_ServiceData->SetValueToSumRevAd(kind, m);
    }
}

void ServicesController::PushCachedEvents() {
    for (auto& sink : m_ListAnalytics) sink->PushCachedEvents();
}

void ServicesController::SetUserProperty(const std::string& name, const std::string& property) {
    for (auto& sink : m_ListAnalytics) sink->SetUserProperty(name, property);
}

int ServicesController::GetEventCount(const std::string& eventName) {
    Init();
    return m_EventCount->GetCount(eventName);
}

int ServicesController::RetentionCountDate() const { return m_Retention ? m_Retention->CountDate() : 1; }
int ServicesController::RetentionCountDay() const { return m_Retention ? m_Retention->CountDay() : 1; }

void ServicesController::PushFBLogPurchase() {
    if (!Vendors().facebook.IsInitialized()) return;
    m_Sdk->facebook.LogPurchase(GetValueToSum(), "USD");
}

float ServicesController::GetValueToSum() {
    Init();
    if (engine::PlayerPrefs::HasKey(LAST_TOTAL_REV)) {
        m_ServiceData->lastRevFBPurchase = engine::PlayerPrefs::GetFloat(LAST_TOTAL_REV, 0);
        engine::PlayerPrefs::DeleteKey(LAST_TOTAL_REV);
    }
    return m_ServiceData->GetRevFBPurchaseValueToSum();
}

void ServicesController::SetRevAllAd(float value) { GetServiceData().revTotalAd = value; }
float ServicesController::GetRevAllAd() { return GetServiceData().revTotalAd; }

void ServicesController::onAdRevenueAction(AdsEnum adType, float revenue) { GetServiceData().OnAdRevenue(adType, revenue); }

// ---- utilities ----

void ServicesController::SaveData() {
    if (Kelvo::Game* game = Pool::Find<Kelvo::Game>(); game && game->isDebugReset) return;
    Init();
    DataSecure().SetObject(SERVICE_DATA_KEY, *m_ServiceData);
    DataNormal().Save();
    DataSecure().Save();
}

void ServicesController::RequestTimeServer() {
    engine::Ref<ServicesController> self(this);
    TimeServer().RequestTimeNow([self](bool ok) {
        if (ServicesController* s = self.Get()) s->OnTimeResult(ok);
    });
}

void ServicesController::RequestUserIdfa() {
    if (IsBlank(m_UserIDFA)) {
        if (!RunningPlatform::IsAndroid()) return; // only the Android client is read here
        try {
            std::string id = Vendors().advertisingId.GetAdvertisingId();
            Secrets::Register(id);
            m_UserIDFA = id;
        } catch (const std::exception& e) {
            engine::Log::Warning(e.what());
        }
        return;
    }
    engine::Log::WarningDetail("advertisingId " + Secrets::Mask(m_UserIDFA));
}

void ServicesController::RateUs() {
    engine::Log::WarningDetail("rate us");
    if (!m_PlayReviewInfo) return;
    Vendors().review.LaunchReviewFlow(Sdk::ReviewInfo{*m_PlayReviewInfo}, [](std::optional<std::string> error) {
        if (error) engine::Log::Info("launch review error:" + *error);
    });
}

std::string ServicesController::LogFilePath() { return engine::Application::persistentDataPath + "/" + LOG_FILE; }

void ServicesController::SaveLogToFile() {
    try {
        const std::string serviceData = SecurityPrefs::Encrypt(Json().ToJson(*m_ServiceData));
        const std::string playerData = SecurityPrefs::Encrypt(Json().ToJson(*Pool::Get<PlayerSecret>()));
        std::string text = "IDFA:" + (m_UserIDFA.empty() ? std::string() : Secrets::Mask(m_UserIDFA));
        text += "\n\nLog:\n" + SaveLog::ToJson(SaveLog::GetLog()).dump();
        text += "\n\nPlayerData:\n2" + playerData;
        text += "\n\nServiceData:\n2" + serviceData;
        engine::Log::Info("serviceDataEncrypt:\n" + serviceData);
        engine::Log::Info("playerDataEncrypt:\n" + playerData);
        std::ofstream out(LogFilePath(), std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot open");
        out << Secrets::Scrub(text);
        out.flush();
        if (!out) throw std::runtime_error("cannot write");
    } catch (const std::exception&) {
        engine::Log::Warning("Log file is in use");
    }
}

bool ServicesController::SendEmail() {
    Init();
    SaveLogToFile();
    const std::string product = engine::Application::productName;
    const std::string subject = product + (RunningPlatform::IsAndroid() ? " Android Support" : " IOS Support");
    const std::string body = product + " version: " + engine::Application::version() + "\n" + "\n" + "Hello, " + "\n";
    engine::Log::Info("message SendEmail: " + body);
    return Vendors().mail.Open({"Support", config->emailSupport, subject, body, LogFilePath()});
}

void ServicesController::OpenPrivacyPolicyURL() {
    Init();
    if (!IsBlank(config->privacyPolicy)) engine::Application::OpenURL(config->privacyPolicy);
}

void ServicesController::SendATTAnalytic(const std::string& eventName) {
    Init();
    const std::string& url = config->analyticsRelayUrl;
    if (!ServiceUrl::IsAllowed(url)) {
        engine::Log::Warning("Analytics relay address is not https; nothing is sent");
        return;
    }
    Http().PostForm(url,
                    {{"data[bundleId]", engine::Application::identifier},
                     {"data[eventName]", eventName},
                     {"data[deviceModel]", DeviceModel()},
                     {"data[deviceVersion]", DeviceVersion()},
                     {"data[appVersion]", engine::Application::version()}},
                    nullptr);
}

} // namespace Kelvo
