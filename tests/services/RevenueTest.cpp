// Ad revenue through the services: the milestone events in the analytics files,
// the purchase-value report and the record's save around a cheat reset.
#include "services/ServicesFixture.h"

#include "analytics/ServiceData.h"
#include "data/Game.h"
#include "services/IAdsService.h"

using namespace services_test;

namespace {

// Every helper rereads its file from the start, so what it returns covers the whole test and not
// just the calls since the last look.
class RevenueTest : public ServicesTest {
protected:
    /// Firebase lines of that event: their pushed values, in order.
    std::vector<double> Values(const std::string& name) const {
        std::vector<double> out;
        for (auto& l : Events("firebase.jsonl"))
            if (l["event"] == name) out.push_back(l["params"]["value"]["value"].get<double>());
        return out;
    }
    // Adds a bool for each line, so a line counts once when it has a purchase key, whatever else
    // it holds.
    int Purchases() const {
        int n = 0;
        for (auto& l : Lines("facebook.jsonl")) n += l.contains("purchase");
        return n;
    }
    // The revenue goes in before the event that counts the advertisement, so a milestone reached
    // by this one includes its own payment. In the other order the fifth of 0.01 to 0.05 would
    // report 0.10 instead of 0.15.
    void Shown(AdsEnum kind, float revenue) {
        services->onAdRevenueAction(kind, revenue);
        services->PushEvent(kind == AdsEnum::INTERSTITIAL ? "show_full_ad" : "show_reward_ad", 1);
    }
};

} // namespace

TEST_F(RevenueTest, RevenueFromTheAdNetworkFiresTheCentMilestonesInTheFiles) {
    Load();
    ASSERT_TRUE(StartUpDone());
    // One payment passes three thresholds at once. Each milestone fires once and carries the full
    // 0.12, not its own threshold.
    services->onAdRevenueAction(AdsEnum::INTERSTITIAL, 0.12f);
    for (const char* name : {"rev_all_ad_1_cent", "rev_all_ad_5_cent", "rev_all_ad_10_cent"}) {
        auto values = Values(name);
        ASSERT_EQ(values.size(), 1u) << name;
        EXPECT_NEAR(values[0], 0.12, 1e-6) << name;
    }
    EXPECT_TRUE(Values("rev_all_ad_50_cent").empty());
    auto adjust = Events("adjust.jsonl");
    // Stops the test here on an empty list, because back() below needs at least one element.
    ASSERT_FALSE(adjust.empty());
    EXPECT_EQ(adjust.back()["event"], "rc10a");
    EXPECT_NEAR(adjust.back()["revenue"].get<double>(), 0.12, 1e-6);

    services->onAdRevenueAction(AdsEnum::REWARD, 0.005f);
    EXPECT_EQ(Values("rev_all_ad_1_cent").size(), 1u) << "0.125 has not reached the next cent";
    EXPECT_FLOAT_EQ(services->GetRevAllAd(), 0.125f);
}

TEST_F(RevenueTest, CountMilestonesCarryTheRevenueSinceTheirLastPush) {
    Load();
    ASSERT_TRUE(StartUpDone());
    // The payments are 0.01, 0.02 and so on up to 0.10. The first five add up to 0.15 and the next
    // five to 0.40; a sum that was not restarted at the fifth would show 0.55 at the tenth.
    for (int i = 1; i <= 10; ++i) Shown(AdsEnum::INTERSTITIAL, 0.01f * i);
    auto inter5 = Values("rev_inter_5");
    ASSERT_EQ(inter5.size(), 2u) << "at the fifth and the tenth interstitial";
    EXPECT_NEAR(inter5[0], 0.15, 1e-5);
    EXPECT_NEAR(inter5[1], 0.40, 1e-5);
}

TEST_F(RevenueTest, CombinedMilestoneCountsInterstitialsAndRewardedAdsTogether) {
    Load();
    ASSERT_TRUE(StartUpDone());
    // 3 * 0.02 + 7 * 0.03 = 0.27, so the value sums both kinds as the count does.
    for (int i = 0; i < 3; ++i) Shown(AdsEnum::INTERSTITIAL, 0.02f);
    for (int i = 0; i < 7; ++i) Shown(AdsEnum::REWARD, 0.03f);
    auto combined = Values("rev_inter_n_reward_10");
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_NEAR(combined[0], 0.27, 1e-5);
    EXPECT_TRUE(Values("rev_reward_10").empty()) << "seven rewarded ads are not ten";
}

TEST_F(RevenueTest, PurchaseValueIsReportedEveryTenthAdvertisement) {
    Load();
    ASSERT_TRUE(StartUpDone());
    for (int i = 0; i < 6; ++i) Shown(AdsEnum::INTERSTITIAL, 0.1f);
    for (int i = 0; i < 3; ++i) Shown(AdsEnum::REWARD, 0.1f);
    EXPECT_EQ(Purchases(), 0);
    Shown(AdsEnum::REWARD, 0.1f);
    EXPECT_EQ(Purchases(), 1) << "6 + 4";
    Shown(AdsEnum::INTERSTITIAL, 0.1f);
    EXPECT_EQ(Purchases(), 1) << "7 + 4";
    // Keeps the value of the last purchase line. Ten payments of 0.1 make 1.0; the eleventh came
    // after the report and is not in it.
    double reported = 0;
    for (auto& l : Lines("facebook.jsonl"))
        if (l.contains("purchase")) reported = l["purchase"].get<double>();
    EXPECT_NEAR(reported, 1.0, 1e-5);
}

TEST_F(RevenueTest, AnOlderInstallsLastReportedTotalIsTakenOverOnce) {
    Load();
    world.StepFrames(1);
    engine::PlayerPrefs::SetFloat(ServicesController::LAST_TOTAL_REV, 1.5f);
    services->SetRevAllAd(2.0f);
    // 2.0 in total less the 1.5 already reported leaves 0.5. The call is no plain getter: it drops
    // the old key and moves the reported total on, so asking again without new revenue gives 0.
    EXPECT_FLOAT_EQ(services->GetValueToSum(), 0.5f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServicesController::LAST_TOTAL_REV));
    EXPECT_FLOAT_EQ(services->GetValueToSum(), 0.f);
}

TEST_F(RevenueTest, ACheatResetIsNotUndoneByTheServicesSaveOnQuit) {
    Load();
    world.StepFrames(1);
    services->onAdRevenueAction(AdsEnum::INTERSTITIAL, 0.7f);
    // While this flag is set, neither quitting nor pausing may store the record. A save after
    // DeleteAll would bring the 0.7 from memory back.
    Pool::Get<Game>()->isDebugReset = true;
    engine::PlayerPrefs::DeleteAll();
    services->BehaviourQuitApp();
    services->BehaviourPauseApp(true);
    EXPECT_FALSE(services->DataSecure().HasKey(ServicesController::SERVICE_DATA_KEY));

    // The same quit call stores the record once the flag is down, so it was the flag that held the
    // save back.
    Pool::Get<Game>()->isDebugReset = false;
    services->BehaviourQuitApp();
    EXPECT_TRUE(services->DataSecure().HasKey(ServicesController::SERVICE_DATA_KEY));
}
