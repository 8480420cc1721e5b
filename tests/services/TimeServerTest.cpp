/*
 * Drives the time module against a real HTTP server on the loopback interface whose answer each
 * test chooses. A request goes out from the module, the server's thread replies, and the callback
 * arrives through the dispatcher, so a test has to pump or drain it before looking at the result.
 * The offline policy is the exception and reports inside the call. The check type and the address
 * have to be set before the request they are meant for. The last test puts the whole services
 * controller on the same endpoint and follows retention over three runs.
 */
#include "services/ServiceUrl.h"
#include "services/ServicesRunOptions.h"
#include "services/TimeServerModule.h"

#include "ServicesFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <cstdlib>
#include <optional>

namespace services_test {
namespace {

using namespace std::chrono;

/// A time endpoint whose answer the test sets; it counts what it is asked.
struct TimeEndpoint {
    LoopbackServer http;
    // Raised on the server's thread and read by the test, hence atomic.
    std::atomic<int> hits{0};
    // Guards status and body, which the server's thread reads while the test may be setting them.
    std::mutex mutex;
    int status = 200;
    std::string body = "0";
    /// Set by the test while the server's thread may be reading it.
    std::atomic<int> delayMs = 0;

    TimeEndpoint() {
        // The handler keeps a pointer to this object, so the endpoint must stay where it was built
        // while the server runs.
        http.server.Get("/helper/get_time_utc", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            int wait;
            {
                std::lock_guard lock(mutex);
                res.status = status;
                res.set_content(body, "text/plain");
                // The answer and the wait are taken under the lock, but the sleep comes after it.
                // Answer can thus set the next reply while this one hangs, and the hanging one
                // keeps the body it started with.
                wait = delayMs.load();
            }
            if (wait) std::this_thread::sleep_for(milliseconds(wait));
        });
        EXPECT_TRUE(http.Start());
    }
    // Changes both values under one lock, so no reply mixes a new body with an old status. Leaving
    // out the status puts it back to 200 after an error case.
    void Answer(std::string b, int s = 200) {
        std::lock_guard lock(mutex);
        body = std::move(b);
        status = s;
    }
    std::string Url() const { return http.Url("/helper/get_time_utc"); }
};

/// A host for the module's routines and a fresh module on it.
class TimeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("TimeHost", [this](engine::Scene&) {
            host = engine::SceneObject::Create("Host")->AddComponent<engine::Behaviour>();
        });
        engine::SceneManager::LoadScene("TimeHost");
        // The host has to exist first, because the module runs its routines on it. The address is
        // then pointed at the endpoint, before a test can send a request.
        module = std::make_unique<TimeServerModule>(*host);
        module->SetServerURL(endpoint.Url());
    }
    /// One request, waited for; the callback's answer, or nothing when it never came.
    std::optional<bool> Ask() {
        // Stays empty until the callback runs, which keeps "reported false" apart from "never
        // reported".
        std::optional<bool> got;
        module->RequestTimeNow([&](bool ok) { got = ok; });
        PumpUntil([&] { return got.has_value(); });
        return got;
    }

    // Members are destroyed in reverse order: the module first, then the endpoint, the world last.
    // The module therefore goes while its host and its server are still there.
    TestWorld world;
    TimeEndpoint endpoint;
    engine::Behaviour* host = nullptr;
    std::unique_ptr<TimeServerModule> module;
};

/// Sets the process's zone for one test.
struct ZoneScope {
    std::optional<std::string> old;
    explicit ZoneScope(const char* tz) {
        // Copied into a string, because setenv may invalidate the pointer from getenv. When TZ was
        // not set, old stays empty and the destructor removes the variable instead of leaving an
        // empty one.
        if (const char* o = std::getenv("TZ")) old = o;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (old) ::setenv("TZ", old->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
};

TEST_F(TimeServerTest, OfflineAsksNoServerAndReportsTrueAtOnce) {
    module->SetCheckType(TimeCheckType::AllOffline);
    bool called = false, result = false;
    module->RequestTimeNow([&](bool ok) { called = true, result = ok; });
    EXPECT_TRUE(called) << "reported at once, not on a later frame";
    EXPECT_TRUE(result);
    module->RequestTimeAuto(0.f, nullptr);
    world.StepFrames(20);
    // Gives a request sent by mistake time to reach the server; without the wait, zero hits would
    // prove little.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(endpoint.hits.load(), 0);
    // A true result does not mean that there is a server time, so callers have to ask for that
    // separately.
    EXPECT_FALSE(module->IsHaveTimeNow());
}

TEST_F(TimeServerTest, ABodyOfSecondsGivesTheInstantInUtcAndOnTheLocalClock) {
    // POSIX zone strings count west as positive, so -5:30 means five and a half hours ahead of
    // UTC. 22:13:20 becomes 03:43:20 on the next day.
    ZoneScope zone("IST-5:30"); // a half-hour zone
    module->SetCheckType(TimeCheckType::AllOnline);
    endpoint.Answer("1700000000");
    LogCapture log;
    ASSERT_EQ(Ask(), true);
    EXPECT_TRUE(module->IsHaveTimeNow());
    EXPECT_EQ(module->GetTimeNow(), UtcDateTime{seconds{1700000000}});
    // The local time has its own type, so the two are compared by their counts since the epoch.
    EXPECT_EQ(module->GetTimeNowToLocal().time_since_epoch(), seconds{1700000000} + hours{5} + minutes{30});
    EXPECT_TRUE(log.Has("Time Server now:2023-11-14 22:13:20"));
    EXPECT_TRUE(log.Has("Time Server to Local now:2023-11-15 03:43:20"));
    EXPECT_FALSE(module->IsRequesting());

    // A snapshot: it does not advance with the frames.
    world.Step(2.0);
    EXPECT_EQ(module->GetTimeNow(), UtcDateTime{seconds{1700000000}});
}

TEST_F(TimeServerTest, LocalInstantsTakeTheZoneOffsetAtThatInstant) {
    // One hour ahead of UTC in winter and two in summer, changing on the last Sundays of March and
    // October.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const struct {
        long long utc;
        int offsetMinutes;
    } cases[] = {
        {1704067200, 60},  // 2024-01-01 00:00 UTC, winter
        {1719792000, 120}, // 2024-07-01 00:00 UTC, summer
        {1729990800, 60},  // 2024-10-27 01:00 UTC, just after the change back
        {1729987200, 120}, // 2024-10-27 00:00 UTC, just before it
    };
    // The last two instants are an hour apart, yet both read 02:00 on the local clock: 01:00 + 1 h
    // and 00:00 + 2 h. Using one offset for all dates, or today's, would fail some of these rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        EXPECT_EQ(TimeServerModule::ToLocal(UtcDateTime{seconds{c.utc}}).time_since_epoch(),
                  seconds{c.utc} + minutes{c.offsetMinutes});
    }
}

TEST_F(TimeServerTest, ParsesOnlyDecimalSecondsInTheRangeOfADate) {
    // Blanks around the number are accepted, but signs, fractions, exponents and inner blanks are
    // not. 253402300799 is the last second of the year 9999 and the next one is refused. The row
    // of 26 nines does not fit 64 bits and has to be refused too, not wrapped round to some date.
    const struct {
        const char* body;
        std::optional<long long> seconds;
    } cases[] = {
        {"0", 0},
        {"1700000000", 1700000000},
        {" 1700000000\n", 1700000000},
        {"253402300799", 253402300799},
        {"253402300800", std::nullopt}, // past 9999-12-31
        {"99999999999999999999999999", std::nullopt},
        {"1700000000.5", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"17e8", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"12 34", std::nullopt},
        {"{\"time\":1700000000}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto got = TimeServerModule::ParseBody(c.body);
        // Both sides must agree on whether there is a value before either is dereferenced.
        ASSERT_EQ(got.has_value(), c.seconds.has_value());
        if (got) {
            EXPECT_EQ(*got, UtcDateTime{seconds{*c.seconds}});
        }
    }
}

TEST_F(TimeServerTest, BadAnswersFailOnlineLeaveNoServerTimeAndFreeTheNextRequest) {
    const struct {
        std::string body;
        int status;
        const char* log;
    } cases[] = {
        {"1700000000.5", 200, "error to long"},
        {"not a number", 200, "error to long"},
        {"253402300800", 200, "error to long"},
        {"1700000000", 500, "Error get time server: HTTP 500"},
        {"1700000000", 404, "Error get time server: HTTP 404"},
        {std::string(4096, '1'), 200, "Error get time server: body larger than 1024 bytes"},
    };
    for (auto policy : {TimeCheckType::AllOnline, TimeCheckType::Mix}) {
        module->SetCheckType(policy);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.log);
            // Each case begins with a good answer, so there is a server time for the bad answer to
            // clear.
            endpoint.Answer("1700000000");
            ASSERT_EQ(Ask(), true);
            endpoint.Answer(c.body, c.status);
            // Created after the good request, so it captures just the lines of the bad one.
            LogCapture log;
            // AllOnline reports the failure. Mix reports true although no server time is left, so
            // its callback alone does not tell where the time comes from.
            EXPECT_EQ(Ask(), policy == TimeCheckType::Mix) << "Mix reports success either way";
            EXPECT_TRUE(log.Has(c.log));
            EXPECT_FALSE(module->IsHaveTimeNow()) << "the earlier server time is dropped";
            EXPECT_FALSE(module->IsRequesting());
            // Matters most for the 4096-byte body, which must not end up whole in a log line.
            for (const auto& line : log.Texts()) EXPECT_LT(line.size(), 400u) << "bodies are cut in the log";
        }
    }
}

TEST_F(TimeServerTest, ARequestWhileOneRunsIsDroppedWithoutItsCallback) {
    module->SetCheckType(TimeCheckType::AllOnline);
    endpoint.Answer("1700000000");
    // Keeps the first request open long enough for the second to meet it.
    endpoint.delayMs = 200;
    int first = 0, second = 0;
    // A success adds 1 and a failure 100, so a final 1 means exactly one call, and a good one.
    module->RequestTimeNow([&](bool ok) { first += ok ? 1 : 100; });
    module->RequestTimeNow([&](bool) { ++second; });
    EXPECT_TRUE(PumpUntil([&] { return first > 0; }));
    // Waits and drains once more, so that a late second callback or a second hit would be seen.
    std::this_thread::sleep_for(milliseconds(100));
    engine::Dispatcher::Drain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(endpoint.hits.load(), 1);
}

TEST_F(TimeServerTest, AHangingServerTimesOutWhileTheFramesGoOn) {
    module->SetCheckType(TimeCheckType::AllOnline);
    // Both limits are shorter than the server's 1500 ms delay, so the module gives up before the
    // answer comes.
    module->SetTimeouts(200, 300);
    endpoint.Answer("1700000000");
    endpoint.delayMs = 1500;
    std::optional<bool> got;
    LogCapture log;
    module->RequestTimeNow([&](bool ok) { got = ok; });
    int frames = 0;
    const auto start = steady_clock::now();
    // Bounded at five seconds, so a request that never ends fails the test instead of hanging it.
    while (!got && steady_clock::now() - start < seconds(5)) {
        world.StepFrames(1); // the services controller's drain stands in here
        engine::Dispatcher::Drain();
        ++frames;
        std::this_thread::sleep_for(milliseconds(2));
    }
    ASSERT_EQ(got, false);
    EXPECT_GT(frames, 20) << "the frame loop ran while the request waited";
    EXPECT_TRUE(log.Has("Error get time server: "));
    EXPECT_FALSE(module->IsRequesting()) << "a stalled request does not block the next";

    // The next request gets an answer at once and has to succeed, although the server may still be
    // busy with the abandoned one.
    endpoint.delayMs = 0;
    EXPECT_EQ(Ask(), true);
}

TEST_F(TimeServerTest, OnlyHttpsOrLoopbackHttpIsAsked) {
    module->SetCheckType(TimeCheckType::AllOnline);
    // In the fourth address, the part before the @ is a user name and the host is
    // time.example.test, so it is not loopback.
    for (const char* url : {"file:///etc/passwd", "http://time.example.test/helper/get_time_utc", "ftp://127.0.0.1/x",
                            "http://127.0.0.1@time.example.test/", "not a url"}) {
        SCOPED_TRACE(url);
        module->SetServerURL(url);
        // Setting such an address is allowed; it is the request that is refused, with false
        // through the callback, and the module is free again afterwards.
        EXPECT_EQ(Ask(), false);
        EXPECT_FALSE(module->IsRequesting());
    }
    EXPECT_EQ(endpoint.hits.load(), 0);

    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://api.kelvo.invalid/helper/get_time_utc", true},
        {"HTTPS://api.kelvo.invalid/", true},
        {"http://127.0.0.1:8080/helper/get_time_utc", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:99/", true},
        {"http://[::1]:99/", true},
        {"http://127.0.0.1.example.test/", false},
        {"http://localhost.example.test/", false},
        {"http://localhost@example.test/", false},
        {"http://128.0.0.1/", false},
        {"http://example.test/", false},
        {"file:///etc/passwd", false},
        {"https:///nohost", false},
        {"https://host/with space", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ServiceUrl::IsAllowed(c.url), c.allowed) << c.url;
}

TEST_F(TimeServerTest, AutomaticRequestsStartAtTheNextFrameAndKeepTheirSpacing) {
    module->SetCheckType(TimeCheckType::AllOffline);
    int calls = 0;
    module->RequestTimeAuto(1.f, [&](bool) { ++calls; });
    // Even offline, where a single request reports at once, the automatic one waits for a frame.
    EXPECT_EQ(calls, 0);
    world.StepFrames(1);
    EXPECT_EQ(calls, 1) << "a first request is made even at real time 0";
    // 0.5 s is short of the one-second spacing. The further 0.6 s makes 1.1 s since the first
    // request, so just one more is made.
    world.Step(0.5);
    EXPECT_EQ(calls, 1);
    world.Step(0.6);
    EXPECT_EQ(calls, 2);
}

TEST_F(ServicesTest, RetentionFollowsTheServedTimeAcrossRuns) {
    TimeEndpoint endpoint;
    // The run options are shared by the whole process. A destructor puts them back even when an
    // ASSERT leaves the test early.
    struct Reset {
        ~Reset() { ServicesRunOptions::Current() = {}; }
    } reset;
    ServicesRunOptions::Current().timeServerUrl = endpoint.Url();
    ServicesRunOptions::Current().timeCheckType = TimeCheckType::AllOnline;
    // Integer division cuts the time down to midnight UTC, and twelve hours make it noon:
    // 1700000000 becomes 1699920000, then 1699963200. At noon, a zone offset of less than twelve
    // hours does not move the local date.
    const long long day = 86400, first = 1700000000 / day * day + 12 * 3600;
    endpoint.Answer(std::to_string(first));
    Load();
    ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::UPDATE_TIME_SERVER) > 0; }));
    EXPECT_EQ(services->RetentionCountDay(), 1);
    // Stores the first day's retention, from which the next run has to go on.
    services->SaveData();

    // Three days later. The first day counts as 1, so the day count becomes 4, while the date
    // count rises by one for the second day served and gives 2.
    endpoint.Answer(std::to_string(first + 3 * day));
    Restart();
    ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::UPDATE_TIME_SERVER) > 0; }));
    EXPECT_EQ(services->RetentionCountDay(), 4) << "the served day, not the device's";
    EXPECT_EQ(services->RetentionCountDate(), 2);
    services->SaveData();

    // Online with a failing server: retention is left alone and nothing is raised.
    endpoint.Answer("garbage");
    Restart();
    world.Step(0.5);
    // A real pause lets the server answer, and the frames after it let the answer be handled, so a
    // wrongly raised event would be heard.
    std::this_thread::sleep_for(milliseconds(200));
    world.StepFrames(5);
    // Three runs with at least one request each. This keeps the zero below from passing just
    // because the server was not asked.
    EXPECT_GE(endpoint.hits.load(), 3);
    EXPECT_EQ(probe->Count(EventList::Service::UPDATE_TIME_SERVER), 0);
}

} // namespace
} // namespace services_test
