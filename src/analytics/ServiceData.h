#pragma once
// The services' persisted record: ad switches, the time policy and the ad
// revenue bookkeeping, saved as JSON under "ServiceData" in the secured store.
// Ad revenue comes in through OnAdRevenue and fires the cent milestones.
#include "analytics/AdjustAnalyticEventConfig.h"
#include "analytics/AnalyticParams.h"
#include "analytics/RevMilestone.h"
#include "analytics/ITimeServer.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kelvo {

enum class AdsEnum;

class ServiceData {
public:
    using PushAction = std::function<void(const std::string& name, float value, AnalyticParams param)>;

    bool isNoAds = false;
    bool isNoAdsReward = false;
    bool isInterFallbackForReward = false;
    TimeCheckType timeCheckType = TimeCheckType::AllOffline;
    /// Extra parameters merged into an event of that name; not stored.
    std::map<std::string, std::function<AnalyticParams()>> dictCustomParams;
    float revTotalAd = 0;
    float revInterAd = 0;
    std::map<int, float> dictMilestoneInter;
    float revRewardAd = 0;
    std::map<int, float> dictMilestoneReward;
    float revBannerAd = 0;
    std::map<int, float> dictMilestoneBanner;
    float revInterNReward = 0;
    std::map<int, float> dictMilestoneRewardNInter;
    float lastRevFBPurchase = 0;
    std::map<float, float> dictMilestoneCentRev;
    /// The cent milestones in force, rebuilt at every start.
    std::vector<RevMilestone> ListRevMilestones;

    ServiceData();

    /// Builds the cent milestones from the table (the defaults without one), places
    /// each after the total it last fired at, and keeps the push action.
    void Init(const AdjustAnalyticEventConfig* config, PushAction pushEventAction);
    /// The ad module's revenue action: adds to the sums and pushes every cent
    /// milestone the new total reaches, each at most once.
    void OnAdRevenue(AdsEnum adType, float revenue);
    const std::vector<RevMilestone>& DefaultMilestones() const { return m_ListSetup; }
    const PushAction& pushEventAction() const { return m_PushEventAction; }

    /// The kind's revenue since milestone m last fired (m is added at 0 when new).
    float GetValueToSumRevAd(RevAdType type, int milestone);
    void SetValueToSumRevAd(RevAdType type, int milestone);
    std::map<int, float>& GetDictMilestoneAd(RevAdType type);
    static std::string GetPrefixEvent(RevAdType type);
    /// Revenue since the last purchase report, which moves on to now.
    float GetRevFBPurchaseValueToSum();
    void SetDictEventParam(const std::string& eventName, std::function<AnalyticParams()> funcParams) {
        dictCustomParams[eventName] = std::move(funcParams);
    }

private:
    float& SumOf(RevAdType type);
    PushAction m_PushEventAction;
    std::vector<RevMilestone> m_ListSetup;
};

void to_json(nlohmann::ordered_json& j, const ServiceData& v);
void from_json(const nlohmann::ordered_json& j, ServiceData& v);

} // namespace Kelvo
