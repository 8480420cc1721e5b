#include "analytics/AdjustAnalyticEventConfig.h"

#include "core/RunningPlatform.h"
#include "data/JsonMembers.h"

#include "engine/core/Log.h"

#include <fmt/ranges.h>

#include <charconv>

namespace Kelvo {

const AdjustAnalyticEventConfig::PlatformParam& AdjustAnalyticEventConfig::Param::Platform() const {
    return RunningPlatform::IsAndroid() ? android : iOS;
}

std::map<std::string, std::string> AdjustAnalyticEventConfig::GetDictEvent() const {
    std::map<std::string, std::string> dict;
    for (const auto& row : listData)
        if (!row.gameEvent.empty() && !row.Platform().adjustEventId.empty())
            dict[row.gameEvent] = row.Platform().adjustEventId;
    return dict;
}

std::vector<std::string> AdjustAnalyticEventConfig::GetListIgnoreFirebase() const {
    std::vector<std::string> names;
    for (const auto& row : listData)
        if (!row.Platform().isPushEventFirebase) names.push_back(row.gameEvent);
    return names;
}

std::vector<std::string> AdjustAnalyticEventConfig::GetListAdjustRev() const {
    std::vector<std::string> names;
    for (const auto& row : listData)
        if (row.Platform().isAdjustRev) names.push_back(row.gameEvent);
    return names;
}

std::vector<int> AdjustAnalyticEventConfig::GetListValueEvent(const std::string& prefix, const std::string& end,
                                                              const std::string& ignore) const {
    std::vector<int> values;
    for (const auto& row : listData) {
        const std::string& name = row.gameEvent;
        if (!ignore.empty() && name.find(ignore) != std::string::npos) continue;
        size_t at = name.find(prefix);
        if (at == std::string::npos) continue;
        size_t from = at + prefix.size();
        size_t to = end.empty() ? name.size() : name.find(end, from);
        if (to == std::string::npos) continue;
        int v = 0;
        auto [stop, ec] = std::from_chars(name.data() + from, name.data() + to, v);
        if (ec != std::errc() || stop != name.data() + to || from == to) continue;
        values.push_back(v);
    }
    return values;
}

std::map<RevAdType, std::vector<int>> AdjustAnalyticEventConfig::GetListMilestone() const {
    static const std::pair<RevAdType, const char*> KINDS[] = {{RevAdType::INTER, "rev_inter_"},
                                                              {RevAdType::BANNER, "rev_banner_"},
                                                              {RevAdType::REWARD, "rev_reward_"},
                                                              {RevAdType::INTER_N_REWARD, "rev_inter_n_reward_"}};
    static const char* NAMES[] = {"BANNER", "INTER", "REWARD", "INTER_N_REWARD"};
    std::map<RevAdType, std::vector<int>> out;
    for (const auto& [kind, prefix] : KINDS) {
        out[kind] = GetListValueEvent(prefix, "", "");
        engine::Log::Warningf("{}:{}", NAMES[static_cast<int>(kind)], fmt::join(out[kind], ","));
    }
    return out;
}

void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig::PlatformParam& v) {
    ReadMember(j, "adjustEventId", v.adjustEventId);
    ReadMember(j, "isPushEventFirebase", v.isPushEventFirebase);
    ReadMember(j, "isAdjustRev", v.isAdjustRev);
}

void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig::Param& v) {
    ReadMember(j, "gameEvent", v.gameEvent);
    ReadMember(j, "android", v.android);
    ReadMember(j, "iOS", v.iOS);
}

void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig& v) {
    ReadMember(j, "adjustEventConfigUrl", v.adjustEventConfigUrl);
    ReadMember(j, "listData", v.listData);
}

} // namespace Kelvo
