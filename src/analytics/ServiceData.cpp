#include "analytics/ServiceData.h"

#include "data/JsonMembers.h"
#include "services/IAdsService.h"

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>

namespace Kelvo {

ServiceData::ServiceData()
    : m_ListSetup{{"rev_all_ad_1_cent", 0.01f},
                  {"rev_all_ad_5_cent", 0.05f},
                  {"rev_all_ad_10_cent", 0.1f},
                  {"rev_all_ad_50_cent", 0.5f},
                  {"rev_all_ad_100_cent", 1.f}} {}

void ServiceData::Init(const AdjustAnalyticEventConfig* config, PushAction pushEventAction) {
    ListRevMilestones = config ? config->GetListRevAllAdCentMilestone() : m_ListSetup;
    for (RevMilestone& milestone : ListRevMilestones) {
        auto [it, added] = dictMilestoneCentRev.try_emplace(milestone.step, 0.f);
        milestone.InitRev(it->second);
    }
    m_PushEventAction = std::move(pushEventAction);
}

void ServiceData::OnAdRevenue(AdsEnum adType, float revenue) {
    // An infinite sum (or milestone) passes every milestone at every intake and is
    // stored as null, which loses the whole record at the next start.
    auto staysFinite = [revenue](float sum) { return std::isfinite(sum + revenue); };
    const bool inter = adType == AdsEnum::INTERSTITIAL, reward = adType == AdsEnum::REWARD;
    const bool banner = !inter && !reward;
    bool countable = std::isfinite(revenue) && staysFinite(revTotalAd) && (!banner || staysFinite(revBannerAd)) &&
                     (!inter || staysFinite(revInterAd)) && (!reward || staysFinite(revRewardAd)) &&
                     (banner || staysFinite(revInterNReward));
    for (const RevMilestone& milestone : ListRevMilestones)
        countable = countable && (!(milestone.step > 0) ||
                                  std::isfinite(RevMilestone::NextMultipleAbove(milestone.step, revTotalAd + revenue)));
    if (!countable) {
        engine::Log::Warningf("Ad revenue refused: {} is not an amount the sums and milestones can take (total {})",
                              revenue, revTotalAd);
        return;
    }
    revTotalAd += revenue;
    switch (adType) {
    case AdsEnum::BANNER_TOP:
    case AdsEnum::BANNER_BOTTOM:
        revBannerAd += revenue;
        engine::Log::Infof("Rev Banner:{}", revBannerAd);
        break;
    case AdsEnum::INTERSTITIAL:
        revInterAd += revenue;
        revInterNReward += revenue;
        engine::Log::Infof("Rev Inter:{}", revInterAd);
        engine::Log::Infof("Rev Reward & Inter:{}", revInterNReward);
        break;
    case AdsEnum::REWARD:
        revRewardAd += revenue;
        revInterNReward += revenue;
        engine::Log::Infof("Rev Reward:{}", revRewardAd);
        engine::Log::Infof("Rev Reward & Inter:{}", revInterNReward);
        break;
    }
    engine::Log::Infof("Total Rev:{}", revTotalAd);

    for (RevMilestone& milestone : ListRevMilestones) {
        if (!milestone.IsEnoughRev(revTotalAd)) continue;
        float& last = dictMilestoneCentRev[milestone.step];
        const float sum = milestone.RaiseRev(revTotalAd, last);
        last = revTotalAd;
        if (m_PushEventAction) m_PushEventAction(milestone.eventName, sum, AnalyticParams());
    }
}

float& ServiceData::SumOf(RevAdType type) {
    switch (type) {
    case RevAdType::INTER: return revInterAd;
    case RevAdType::REWARD: return revRewardAd;
    case RevAdType::INTER_N_REWARD: return revInterNReward;
    default: return revBannerAd;
    }
}

std::map<int, float>& ServiceData::GetDictMilestoneAd(RevAdType type) {
    switch (type) {
    case RevAdType::INTER: return dictMilestoneInter;
    case RevAdType::REWARD: return dictMilestoneReward;
    case RevAdType::INTER_N_REWARD: return dictMilestoneRewardNInter;
    default: return dictMilestoneBanner;
    }
}

std::string ServiceData::GetPrefixEvent(RevAdType type) {
    switch (type) {
    case RevAdType::INTER: return "rev_inter_";
    case RevAdType::REWARD: return "rev_reward_";
    case RevAdType::INTER_N_REWARD: return "rev_inter_n_reward_";
    default: return "rev_banner_";
    }
}

float ServiceData::GetValueToSumRevAd(RevAdType type, int milestone) {
    auto& dict = GetDictMilestoneAd(type);
    auto [it, added] = dict.try_emplace(milestone, 0.f);
    return SumOf(type) - it->second;
}

void ServiceData::SetValueToSumRevAd(RevAdType type, int milestone) { GetDictMilestoneAd(type)[milestone] = SumOf(type); }

float ServiceData::GetRevFBPurchaseValueToSum() {
    engine::Log::Infof("Last Rev For Purchase:{}", lastRevFBPurchase);
    float v = revTotalAd - lastRevFBPurchase;
    lastRevFBPurchase = revTotalAd;
    engine::Log::Infof("Value to sum purchase:{}", v);
    return v;
}

namespace {

template <class K> nlohmann::ordered_json MapJson(const std::map<K, float>& m) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m) j[fmt::format("{}", k)] = v;
    return j;
}

template <class K> void ReadMap(const nlohmann::ordered_json& j, const char* name, std::map<K, float>& out) {
    std::map<std::string, float> text;
    ReadMember(j, name, text);
    if (!j.contains(name)) return;
    out.clear();
    for (const auto& [k, v] : text) {
        K key{};
        auto [end, ec] = engine::FromChars(k.data(), k.data() + k.size(), key);
        if (ec != std::errc() || end != k.data() + k.size()) throw JsonReadError(JsonError{JsonProblem::Invalid, name, "has a key that is not a number: " + k});
        out[key] = v;
    }
}

} // namespace

void to_json(nlohmann::ordered_json& j, const ServiceData& v) {
    j = nlohmann::ordered_json::object();
    j["isNoAds"] = v.isNoAds;
    j["isNoAdsReward"] = v.isNoAdsReward;
    j["isInterFallbackForReward"] = v.isInterFallbackForReward;
    j["timeCheckType"] = static_cast<int>(v.timeCheckType);
    j["revTotalAd"] = v.revTotalAd;
    j["revInterAd"] = v.revInterAd;
    j["dictMilestoneInter"] = MapJson(v.dictMilestoneInter);
    j["revRewardAd"] = v.revRewardAd;
    j["dictMilestoneReward"] = MapJson(v.dictMilestoneReward);
    j["revBannerAd"] = v.revBannerAd;
    j["dictMilestoneBanner"] = MapJson(v.dictMilestoneBanner);
    j["revInterNReward"] = v.revInterNReward;
    j["dictMilestoneRewardNInter"] = MapJson(v.dictMilestoneRewardNInter);
    j["lastRevFBPurchase"] = v.lastRevFBPurchase;
    j["dictMilestoneCentRev"] = MapJson(v.dictMilestoneCentRev);
    j["ListRevMilestones"] = v.ListRevMilestones;
}

void from_json(const nlohmann::ordered_json& j, ServiceData& v) {
    ReadMember(j, "isNoAds", v.isNoAds);
    ReadMember(j, "isNoAdsReward", v.isNoAdsReward);
    ReadMember(j, "isInterFallbackForReward", v.isInterFallbackForReward);
    int type = static_cast<int>(v.timeCheckType);
    ReadMember(j, "timeCheckType", type);
    if (type < 0 || type > 2) throw JsonReadError(JsonError{JsonProblem::OutOfRange, "timeCheckType", "should be 0, 1 or 2"});
    v.timeCheckType = static_cast<TimeCheckType>(type);
    ReadMember(j, "revTotalAd", v.revTotalAd);
    ReadMember(j, "revInterAd", v.revInterAd);
    ReadMap(j, "dictMilestoneInter", v.dictMilestoneInter);
    ReadMember(j, "revRewardAd", v.revRewardAd);
    ReadMap(j, "dictMilestoneReward", v.dictMilestoneReward);
    ReadMember(j, "revBannerAd", v.revBannerAd);
    ReadMap(j, "dictMilestoneBanner", v.dictMilestoneBanner);
    ReadMember(j, "revInterNReward", v.revInterNReward);
    ReadMap(j, "dictMilestoneRewardNInter", v.dictMilestoneRewardNInter);
    ReadMember(j, "lastRevFBPurchase", v.lastRevFBPurchase);
    ReadMap(j, "dictMilestoneCentRev", v.dictMilestoneCentRev);
    ReadMember(j, "ListRevMilestones", v.ListRevMilestones);
}

} // namespace Kelvo
