/*
 * Exercises the HTTP client against a server on the loopback interface. Requests run in the
 * background and their callbacks come through the dispatcher, so a test has to pump until its
 * result arrives. The fixture binds the test thread as the main thread and registers the routes
 * before the server starts. The tests cover success, several kinds of failure, the encoding of
 * request bodies, and silence after a cancel or the client's destruction.
 */
#include "engine/core/Dispatcher.h"
#include "engine/http/HttpClient.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace engine;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks are delivered on the thread bound here, so this must be the thread that
        // later pumps and drains.
        Dispatcher::BindMainThread();
        server.server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1700000000", "text/plain");
        });
        server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server.server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply for up to 300 * 10 ms = 3 s, unless the test releases it earlier.
            for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            lastBody = req.body;
            lastType = req.get_header_value("Content-Type");
            res.set_content("ok", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }
    // Lets a handler that still hangs return soon, so shutting down the server need not wait out
    // the 3 s.
    void TearDown() override { release = true; }

    LoopbackServer server;
    // Atomic because the test thread sets it while a server thread polls it.
    std::atomic<bool> release{false};
    // Written by the handler before it replies, and read by the test after the response has
    // arrived.
    std::string lastBody, lastType;
};

} // namespace

TEST_F(HttpClientTest, GetDeliversStatusAndBodyOnTheMainThread) {
    HttpClient client;
    std::optional<HttpResponse> got;
    bool onMain = false;
    auto id = client.Get(server.Url("/time"), [&](const HttpResponse& r) {
        onMain = Dispatcher::IsMainThread();
        got = r;
    });
    EXPECT_TRUE(client.IsRunning(id));
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(got->IsSuccess());
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "1700000000");
    EXPECT_FALSE(client.IsRunning(id));
}

TEST_F(HttpClientTest, FailuresCarryTheirReason) {
    HttpClient client;
    struct Case {
        std::string url;
        HttpOptions options;
        // A part of the expected error text. An empty string matches any text, so those cases just
        // require that some reason is given.
        std::string expectInError;
    };
    HttpOptions small;
    small.maxBodyBytes = 1024;
    HttpOptions quick;
    // Far shorter than the 3 s the route can hang, so the timeout decides the outcome.
    quick.totalTimeoutMs = 200;
    const Case cases[] = {
        {server.Url("/fail"), {}, "HTTP 500"},
        {server.Url("/big"), small, "larger than 1024"},
        {server.Url("/hang"), quick, "imeout"},
        {"http://127.0.0.1:1/", {}, ""},  // refused: some transport text
        {"file:///etc/hostname", {}, ""}, // only http and https are spoken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        client.Get(c.url, [&](const HttpResponse& r) { got = r; }, c.options);
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        EXPECT_FALSE(got->IsSuccess());
        EXPECT_FALSE(got->ErrorText().empty());
        EXPECT_NE(got->ErrorText().find(c.expectInError), std::string::npos) << got->ErrorText();
        // A failed request carries no partial body, for instance from the reply over the size
        // limit. The 500 is a complete response, so it may keep its text.
        EXPECT_TRUE(got->body.empty() || got->status == 500);
    }
}

TEST_F(HttpClientTest, FormPostEscapesFieldsInOrder) {
    HttpClient client;
    std::optional<HttpResponse> got;
    client.PostForm(server.Url("/form"), {{"data[eventName]", "a b&c=d"}, {"data[appVersion]", "0.1.0"}},
                    [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->IsSuccess());
    // Names are escaped as well as values: the brackets become %5B and %5D, and a space becomes
    // %20, not a plus. The dots stay as they are, and the fields keep the order they were given
    // in.
    EXPECT_EQ(lastBody, "data%5BeventName%5D=a%20b%26c%3Dd&data%5BappVersion%5D=0.1.0");
    EXPECT_EQ(lastType, "application/x-www-form-urlencoded");

    // Without the reset the next pump would see the old response and return before the second
    // request is done.
    got.reset();
    client.PostJson(server.Url("/form"), R"({"token":"x"})", [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(lastBody, R"({"token":"x"})");
    EXPECT_EQ(lastType, "application/json");
}

TEST_F(HttpClientTest, CancelledAndOrphanedRequestsNeverCallBack) {
    int calls = 0;
    {
        HttpClient client;
        auto id = client.Get(server.Url("/hang"), [&](const HttpResponse&) { ++calls; });
        client.Cancel(id);
        // Pumps until the cancelled request has wound down, which gives a wrongly delivered
        // callback the chance to show up.
        EXPECT_TRUE(PumpUntil([&] { return !client.IsRunning(id); }));
        client.Get(server.Url("/hang"), [&](const HttpResponse&) { ++calls; });
        client.Get(server.Url("/time"), [&](const HttpResponse&) { ++calls; });
        // The quick one may already sit in the dispatcher queue when the client goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    release = true;
    // Runs whatever the finished request left in the queue. Such an entry must notice that its
    // client is gone and skip the callback.
    Dispatcher::Drain();
    EXPECT_EQ(calls, 0);
}
