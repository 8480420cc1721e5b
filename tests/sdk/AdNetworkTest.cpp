/*
 * Checks how ad settings are resolved from three sources and that an ad request torn down before
 * its answer stays silent. The settings test stacks file, command line and override over one data
 * directory and loads after each change. The request test puts two requests behind one busy
 * worker, tears one down while both wait, and reads the outcome from a shared atomic counter.
 */
#include "sdk/AmazonAds.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkWorker.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace Kelvo::Sdk;

TEST(AdNetworkSettings, TheCommandLineGoesOverTheFileAndATestOverrideOverBoth) {
    TestWorld world;
    {
        std::ofstream f(world.dataDir() + "/" + SdkSettings::FILE_NAME);
        f << R"({"ads": {"fillRate": 0.25, "networkName": "Harbour Ads", "offline": false}})";
    }
    SdkSettings::SetAdsCommandLine([](SdkSettings::Ads& a) { a.offline = true; });
    SdkSettings s = SdkSettings::Load(world.dataDir());
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_EQ(s.ads.networkName, "Harbour Ads");
    EXPECT_TRUE(s.ads.offline);
    // The override is a default-built record, so an offline flag that reads false again shows it
    // displaces the command line's true.
    SdkSettings::SetOverride(SdkSettings{});
    EXPECT_FALSE(SdkSettings::Load(world.dataDir()).ads.offline);
    // Both hooks are static, so leaving either set would leak into later tests.
    SdkSettings::SetOverride(std::nullopt);
    SdkSettings::SetAdsCommandLine(nullptr);
}

TEST(AmazonAds, ARequestDestroyedBeforeItsAnswerHearsNothing) {
    SdkSettings::Ads settings;
    settings.prebidFillRate = 1;
    SdkWorker worker;
    AmazonAds amazon(settings, worker);
    amazon.Initialize("app");
    std::atomic<int> answers{0};
    AmazonAds::Request kept(amazon, 320, 50, "slot-a"), dropped(amazon, 320, 50, "slot-b");
    kept.onSuccess = [&](AmazonAdResponse r) {
        EXPECT_NE(r.payload.find("slot-a"), std::string::npos);
        ++answers;
    };
    // Adds 100 instead of 1, so a stray answer gives 100 or 101 and cannot pass for the single
    // expected one.
    dropped.onSuccess = [&](AmazonAdResponse) { answers += 100; };
    // Holds the worker, so both answers wait behind it.
    worker.After(0, [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kept.LoadAd();
    dropped.LoadAd();
    dropped.DestroyFetchManager();
    for (int i = 0; i < 200 && answers == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Leaves time for a late answer to the dropped request to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(answers.load(), 1);
}
