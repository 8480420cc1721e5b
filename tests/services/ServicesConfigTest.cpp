/*
 * Checks how the services configuration is read, from the shipped asset and from JSON, and how its
 * event table is turned into lookups. The table goes from rows to milestone lists, to a dictionary
 * from event name to token, and to lists of names picked by flag. Apart from the milestones, these
 * answers depend on the running platform. That platform and the registered secrets are shared by
 * the whole process, so the tests that set them also put them back.
 */
#include "analytics/AdjustAnalyticEventConfig.h"
#include "core/RunningPlatform.h"
#include "core/Secrets.h"
#include "services/ServicesConfig.h"

#include "engine/core/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace Kelvo;

TEST(ServicesConfig, ShippedAssetReadsWithItsEventTable) {
    auto config = ServicesConfig::Load();
    ASSERT_TRUE(config->adjustEventConfig);
    EXPECT_FALSE(config->adjustEventConfig->listData.empty());
    EXPECT_FALSE(config->ApplovinConfig.android.appID.empty());
    EXPECT_FALSE(config->adjustConfig.androidID.empty());
    EXPECT_FALSE(config->emailSupport.empty());
    EXPECT_EQ(config->adjustEventConfig->GetDictEvent().at("play_level"), "pl7a1c");

    // Starts from an empty registry, so the masking below can come only from RegisterSecrets.
    Secrets::Clear();
    config->RegisterSecrets();
    EXPECT_EQ(Secrets::Scrub(config->adjustConfig.androidID), Secrets::Mask(config->adjustConfig.androidID));
    EXPECT_EQ(Secrets::Scrub(config->ApplovinConfig.ios.rewardID), Secrets::Mask(config->ApplovinConfig.ios.rewardID));
    Secrets::Clear();
}

TEST(ServicesConfig, PlatformVersionAndRemoteConfigs) {
    ServicesConfig c;
    c.versionAndroid.abTest = "AB_A";
    c.versionIOS.abTest = "AB_I";
    // Both spellings of iOS select the iOS version, and an empty name falls back to the Android
    // one.
    for (auto [platform, expected] : {std::pair{"iOS", "AB_I"}, {"IOS", "AB_I"}, {"android", "AB_A"}, {"", "AB_A"}}) {
        SCOPED_TRACE(platform);
        EXPECT_EQ(c.GetPlatformVersion(platform).abTest, expected);
    }
    // GetRemoteConfigs adds this entry to the list it returns, so the second call has to notice
    // that it is already there.
    c.remoteCustomEventFirebase = RemoteConfigData{"k", "a", "i", "t"};
    EXPECT_EQ(c.GetRemoteConfigs().size(), 1u);
    EXPECT_EQ(c.GetRemoteConfigs().size(), 1u) << "appended once";
}

TEST(ServicesConfig, UnreadableEventTableLeavesNoTableAndKeepsTheRest) {
    // The path names a table that cannot be read. Reading carries on and leaves a null pointer, so
    // code that uses the table has to test for it first.
    nlohmann::ordered_json j = {{"emailSupport", "help@example.test"}, {"adjustEventConfig", "config/missing_table.json"}};
    ServicesConfig c;
    j.get_to(c);
    EXPECT_FALSE(c.adjustEventConfig);
    EXPECT_EQ(c.emailSupport, "help@example.test");
}

TEST(AdjustAnalyticEventConfig, NameListsPerPlatform) {
    AdjustAnalyticEventConfig table;
    // The iOS side gets the opposite firebase flag, so a lookup that reads the wrong platform
    // returns different names.
    auto row = [](std::string name, std::string android, std::string ios, bool firebase, bool rev) {
        return AdjustAnalyticEventConfig::Param{name, {android, firebase, rev}, {ios, !firebase, rev}};
    };
    table.listData = {row("rev_inter_5", "t1", "i1", true, true), row("rev_inter_n_reward_10", "t2", "", false, true),
                      row("rev_reward_x", "t3", "i3", true, false), row("play_level", "", "i4", true, false),
                      row("play_level", "t5", "i5", true, false)};
    auto milestones = table.GetListMilestone();
    EXPECT_EQ(milestones[RevAdType::INTER], std::vector<int>{5}) << "the combined name gives nothing to INTER";
    EXPECT_EQ(milestones[RevAdType::INTER_N_REWARD], std::vector<int>{10});
    EXPECT_TRUE(milestones[RevAdType::REWARD].empty()) << "a name that does not parse is skipped";

    RunningPlatform::Set(RunningPlatform::ANDROID);
    auto dict = table.GetDictEvent();
    EXPECT_EQ(dict.at("play_level"), "t5") << "a later row wins";
    // Five rows, two of them named play_level, give four keys.
    EXPECT_EQ(dict.size(), 4u);
    EXPECT_EQ(table.GetListIgnoreFirebase(), std::vector<std::string>{"rev_inter_n_reward_10"});
    EXPECT_EQ(table.GetListAdjustRev(), (std::vector<std::string>{"rev_inter_5", "rev_inter_n_reward_10"}));

    // The table is not rebuilt: the same rows give other results as soon as the platform changes.
    RunningPlatform::Set(RunningPlatform::IPHONE);
    dict = table.GetDictEvent();
    EXPECT_EQ(dict.count("rev_inter_n_reward_10"), 0u) << "no iOS token";
    EXPECT_EQ(dict.at("play_level"), "i5");
    RunningPlatform::Set(std::nullopt);
}
