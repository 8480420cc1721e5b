#include "core/Secrets.h"
#include "sdk/JsonlFile.h"
#include "sdk/SdkSettings.h"
#include "sdk/Vendors.h"

#include "engine/core/Dispatcher.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace Kelvo;
using namespace Kelvo::Sdk;

TEST(SdkSettings, FileMembersOverTheDefaults) {
    TestWorld world;
    {
        std::ofstream f(world.dataDir() + "/" + SdkSettings::FILE_NAME);
        f << R"({"firebase": {"dependencyStatus": "UnavailableMissing"}, "consent": {"status": "Required", "playerGrants": false, "delayMs": "soon"}})";
    }
    SdkSettings s = SdkSettings::Load(world.dataDir());
    EXPECT_EQ(s.firebase.dependencyStatus, "UnavailableMissing");
    // The file leaves this member out. Comparing with a default-built record instead of a literal
    // keeps the test valid when the default changes.
    EXPECT_EQ(s.firebase.initDelayMs, SdkSettings().firebase.initDelayMs);
    EXPECT_EQ(s.consent.status, "Required");
    EXPECT_FALSE(s.consent.playerGrants);
    EXPECT_EQ(s.consent.delayMs, SdkSettings().consent.delayMs) << "a member of the wrong type keeps its default";

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next Load.
    std::ofstream(world.dataDir() + "/" + SdkSettings::FILE_NAME) << "not json";
    EXPECT_EQ(SdkSettings::Load(world.dataDir()).consent.status, SdkSettings().consent.status);
    // Well-formed JSON is not enough: a top-level array yields no settings.
    EXPECT_FALSE(SdkSettings::FromJsonText("[1, 2]").has_value());
}

TEST(JsonlFile, OneScrubbedLinePerWriteReadableAtOnce) {
    TestWorld world;
    Secrets::Clear();
    // A registered value is masked down to its last four characters wherever it is written, so
    // this one appears as ****6789 in the first line.
    Secrets::Register("sdk-key-0123456789");
    const std::string path = world.dataDir() + "/analytics/x.jsonl";
    JsonlFile file(path);
    file.Write({{"event", "a"}, {"key", "sdk-key-0123456789"}});
    std::vector<std::thread> writers;
    // Four threads write 50 lines each, which with the first line makes the 201 expected below.
    // Interleaved writes would break the count or the JSON check.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) file.Write({{"event", "b"}});
        });
    for (auto& w : writers) w.join();

    // The writer is still open here, so lines held back in its buffer would be missing from the
    // count.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 201u) << "flushed at once, no torn lines";
    EXPECT_EQ(lines[0], R"({"event":"a","key":"****6789"})");
    for (const auto& l : lines) EXPECT_TRUE(nlohmann::json::accept(l)) << l;
    Secrets::Clear();
}

TEST(UserMessaging, StatusFormAndChoiceFollowTheSettings) {
    // One row of settings and the consent state they should lead to.
    struct Case {
        const char* status;
        bool formAvailable;
        bool eeaTestDevice;
        bool grants;
        ConsentStatus afterUpdate;
        bool granted; ///< after showing the form when one is available
    };
    // The fourth row shows the debug request winning over the settings: NotRequired turns into
    // Required for a test device in the EEA, and with no form to show, consent stays ungranted.
    // The second and third rows differ only in the player's answer.
    const Case cases[] = {
        {"NotRequired", false, false, false, ConsentStatus::NotRequired, true},
        {"Required", true, false, true, ConsentStatus::Required, true},
        {"Required", true, false, false, ConsentStatus::Required, false},
        {"NotRequired", false, true, false, ConsentStatus::Required, false},
        {"Obtained", false, false, true, ConsentStatus::Obtained, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.eeaTestDevice ? " EEA test device" : ""));
        TestWorld world;
        SdkSettings s;
        s.consent.status = c.status;
        s.consent.formAvailable = c.formAvailable;
        s.consent.playerGrants = c.grants;
        s.consent.delayMs = 0;
        Vendors sdk(s, world.dataDir());
        ConsentRequestParameters request;
        if (c.eeaTestDevice) {
            request.debugGeography = DebugGeography::EEA;
            request.testDeviceHashedIds = {UserMessaging::DEVICE_HASHED_ID};
        }
        bool done = false;
        // The configured status stays hidden until an update has finished.
        EXPECT_EQ(sdk.consent.GetConsentStatus(), ConsentStatus::Unknown);
        sdk.consent.Update(request, [&](std::optional<std::string> e) {
            EXPECT_FALSE(e.has_value());
            done = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_EQ(sdk.consent.GetConsentStatus(), c.afterUpdate);
        if (sdk.consent.IsConsentFormAvailable()) {
            // Reused for the form, so it must be reset or the next wait would end at once.
            done = false;
            sdk.consent.LoadForm([&](auto) {
                sdk.consent.ShowForm([&](auto) { done = true; });
            });
            ASSERT_TRUE(PumpUntil([&] { return done; }));
            // Obtained means the player has answered, not agreed: a refusal ends in this status
            // too, and IsConsentGranted tells the two apart.
            EXPECT_EQ(sdk.consent.GetConsentStatus(), ConsentStatus::Obtained);
        }
        EXPECT_EQ(sdk.consent.IsConsentGranted(), c.granted);
    }
}

TEST(SdkWorker, AnswersNeverReachAStandInThatIsGone) {
    TestWorld world;
    SdkSettings s;
    s.consent.delayMs = 0;
    int answers = 0;
    {
        Vendors sdk(s, world.dataDir());
        sdk.consent.Update({}, [&](auto) { ++answers; });
        // The answer waits on the dispatcher when the stand-ins go.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::Dispatcher::Pending() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs the queued answer after its owner is gone. The callback must not be called.
    engine::Dispatcher::Drain();
    EXPECT_EQ(answers, 0);
}

TEST(AdjustSdk, DropsWhatComesBeforeStart) {
    TestWorld world;
    Vendors sdk(SdkSettings(), world.dataDir());
    sdk.adjust.TrackEvent(AdjustEvent("early1"));
    AdjustConfig config;
    config.appToken = "abcdefgh1234";
    sdk.adjust.Start(config);
    AdjustEvent paid("paid01");
    paid.SetRevenue(0.5, "USD");
    sdk.adjust.TrackEvent(paid);
    std::ifstream in(sdk.adjust.path());
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // One line for the start and one for the paid event; early1 leaves no trace, as it is not kept
    // for sending later.
    ASSERT_EQ(lines.size(), 2u);
    // The token is masked although this test never registers it as a secret.
    EXPECT_EQ(lines[0]["start"]["appToken"], "****1234");
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"paid01","revenue":0.5,"currency":"USD"})"));
}
