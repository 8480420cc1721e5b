#include "engine/core/Application.h"
#include "engine/core/Browser.h"

#include "support/BrowserRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(Browser, WebAddressesReachTheSystemBrowserAndNothingElseDoes) {
    BrowserRecorder browser;
    LogCapture log;
    const std::pair<const char*, bool> cases[] = {
        {"https://kelvo.invalid/privacy-policy", true},
        {"HTTP://127.0.0.1:8080/page?a=1&b=2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://kelvo.invalid/a b", false},
        {"https://kelvo.invalid/\n--new-window", false},
        {"", false},
        {"mailto:support@kelvo.invalid?subject=Kelvo%20Support&body=Hello%2C%0D%0A", true},
        {"MAILTO:support@kelvo.invalid", true},
        {"mailto:", false},
        {"mailto:a@kelvo.invalid?subject=two words", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(engine::Browser::Open(url), opens);
        if (opens) expected.push_back(url);
    }
    EXPECT_EQ(browser.opened, expected);
    EXPECT_EQ(log.Problems().size(), 8u) << "each refusal is said where the console shows it";

    engine::Application::OpenURL("https://kelvo.invalid/privacy-policy");
    EXPECT_EQ(browser.opened.back(), "https://kelvo.invalid/privacy-policy") << "the application's call is the browser's";
}

TEST(Browser, WithoutOneTheAddressIsShownNotLost) {
    engine::Browser::SetOpener(nullptr);
    LogCapture log;
    EXPECT_FALSE(engine::Browser::Open("https://kelvo.invalid/privacy-policy"));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Browser: none on this run; the page is https://kelvo.invalid/privacy-policy"), 1);

    engine::Browser::SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(engine::Browser::Open("https://kelvo.invalid/privacy-policy")) << "a system that fails is not success";
    engine::Browser::SetOpener(nullptr);
}

} // namespace
