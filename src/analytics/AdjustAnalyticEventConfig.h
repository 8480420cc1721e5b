#pragma once
// The analytics event table: per game event, its Adjust token, whether it goes
// to Firebase and whether its Adjust event carries revenue, per platform.
#include "analytics/RevMilestone.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

namespace Kelvo {

enum class RevAdType { BANNER = 0, INTER = 1, REWARD = 2, INTER_N_REWARD = 3 };

class AdjustAnalyticEventConfig {
public:
    struct PlatformParam {
        std::string adjustEventId;
        bool isPushEventFirebase = true;
        bool isAdjustRev = false;
    };
    struct Param {
        std::string gameEvent;
        PlatformParam android;
        PlatformParam iOS;
        /// The entry of the running platform.
        const PlatformParam& Platform() const;
    };

    std::string adjustEventConfigUrl;
    std::vector<Param> listData;

    /// Event name -> token of the running platform, for rows with both; a later row wins.
    std::map<std::string, std::string> GetDictEvent() const;
    /// Names whose running-platform entry is not pushed to Firebase.
    std::vector<std::string> GetListIgnoreFirebase() const;
    /// Names whose running-platform Adjust event carries revenue.
    std::vector<std::string> GetListAdjustRev() const;
    /// Level numbers and interstitial counts the game controller reports.
    std::vector<int> GetListPlayLevel() const;
    std::vector<int> GetListPlayLevelFirstTime() const;
    std::vector<int> GetListCompleteLevelFirstTime() const;
    std::vector<int> GetListInter() const;
    /// Ad-count milestones per kind, from names made of the kind's prefix and a
    /// number; counts of 0 or less are left out (they could never be reached).
    std::map<RevAdType, std::vector<int>> GetListMilestone() const;
    /// One milestone per "rev_all_ad_" N "_cent" row, step N / 100 dollars; N of 0
    /// or less is left out.
    std::vector<RevMilestone> GetListRevAllAdCentMilestone() const;

    /// Authoring: fetches the sheet at adjustEventConfigUrl and replaces the table
    /// with its rows. A player build has no authoring tools: it reports that and
    /// leaves the table as it is.
    void LoadData();
    /// The parse step of LoadData, for rows obtained otherwise: row 0 holds the
    /// headers; every later row with a first cell becomes an entry.
    void ApplySheetRows(const std::vector<std::vector<std::string>>& rows);
    /// The integers after prefix (up to end, or the name's end) of the names that
    /// hold prefix and not ignore, in table order; names that do not parse are skipped.
    std::vector<int> GetListValueEvent(const std::string& prefix, const std::string& end,
                                       const std::string& ignore) const;
};

void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig::PlatformParam& v);
void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig::Param& v);
void from_json(const nlohmann::ordered_json& j, AdjustAnalyticEventConfig& v);

} // namespace Kelvo
