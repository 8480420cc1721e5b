#pragma once
// The one owner of every outward-facing service: the stores, JSON, time,
// location, ads, analytics and the outside SDKs. Services are bound the first
// time any is asked for; the awake step then starts the SDK chain (consent,
// attribution, social, ads), the time checks and the one-second tick, and the
// start step releases the start-up events queued until then.
//
// [SECTIONS] accessors · lifecycle · start-up chain · analytics pipeline · utilities
#include "analytics/AnalyticEvent.h"
#include "analytics/AdjustAnalyticEventConfig.h"
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventPauseApp.h"
#include "core/IEventQuitApp.h"
#include "core/IEventStart.h"
#include "core/IEventUpdate.h"
#include "services/IAdsService.h"
#include "data/IDataStores.h"
#include "services/DataUseConsent.h"
#include "services/ServicesConfig.h"

#include "engine/core/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

namespace Kelvo {

namespace Sdk {
class Vendors;
struct ReviewInfo;
class IConsentDialogSdk;
} // namespace Sdk

class IDataService;
class IJsonService;
class ITimeService;
class ITimeServer;
class IUserLocation;
class IAdsService;
class IScoreService;
class ILeaderBoardService;
class ILoginService;
class IAnalyticEvent;
class ISetUpSdkService;
class AdjustAnalyticModule;
class EventCountModule;
class RetentionModule;
class ServiceData;
class IAnalyticABTestService;
struct ABTestConfig;
enum class AdsEnum;

class ServicesController : public engine::Behaviour,
                           public IController,
                           public IEventListener,
                           public IEventAwake,
                           public IEventStart,
                           public IEventUpdate,
                           public IEventPauseApp,
                           public IEventQuitApp,
                           public IDataStores {
public:
    static constexpr const char* SERVICE_DATA_KEY = "ServiceData";
    static constexpr const char* SERVICE_FIRST_TIME = "ServiceFirstTime";
    static constexpr const char* SERVER_URL_KEY = "ServerUrl";
    static constexpr const char* LAST_TOTAL_REV = "ServicesController.LAST_TOTAL_REV";
    static constexpr const char* CMP_DEVICE_HASHED_ID = "CMP_DEVICE_HASHED_ID";
    static constexpr const char* LOG_FILE = "log.txt";

    /// Authored; loaded from the assets at binding when not set.
    std::shared_ptr<ServicesConfig> config;
    bool m_IsRewardLoaded = false;
    float lastFullAdsTime = -1;
    std::function<void(const std::string&)> onPushEvent;

    ServicesController();
    ~ServicesController() override;
    /// A copy shares the configuration and binds its own services on first use.
    ServicesController(const ServicesController& other);

    // ---- accessors ----
    IDataService& DataNormal();
    IDataService& DataSecure() override;
    const IJsonService& Json();
    ITimeService& Time();
    ITimeServer& TimeServer();
    IUserLocation& Location();
    /// Bound in InitServices: null before the awake step.
    IDataService* DataRemote();
    IAdsService* Ads();
    IScoreService* Score();
    ILeaderBoardService* LeaderBoard();
    ILoginService* Login();
    IAnalyticABTestService* ABTest();
    /// The outside SDKs' stand-ins.
    Sdk::Vendors& Vendors();
    engine::HttpClient& Http();
    /// The ad SDK's consent dialog state, for the consent gate; a stand-in
    /// driven by the SDK settings until the ad network answers it.
    Sdk::IConsentDialogSdk& ConsentDialogSdk();
    ServiceData& GetServiceData();
    AdjustAnalyticModule* AdjustAnalytic() { return m_AdjustAnalytic; }
    IAnalyticEvent* FirebaseAnalytic() { return m_FirebaseAnalytic; }

    bool IsNewInstall() const { return m_IsNewInstall; }
    const std::string& UserIDFA() const { return m_UserIDFA; }
    bool IsHaveIDFA() const { return !m_UserIDFA.empty(); }
    /// Whether the player's data may be used (DataUseConsent): the player's own
    /// answer, else the consent SDK's, else the region where the SDK cannot tell.
    bool IsConsentGranted();
    /// The player's answer from the privacy choices: recorded at once, and the
    /// SDKs already started are told (personalised ads, partner sharing, storage).
    void SetPlayerConsent(bool accepted);

    // ---- lifecycle ----
    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
    void OnDestroy() override;

    void Init();
    void InitServices();

    // ---- start-up chain ----
    void RequestCMP();
    void RequestATT();

    // ---- ads façade (every callback may be empty and runs on the main thread) ----
    bool IsCanShowFullAds();
    void ShowFullAds(const std::string& position, std::function<void()> closeCallback);
    void ShowFullAds(std::function<void()> closeCallback, std::function<void()> canShowCallback,
                     std::function<void()> cantShowCallback, const std::string& position);
    bool IsCanShowFullAdsWithTime(float timeCondition);
    void ShowFullAdsWithTime(float timeCondition, const std::string& position, std::function<void()> closeCallback);
    /// True when the show was attempted; otherwise closeCallback has run.
    bool ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                             std::function<void()> canShowCallback, const std::string& position);
    /// closeCallback is the reward: it runs only for an ad watched to the end.
    void ShowRewardAds(std::function<void()> closeCallback, std::function<void()> skipCallback, bool isResetInterCD);
    bool IsRewardLoaded();
    bool IsConfigNoAds();
    void ActiveNoAds(bool isActive);
    void SetActiveBanner(AdsEnum bannerType, bool isActive);
    void ResetTimeShowFullAds();
    /// Shows the ads-not-ready notice; set by the screens (the toast lives in the UI).
    std::function<void()> showAdsNotReady;

    // ---- analytics pipeline ----
    void PushEvent(const AnalyticEvent& evt);
    void PushEvent(const std::string& eventName, float value, AnalyticParams param = {});
    /// The caller's map is copied: what the sinks keep can never change afterwards.
    void PushEvent(const std::string& eventName, const std::string& position, float value,
                   std::optional<AnalyticParams> param);
    void PushCachedEvents();
    void SetUserProperty(const std::string& name, const std::string& property);
    int GetEventCount(const std::string& eventName);
    int RetentionCountDate() const;
    int RetentionCountDay() const;
    void PushFBLogPurchase();
    float GetValueToSum();
    void SetRevAllAd(float value);
    float GetRevAllAd();
    /// The ad module's revenue-paid action: the service record's milestone bookkeeping.
    void onAdRevenueAction(AdsEnum adType, float revenue);

    // ---- AB tests ----
    /// Assigns the test when it may be (logs "AB Test config is null" for none) and
    /// reports the variant: its analytics event and the "AB_Version" property.
    void SetUpAbTest(const ABTestConfig* abTest, bool isNewInstall);
    void SetUpAbTest(const ABTestConfig* abTest) { SetUpAbTest(abTest, m_IsNewInstall); }

    // ---- utilities ----
    /// Writes the service record and both stores; nothing while a cheat reset runs,
    /// so the reset is not undone by the old sums.
    void SaveData() override;
    void RequestTimeServer();
    void RequestUserIdfa();
    void RateUs();
    /// Writes the support file and hands the support mail to the mail client; whether
    /// the client took it (a run without a URL opener has none).
    bool SendEmail();
    void OpenPrivacyPolicyURL();
    void SendATTAnalytic(const std::string& eventName);
    /// The support file's path: log.txt in the data folder.
    static std::string LogFilePath();

private:
    void InitBindingInjection();
    void InitMilestoneAd();
    void InitAnalyticAndSetupAbTest();
    void RaiseInitEvent(std::string_view name);
    void OnConsentInfoUpdated(std::optional<std::string> error);
    void LoadForm();
    void InitSDKAfterATT(bool isHaveIDFA);
    void InitAdsAfterGDPR();
    void TellSdksConsent(bool consent);
    DataUseFacts DataUseFactsNow();
    void LookUpRegion();
    // ---- ads (ServicesAds.cpp) ----
    void BindAdNetwork(bool isAcceptConsent);
    void OnInitAdDone();
    engine::Routine PreloadAds();
    bool m_IsPreloading = false;
    void CheckMilestoneAd(RevAdType kind, int count);
    void OnTimeResult(bool isOk);
    void SaveLogToFile();
    engine::Routine OneSecondTick();
    engine::Routine ConsentWait();

    bool isInit = false;
    bool isInitAllServices = false;
    bool isInitAwake = false;
    bool m_IsNewInstall = true;
    bool m_IsInitializing = true;
    std::vector<std::string> m_InitEvents;
    bool m_IsCMPDontShow = false;
    /// The start-up chain has told the SDKs the player's consent; later answers are told at once.
    bool m_IsConsentTold = false;
    bool m_IsTrackingPermitted = false;
    bool m_IsLookingUpRegion = false;
    engine::RoutineId m_CheckConsentStatus = 0;
    std::optional<std::string> m_PlayReviewInfo;
    std::string m_UserIDFA;
    int m_LogListener = 0;
    std::map<RevAdType, std::vector<int>> m_DictListMilestoneAd;
    struct EarlyPush {
        std::string eventName, position;
        float value;
        std::optional<AnalyticParams> param;
    };
    /// Pushed before the sinks existed; replayed once they do.
    std::vector<EarlyPush> m_EarlyPushes;
    AdsEnum bannerPos;

    std::unique_ptr<ITimeService> m_Time;
    std::unique_ptr<IDataService> m_DataNormal;
    std::unique_ptr<IDataService> m_DataSecure;
    IDataService* m_DataRemote = nullptr;
    std::unique_ptr<IUserLocation> m_Location;
    std::unique_ptr<ITimeServer> m_TimeServer;
    std::unique_ptr<EventCountModule> m_EventCount;
    std::unique_ptr<RetentionModule> m_Retention;
    std::shared_ptr<ServiceData> m_ServiceData;
    std::unique_ptr<ISetUpSdkService> m_SetUpFacebook;
    std::unique_ptr<ISetUpSdkService> m_SetUpFirebase;
    std::unique_ptr<IAdsService> m_Ads;
    std::unique_ptr<ILoginService> m_Login;
    std::unique_ptr<ILeaderBoardService> m_LeaderBoard;
    std::unique_ptr<IScoreService> m_Score;
    std::unique_ptr<IAnalyticABTestService> m_ABTest;
    std::vector<std::unique_ptr<IAnalyticEvent>> m_ListAnalytics;
    IAnalyticEvent* m_FirebaseAnalytic = nullptr;
    AdjustAnalyticModule* m_AdjustAnalytic = nullptr;
    std::unique_ptr<engine::HttpClient> m_Http;
    std::unique_ptr<Sdk::IConsentDialogSdk> m_ConsentDialog;
    // Last, so it goes first: its worker stops before anything it calls back is freed.
    std::unique_ptr<Sdk::Vendors> m_Sdk;
};

} // namespace Kelvo
