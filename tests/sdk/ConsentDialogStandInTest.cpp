#include "sdk/ConsentDialogStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Kelvo::Sdk::ConsentDialogStandIn;
using Kelvo::Sdk::ConsentDialogState;

TEST(ConsentDialogStandIn, SettingsReadTheirSectionAndKeepDefaultsForWrongTypes) {
    auto s = ConsentDialogStandIn::FromJsonText(R"({"consentDialog":{"state":"Applies","initDelayMs":250,"initializes":false}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->state, "Applies");
    EXPECT_EQ(s->initDelayMs, 250);
    EXPECT_FALSE(s->initializes);

    // Each member has a wrong JSON type, yet the text still parses, so a record comes back with
    // defaults. Text that is not JSON gives no record at all.
    auto wrong = ConsentDialogStandIn::FromJsonText(R"({"consentDialog":{"state":3,"initDelayMs":"x","initializes":1}})");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->state, "DoesNotApply");
    EXPECT_EQ(wrong->initDelayMs, 0);
    EXPECT_TRUE(wrong->initializes);

    EXPECT_FALSE(ConsentDialogStandIn::FromJsonText("not json"));
    EXPECT_EQ(Kelvo::Sdk::ParseConsentDialogState("applies"), ConsentDialogState::Unknown) << "exact names only";
}

TEST(ConsentDialogStandIn, WithADelayTheEventComesFromAnotherThreadAtEveryStart) {
    ConsentDialogStandIn sdk({"Applies", 10, true});
    std::atomic<int> heard{0};
    std::atomic<bool> offMain{false};
    const auto main = std::this_thread::get_id();
    sdk.AddInitializedListener([&](ConsentDialogState state) {
        EXPECT_EQ(state, ConsentDialogState::Applies);
        // Stored before the counter goes up, so once the test has seen two events this flag is
        // already set.
        offMain = std::this_thread::get_id() != main;
        ++heard;
    });
    sdk.InitializeSdk();
    sdk.InitializeSdk();
    for (int i = 0; i < 500 && heard < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(heard.load(), 2);
    EXPECT_TRUE(offMain.load());
}

TEST(ConsentDialogStandIn, AListenerMayRemoveItselfWhileItIsCalled) {
    ConsentDialogStandIn sdk({"DoesNotApply", 0, true});
    // Declared ahead of the listener, which captures id by reference and reads it only when
    // called, after the assignment.
    int first = 0, second = 0, id = 0;
    id = sdk.AddInitializedListener([&](ConsentDialogState) {
        ++first;
        sdk.RemoveInitializedListener(id);
    });
    sdk.AddInitializedListener([&](ConsentDialogState) { ++second; });
    sdk.InitializeSdk();
    sdk.InitializeSdk();
    EXPECT_EQ(first, 1);
    // Two calls show that the removal during the first round did not make the next listener miss
    // its turn.
    EXPECT_EQ(second, 2);
}

} // namespace
