// AB-test configuration rules and the assignment store, on the plain store.
#include "analytics/ABTestConfig.h"
#include "analytics/AnalyticABTestModule.h"
#include "data/PrefsModule.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

ABTestConfig MakeTest(std::vector<int> weights, std::vector<std::string> names = {}) {
    ABTestConfig t;
    t.KeyName = "AB_20240523";
    t.IsActive = true;
    if (names.empty())
        for (size_t i = 0; i < weights.size(); ++i) names.push_back("AB_20240523_v" + std::to_string(i + 1));
    t.ListEventsAB = std::move(names);
    t.ListRandomRatio = std::move(weights);
    return t;
}

class ABModuleTest : public ::testing::Test {
protected:
    /// The module over the test's own list; assigned names are kept.
    AnalyticABTestModule& Module() {
        module = std::make_unique<AnalyticABTestModule>(store, configs);
        return *module;
    }
    void Assign(const ABTestConfig& t, bool isNewInstall = true) {
        Module().SetUpTest(t, isNewInstall, [this](const std::string& s) { logged.push_back(s); });
    }

    TestWorld world;
    LogCapture log;
    PrefsModule store;
    std::vector<ABTestConfig> configs;
    std::unique_ptr<AnalyticABTestModule> module;
    std::vector<std::string> logged;
};

} // namespace

TEST(ABTestConfig, NamesDatesVersionsAndActions) {
    LogCapture quiet;
    ABTestConfig t = MakeTest({1, 1}, {"AB_20240523_v1", "AB_20240523_v2"});
    EXPECT_EQ(t.Date(), 20240523);
    EXPECT_EQ(t.GetVersion(1), 2);
    EXPECT_EQ(t.GetAbTestDate(1).FullVersion(), "AB_20240523_v2");
    EXPECT_EQ(t.GetVersion(7), 1) << "an index outside the variants reads as the first";
    EXPECT_EQ(t.GetVersion(-1), 1);
    EXPECT_EQ(t.GetResultAbTestAction(), "ResultAb20240523");
    EXPECT_EQ(t.GetAbTestAction("UpdateAb"), "UpdateAb20240523");
    t.customUpdateAction = "UpdateAbSpecial";
    EXPECT_EQ(t.GetUpdateAbTestAction(), "UpdateAbSpecial");
    EXPECT_TRUE(t.IsPlatform("Android"));
    t.platform = "ios";
    EXPECT_TRUE(t.IsPlatform("IOS"));
    EXPECT_FALSE(t.IsPlatform("android"));
    EXPECT_TRUE(t.IsPlatform(" "));
    EXPECT_EQ(t.GetLastAbName(), "AB_20240523_v2");
    EXPECT_EQ(ABTestConfig{}.GetVersion(0), 0) << "no variants, no version, no crash";

    ABTestConfig authoring = MakeTest({3, 0, 5}, {"AB_20240523_v4", "x", "y"});
    authoring.SetDefaultRatioAndAB();
    EXPECT_EQ(authoring.ListRandomRatio, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(authoring.ListEventsAB, (std::vector<std::string>{"AB_20240523_v4", "AB_20240523_v5", "AB_20240523_v6"}));
}

TEST_F(ABModuleTest, InvalidConfigurationsAreLoggedAndNeverAssigned) {
    struct Case {
        ABTestConfig config;
        const char* error;
    };
    ABTestConfig blankKey = MakeTest({1});
    blankKey.KeyName = " ";
    const Case cases[] = {
        {blankKey, "AB Key name is empty"},
        {MakeTest({1, 1}, {"AB_20240523_v1", ""}), "AB event name is empty:AB_20240523"},
        {MakeTest({1, 1}, {"AB_20240523_v1", "AB_20240523_v1"}), "AB Duplicate event name:AB_20240523"},
        {MakeTest({1}, {"AB_20240523_v1", "AB_20240523_v2"}), "AB Event array and ratio array are not same size:AB_20240523"},
        {MakeTest({0, 0}), "AB Sum ratio = 0:AB_20240523"},
        {MakeTest({}, {"AB_20240523_v1"}), "AB Sum ratio = 0:AB_20240523"},
        {MakeTest({-1, 2, 1}), "AB ratio < 0:AB_20240523,AB_20240523_v1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        log.Clear();
        Assign(c.config);
        EXPECT_EQ(log.Count(engine::LogType::Error, c.error), 1);
        EXPECT_FALSE(store.HasKey(c.config.KeyName));
    }
    EXPECT_TRUE(logged.empty());

    log.Clear();
    Assign(MakeTest({0, 1}));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "AB ratio = 0: AB_20240523,AB_20240523_v1 (warning)"), 1);
    EXPECT_EQ(logged, std::vector<std::string>{"AB_20240523_v2"}) << "a zero weight is a warning, and never drawn";
    EXPECT_EQ(store.GetInt("VerAB_20240523", 0), 1);
}

TEST_F(ABModuleTest, WeightsDecideTheDrawAndZeroWeightsNeverWin) {
    // Only positive weights are walked: r = 0 never lands on a leading zero weight.
    struct Case {
        std::vector<int> weights;
        float r;
        int index;
    };
    const Case cases[] = {{{0, 1}, 0.f, 1}, {{1, 1, 2}, 0.f, 0}, {{1, 1, 2}, 1.f, 0}, {{1, 1, 2}, 1.5f, 1},
                          {{1, 1, 2}, 2.01f, 2}, {{1, 1, 2}, 4.f, 2}, {{2, 0, 1}, 2.5f, 2}};
    for (const Case& c : cases) EXPECT_EQ(AnalyticABTestModule::DrawIndex(c.weights, c.r), c.index) << c.r;

    engine::Random::InitState(20240523);
    const ABTestConfig t = MakeTest({1, 1, 2});
    int counts[3] = {};
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        engine::PlayerPrefs::DeleteKey(t.KeyName);
        Assign(t);
        ++counts[store.GetInt(t.KeyName, -1)];
    }
    EXPECT_NEAR(counts[2], draws / 2, draws * 0.05);
    EXPECT_NEAR(counts[0], draws / 4, draws * 0.05);
    EXPECT_NEAR(counts[1], draws / 4, draws * 0.05);
}

TEST_F(ABModuleTest, AnAssignmentIsMadeOnceAndOnlyWhereTheTestAllowsIt) {
    ABTestConfig onlyNew = MakeTest({1, 1});
    onlyNew.IsOnlyNewInstall = true;
    Assign(onlyNew, false);
    EXPECT_FALSE(store.HasKey(onlyNew.KeyName)) << "an older install never joins a new-installs-only test";

    ABTestConfig inactive = MakeTest({1, 1});
    inactive.IsActive = false;
    Assign(inactive);
    EXPECT_FALSE(store.HasKey(inactive.KeyName));

    store.SetInt(onlyNew.KeyName, 1);
    Assign(onlyNew, true);
    EXPECT_TRUE(logged.empty()) << "a stored assignment never changes";
    EXPECT_EQ(store.GetInt(onlyNew.KeyName, -1), 1);

    ABTestConfig forced = MakeTest({1, 1, 1});
    forced.KeyName = "AB_20240510";
    forced.IsForceValue = true;
    forced.ForceValue = 2;
    Assign(forced);
    EXPECT_EQ(store.GetInt("AB_20240510", -1), 2);
    EXPECT_EQ(logged.back(), "AB_20240523_v3");
    forced.KeyName = "AB_20240426";
    forced.ForceValue = 9;
    Assign(forced);
    EXPECT_EQ(store.GetInt("AB_20240426", -1), 0) << "a forced index outside the variants falls back to the first";
}

TEST_F(ABModuleTest, AnswersAreAlwaysAVariantOfTheTest) {
    configs = {MakeTest({1, 1, 1})};
    configs[0].DefaultValue = 1;
    AnalyticABTestModule& ab = Module();
    const std::string key = "AB_20240523";
    struct Case {
        std::optional<int> stored;
        int answer;
    };
    const Case cases[] = {{std::nullopt, 1}, {0, 0}, {2, 2}, {5, 2}, {-3, 0}};
    for (const Case& c : cases) {
        if (c.stored) ab.SetValue(key, *c.stored);
        else engine::PlayerPrefs::DeleteKey(key);
        EXPECT_EQ(ab.GetValue(key, 0), c.answer) << (c.stored ? *c.stored : -99);
    }
    EXPECT_TRUE(log.Has("AB value -3 is outside the 3 variants of AB_20240523"));

    configs[0].IsForceValue = true;
    configs[0].ForceValue = 2;
    ab.SetValue(key, 1);
    EXPECT_EQ(ab.GetValue(key, 0), 2) << "a forced test answers its forced value whatever is stored";
    EXPECT_TRUE(ab.IsActive(key));
    EXPECT_FALSE(ab.IsActive("AB_19990101"));
    EXPECT_EQ(ab.GetConfig("AB_19990101"), nullptr);
    ab.SetValue("plain", 7);
    EXPECT_EQ(ab.GetValue("plain", 3), 7);
    EXPECT_EQ(ab.GetValue("absent", 3), 3);
}
