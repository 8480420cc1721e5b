// Revenue intake and the cent milestones of the service record, on plain data.
#include "analytics/AdjustAnalyticEventConfig.h"
#include "analytics/ServiceData.h"
#include "services/IAdsService.h"
#include "engine/core/JsonReader.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

using namespace Kelvo;

namespace {

struct Pushed {
    std::string name;
    float value;
};

/// A fresh record started on the table (or the defaults), recording its pushes.
struct Record {
    explicit Record(const AdjustAnalyticEventConfig* table = nullptr) { Start(table); }
    void Start(const AdjustAnalyticEventConfig* table = nullptr) {
        data.Init(table, [this](const std::string& name, float value, AnalyticParams) { pushed.push_back({name, value}); });
    }
    float NextValue(const std::string& name) const {
        for (const auto& m : data.ListRevMilestones)
            if (m.eventName == name) return m.value;
        return -1;
    }
    ServiceData data;
    std::vector<Pushed> pushed;
};

AdjustAnalyticEventConfig Table(std::initializer_list<const char*> names) {
    AdjustAnalyticEventConfig table;
    for (const char* n : names) table.listData.push_back({n, {}, {}});
    return table;
}

} // namespace

TEST(RevMilestone, TwoSmallIntakesFireTheOneCentMilestoneOnceTheirSumPassesIt) {
    LogCapture quiet;
    Record r;
    r.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.006f);
    EXPECT_TRUE(r.pushed.empty());
    r.data.OnAdRevenue(AdsEnum::REWARD, 0.006f);
    ASSERT_EQ(r.pushed.size(), 1u);
    EXPECT_EQ(r.pushed[0].name, "rev_all_ad_1_cent");
    EXPECT_FLOAT_EQ(r.pushed[0].value, 0.012f);
    EXPECT_FLOAT_EQ(r.NextValue("rev_all_ad_1_cent"), 0.02f);
    EXPECT_FLOAT_EQ(r.data.revInterNReward, 0.012f);
    EXPECT_FLOAT_EQ(r.data.revInterAd, 0.006f);
    EXPECT_FLOAT_EQ(r.data.revRewardAd, 0.006f);
}

TEST(RevMilestone, OneLargeIntakeFiresEachReachedMilestoneOnceInListOrder) {
    LogCapture quiet;
    Record r;
    r.data.OnAdRevenue(AdsEnum::BANNER_BOTTOM, 0.12f);
    ASSERT_EQ(r.pushed.size(), 3u);
    const char* names[] = {"rev_all_ad_1_cent", "rev_all_ad_5_cent", "rev_all_ad_10_cent"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.pushed[i].name, names[i]);
        EXPECT_FLOAT_EQ(r.pushed[i].value, 0.12f);
    }
    EXPECT_FLOAT_EQ(r.NextValue("rev_all_ad_1_cent"), 0.13f);
    EXPECT_FLOAT_EQ(r.NextValue("rev_all_ad_5_cent"), 0.15f);
    EXPECT_FLOAT_EQ(r.NextValue("rev_all_ad_10_cent"), 0.2f);
    EXPECT_FLOAT_EQ(r.data.revBannerAd, 0.12f);
    EXPECT_FLOAT_EQ(r.data.revInterNReward, 0.f) << "banners are not part of the combined sum";
}

TEST(RevMilestone, AMultipleFiresOnceEvenWhenTheFloatQuotientFallsShort) {
    LogCapture quiet;
    // Fifteen one-cent intakes add up to 0.149999991f, whose quotient by 0.01f is
    // 14.999999: the plain formula puts the next value on the total itself, and the
    // next intake, even of nothing, fires the same multiple again with nothing to report.
    Record r;
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE(i);
        r.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.01f);
        EXPECT_GT(r.NextValue("rev_all_ad_1_cent"), r.data.revTotalAd);
        const size_t fired = r.pushed.size();
        r.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.f);
        EXPECT_EQ(r.pushed.size(), fired);
    }
    for (const auto& p : r.pushed) EXPECT_GT(p.value, 0.f) << p.name;
    RevMilestone m("rev_all_ad_1_cent", 0.01f);
    m.InitRev(0.149999991f);
    EXPECT_FLOAT_EQ(m.value, 0.16f) << "after a restart too";
    EXPECT_FLOAT_EQ(RevMilestone::NextMultipleAbove(0.01f, 0.12f), 0.13f);
}

TEST(RevMilestone, AnIntakeTheSumsCannotCountIsRefusedAndTheRecordStillReads) {
    const float huge = std::numeric_limits<float>::max();
    const struct Case {
        const char* name;
        float before; // a first intake, taken
        float bad;
    } cases[] = {
        {"infinite", 0.02f, std::numeric_limits<float>::infinity()},
        {"not a number", 0.02f, std::numeric_limits<float>::quiet_NaN()},
        {"a sum past the float range", huge * 0.75f, huge * 0.75f},
        {"a total no cent milestone can count past", 0.02f, 1e37f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Record r;
        r.data.OnAdRevenue(AdsEnum::REWARD, c.before);
        const size_t pushed = r.pushed.size();
        const float total = r.data.revTotalAd;
        r.data.OnAdRevenue(AdsEnum::REWARD, c.bad);
        EXPECT_EQ(r.pushed.size(), pushed) << "no milestone fires";
        EXPECT_EQ(r.data.revTotalAd, total);
        EXPECT_EQ(r.data.revRewardAd, total);
        EXPECT_EQ(r.data.revInterNReward, total);
        bool said = false;
        for (const auto& t : log.Texts()) said |= t.rfind("Ad revenue refused", 0) == 0;
        EXPECT_TRUE(said);
        const nlohmann::ordered_json stored = r.data;
        EXPECT_TRUE(engine::ParseJsonAs<ServiceData>(stored.dump())) << stored.dump();
    }
}

TEST(RevMilestone, TableRowsGiveTheirStepsAndUnusableRowsAreLeftOut) {
    LogCapture quiet;
    auto table = Table({"rev_all_ad_25_cent", "rev_all_ad_0_cent", "rev_all_ad_-5_cent", "rev_all_ad_x_cent",
                        "rev_all_ad_3"});
    auto list = table.GetListRevAllAdCentMilestone();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].eventName, "rev_all_ad_25_cent");
    EXPECT_FLOAT_EQ(list[0].step, 0.25f) << "N / 100 in floating point";

    Record r(&table);
    for (int i = 0; i < 3; ++i) r.data.OnAdRevenue(AdsEnum::REWARD, 0.1f);
    ASSERT_EQ(r.pushed.size(), 1u) << "only the 25-cent row fires; a zero step never does";
    EXPECT_FLOAT_EQ(r.pushed[0].value, 0.3f);
    RevMilestone zero("rev_all_ad_0_cent", 0);
    EXPECT_FALSE(zero.IsEnoughRev(5.f));
}

TEST(RevMilestone, MarkersSurviveARestartSoNoMultipleFiresTwice) {
    LogCapture quiet;
    Record first;
    first.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.12f);
    nlohmann::ordered_json stored = first.data;

    Record second;
    stored.get_to(second.data);
    second.Start();
    EXPECT_FLOAT_EQ(second.NextValue("rev_all_ad_1_cent"), 0.13f);
    EXPECT_FLOAT_EQ(second.NextValue("rev_all_ad_100_cent"), 1.f);
    second.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.005f);
    EXPECT_TRUE(second.pushed.empty());
    second.data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.01f);
    ASSERT_EQ(second.pushed.size(), 1u);
    EXPECT_NEAR(second.pushed[0].value, 0.015f, 1e-6f) << "the revenue since the 1-cent milestone last fired";
}

TEST(AdjustAnalyticEventConfig, EveryNameListTakesOnlyItsOwnNumberedRows) {
    LogCapture quiet;
    auto table = Table({"play_level_5", "play_level_first_time_3", "complete_level_first_time_7", "inter_4",
                        "rev_inter_5", "rev_inter_n_reward_10", "rev_reward_0", "rev_reward_3", "rev_banner_2",
                        "play_level_x", "inter_", "play_level_20"});
    EXPECT_EQ(table.GetListPlayLevel(), (std::vector<int>{5, 20}));
    EXPECT_EQ(table.GetListPlayLevelFirstTime(), std::vector<int>{3});
    EXPECT_EQ(table.GetListCompleteLevelFirstTime(), std::vector<int>{7});
    EXPECT_EQ(table.GetListInter(), std::vector<int>{4}) << "rev_inter rows are not interstitial counts";
    auto milestones = table.GetListMilestone();
    EXPECT_EQ(milestones[RevAdType::INTER], std::vector<int>{5});
    EXPECT_EQ(milestones[RevAdType::INTER_N_REWARD], std::vector<int>{10});
    EXPECT_EQ(milestones[RevAdType::REWARD], std::vector<int>{3}) << "a count of 0 is never reached";
    EXPECT_EQ(milestones[RevAdType::BANNER], std::vector<int>{2});
}

TEST(AdjustAnalyticEventConfig, SheetRowsBecomeTheTableAndThePlayerBuildCannotDownload) {
    LogCapture log;
    AdjustAnalyticEventConfig table = Table({"kept"});
    table.adjustEventConfigUrl = "https://sheets.invalid/table";
    table.LoadData();
    EXPECT_EQ(table.listData.size(), 1u) << "a download that cannot run leaves the table alone";
    EXPECT_TRUE(log.Has("authoring editor"));

    table.ApplySheetRows({{"Event", "Adjust iOS", "Adjust Android", "Firebase Android", "Adjust in app revenue Android"},
                          {" rev_inter_5 ", "tokI", " tokA ", "TRUE", "TRUE"},
                          {"  ", "x", "y"},
                          {"play_level", "", "pl", "true"}});
    ASSERT_EQ(table.listData.size(), 2u);
    const auto& a = table.listData[0];
    EXPECT_EQ(a.gameEvent, "rev_inter_5");
    EXPECT_EQ(a.android.adjustEventId, "tokA");
    EXPECT_TRUE(a.android.isPushEventFirebase);
    EXPECT_TRUE(a.android.isAdjustRev);
    EXPECT_EQ(a.iOS.adjustEventId, "tokI");
    EXPECT_FALSE(a.iOS.isPushEventFirebase) << "a missing header reads as an empty cell";
    EXPECT_FALSE(table.listData[1].android.isPushEventFirebase) << "only the exact text TRUE";
}
