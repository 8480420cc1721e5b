/*
 * Checks event streams and the Boxed payload type. Streams come either from EventRx, looked up by
 * name and payload type, or from a local Subject, and EventRxExtension's operators limit, join or
 * end them. A Recorder subscribes and keeps values as text plus a completion flag, so order and
 * ending can be compared as string lists. ObserverCount then shows whether an operator has let go
 * of its source. Where a stream is tied to an object's destruction, a frame is stepped after
 * Destroy before the outcome is checked.
 */
#include "core/Boxed.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"

#include "engine/core/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kelvo;
using X = EventRxExtension;

namespace {
/// Values and completion of one subscriber, as text: "1 2 |" when completed.
struct Recorder {
    std::vector<std::string> seen;
    bool completed = false;
    // Both callbacks capture this, so the Recorder must neither move nor die while values can
    // still arrive. Dropping the returned Subscription does not end it: several tests ignore the
    // result and still receive values.
    template <class T> Subscription Follow(const Observable<T>& stream) {
        return X::Subscribe(
            stream,
            [this](const T& v) {
                // if constexpr is required, not just tidy: std::to_string has no overload for a
                // string, and the branch not taken is discarded per type.
                if constexpr (std::is_same_v<T, std::string>) seen.push_back(v);
                else seen.push_back(std::to_string(v));
            },
            [this] { completed = true; });
    }
    std::vector<std::string> Seen() const { return seen; }
};
using Strings = std::vector<std::string>;
} // namespace

class EventRxTest : public ::testing::Test {
protected:
    /// Names are process-wide; each test uses names of its own.
    std::string Name(const char* suffix) const {
        // Prefixes the running test's name, so "gold" can be used by several tests without them
        // sharing a stream. It needs a running test, as current_test_info is null outside one.
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + suffix;
    }
    TestWorld world;
};

TEST_F(EventRxTest, AValueSentBeforeAnyoneAskedIsDroppedAndNotReplayed) {
    const std::string name = Name("gold");
    EventRx<int>::SendEvent(name, 10);
    // Sending to a name nobody has asked for leaves no entry behind, so there is nothing to replay
    // to the later subscriber.
    EXPECT_FALSE(EventRx<int>::HasEvent(name));
    Recorder r;
    r.Follow(EventRx<int>::GetEvent(name));
    EXPECT_TRUE(r.seen.empty());
    EventRx<int>::SendEvent(name, 20);
    EXPECT_EQ(r.Seen(), (Strings{"20"}));
}

// The same name with int and with std::string leads to two separate streams; neither recorder sees
// the other's value.
TEST_F(EventRxTest, EachPayloadTypeHasItsOwnRegistry) {
    const std::string name = Name("shared");
    Recorder ints, strings;
    ints.Follow(EventRx<int>::GetEvent(name));
    strings.Follow(EventRx<std::string>::GetEvent(name));
    EventRx<int>::SendEvent(name, 3);
    EventRx<std::string>::SendEvent(name, "x");
    EXPECT_EQ(ints.Seen(), (Strings{"3"}));
    EXPECT_EQ(strings.Seen(), (Strings{"x"}));
}

// Sending 1 logs a1, disposes "b" and adds the joiner. The nested 2 then logs a2, reaches the
// joiner and logs c2, before the outer delivery finishes with c1. The joiner follows again during
// 2, but that second subscription gets neither 2 nor the rest of 1, so "2" is seen once.
TEST_F(EventRxTest, DeliveryFollowsSubscriptionOrderAndSurvivesChangesFromInsideACallback) {
    const std::string name = Name("order");
    auto stream = EventRx<int>::GetEvent(name);
    std::vector<std::string> log;
    // Declared ahead of the first subscription because that callback captures it by reference,
    // though it is assigned only afterwards.
    Subscription second;
    Recorder joiner;
    X::Subscribe(stream, [&](const int& v) {
        log.push_back("a" + std::to_string(v));
        second.Dispose();              // ends a later subscriber mid-delivery
        joiner.Follow(stream);         // joins for the next value only
        if (v == 1) EventRx<int>::SendEvent(name, 2); // nested send
    });
    second = X::Subscribe(stream, [&](const int& v) { log.push_back("b" + std::to_string(v)); });
    X::Subscribe(stream, [&](const int& v) { log.push_back("c" + std::to_string(v)); });
    EventRx<int>::SendEvent(name, 1);
    EXPECT_EQ(log, (Strings{"a1", "a2", "c2", "c1"}));
    EXPECT_EQ(joiner.Seen(), (Strings{"2"})) << "a subscriber that joins mid-delivery waits for the next value";
}

TEST_F(EventRxTest, AddToEndsTheSubscriptionWithItsObject) {
    const std::string name = Name("gold");
    auto* owner = engine::SceneObject::Create("counter");
    Recorder r;
    Subscription sub = X::AddTo(r.Follow(EventRx<int>::GetEvent(name)), owner);
    EventRx<int>::SendEvent(name, 1);
    engine::SceneObject::Destroy(owner);
    world.StepFrames(1);
    EventRx<int>::SendEvent(name, 2);
    EXPECT_EQ(r.Seen(), (Strings{"1"}));
    EXPECT_TRUE(sub.IsDisposed());

    Recorder none;
    // With a null object there is nothing to tie the subscription to, so AddTo returns it already
    // disposed and the next value is not heard.
    EXPECT_TRUE(X::AddTo(none.Follow(EventRx<int>::GetEvent(name)), static_cast<engine::SceneObject*>(nullptr)).IsDisposed());
    EventRx<int>::SendEvent(name, 3);
    EXPECT_TRUE(none.seen.empty());
}

// The object is created inactive and destroyed without ever being switched on, so the end of the
// subscription must not depend on the object having woken.
TEST_F(EventRxTest, AddToOnAnObjectThatNeverWokeStillEnds) {
    const std::string name = Name("gold");
    auto* sleeping = engine::SceneObject::Create("sleeping", nullptr, false);
    Recorder r;
    Subscription sub = X::AddTo(r.Follow(EventRx<int>::GetEvent(name)), sleeping);
    engine::SceneObject::Destroy(sleeping);
    world.StepFrames(1);
    EXPECT_TRUE(sub.IsDisposed());
}

TEST_F(EventRxTest, TakeOneHearsOnlyTheFirstAnswerAndLetsGoOfTheStream) {
    Subject<std::string> dialog;
    Recorder quit;
    quit.Follow(X::Take(dialog.AsObservable(), 1));
    // The one observer is Take itself, subscribed to the dialog on behalf of the recorder.
    EXPECT_EQ(dialog.ObserverCount(), 1u);
    dialog.OnNext(std::string(ScreenConfirmEvents::YES));
    dialog.OnNext(std::string(ScreenConfirmEvents::NO));
    EXPECT_EQ(quit.Seen(), (Strings{"ScreenConfirm.YES"}));
    EXPECT_TRUE(quit.completed);
    EXPECT_EQ(dialog.ObserverCount(), 0u) << "a finished Take does not stay subscribed";

    Recorder zero;
    // A count of zero completes at once on subscribing, without waiting for a value and without
    // staying on the source.
    zero.Follow(X::Take(dialog.AsObservable(), 0));
    EXPECT_TRUE(zero.completed);
    EXPECT_EQ(dialog.ObserverCount(), 0u);
}

// Take must count a value as used before passing it on. Otherwise the NO sent while YES is being
// handled would still get through.
TEST_F(EventRxTest, TakeOneIgnoresAValueSentFromInsideItsOwnCallback) {
    Subject<std::string> dialog;
    Strings heard;
    auto sub = X::Subscribe(X::Take(dialog.AsObservable(), 1), [&](const std::string& answer) {
        heard.push_back(answer);
        // The value is stored before this check, so a second call would see a size of 2 and not
        // send again; a failing Take gives a wrong list instead of endless recursion.
        if (heard.size() == 1) dialog.OnNext(std::string(ScreenConfirmEvents::NO)); // answers again while handling
    });
    dialog.OnNext(std::string(ScreenConfirmEvents::YES));
    EXPECT_EQ(heard, (Strings{"ScreenConfirm.YES"}));
    EXPECT_TRUE(sub.IsDisposed());
}

TEST_F(EventRxTest, TakeUntilDestroyAndTakeUntilDisableCompleteWithTheirObject) {
    Subject<int> s;
    auto* a = engine::SceneObject::Create("a");
    auto* b = engine::SceneObject::Create("b");
    Recorder untilDestroy, untilDisable, laterShown;
    untilDestroy.Follow(X::TakeUntilDestroy(s.AsObservable(), a));
    untilDisable.Follow(X::TakeUntilDisable(s.AsObservable(), b));
    auto* hidden = engine::SceneObject::Create("hidden", nullptr, false);
    laterShown.Follow(X::TakeUntilDisable(s.AsObservable(), hidden));
    // Switching on an object that was inactive at subscription does not end the stream. It hears
    // 1, 2 and 3, as it is not switched off afterwards.
    hidden->SetActive(true);

    s.OnNext(1);
    b->SetActive(false);
    EXPECT_TRUE(untilDisable.completed);
    a->SetActive(false);
    // "a" is already inactive when 2 is sent, yet 2 is still delivered; only Destroy completes
    // this stream, so 3 is missing.
    EXPECT_FALSE(untilDestroy.completed) << "deactivation alone does not end TakeUntilDestroy";
    s.OnNext(2);
    engine::SceneObject::Destroy(a);
    world.StepFrames(1);
    s.OnNext(3);
    EXPECT_EQ(untilDestroy.Seen(), (Strings{"1", "2"}));
    EXPECT_TRUE(untilDestroy.completed);
    EXPECT_EQ(untilDisable.Seen(), (Strings{"1"}));
    EXPECT_EQ(laterShown.Seen(), (Strings{"1", "2", "3"})) << "an object inactive at subscription is waited for";
    EXPECT_FALSE(laterShown.completed);
}

TEST_F(EventRxTest, TakeWhileAndTakeUntilStopAtTheirSignal) {
    Subject<int> s;
    Subject<std::string> stop;
    Recorder whileSmall, untilStop;
    whileSmall.Follow(X::TakeWhile(s.AsObservable(), [](const int& v) { return v < 3; }));
    untilStop.Follow(X::TakeUntil(s.AsObservable(), stop.AsObservable()));
    // For TakeWhile, 3 fails the test, is not passed on and ends the stream, so the final 1 is not
    // heard although it is below 3. TakeUntil passes all four and ends with the stop signal,
    // before 9.
    for (int v : {1, 2, 3, 1}) s.OnNext(v);
    stop.OnNext("now");
    s.OnNext(9);
    EXPECT_EQ(whileSmall.Seen(), (Strings{"1", "2"}));
    EXPECT_TRUE(whileSmall.completed);
    EXPECT_EQ(untilStop.Seen(), (Strings{"1", "2", "3", "1"}));
    EXPECT_TRUE(untilStop.completed);
    EXPECT_EQ(s.ObserverCount(), 0u);
    EXPECT_EQ(stop.ObserverCount(), 0u);
}

// Here 10 reaches only merge, 1 and 2 reach both, and 20 reaches both again, as concat moved on to
// b when its first part ended. Merge completes because both its parts took two values; concat
// stays open because b never completes.
TEST_F(EventRxTest, ConcatWaitsForEachStreamToCompleteAndMergeInterleaves) {
    Subject<int> a, b;
    Recorder concat, merge;
    concat.Follow(X::Concat(X::Take(a.AsObservable(), 2), b.AsObservable()));
    merge.Follow(X::Merge(X::Take(a.AsObservable(), 2), X::Take(b.AsObservable(), 2)));
    b.OnNext(10); // concat is not on b yet
    a.OnNext(1);
    a.OnNext(2); // ends the first part of concat
    b.OnNext(20);
    EXPECT_EQ(concat.Seen(), (Strings{"1", "2", "20"}));
    EXPECT_FALSE(concat.completed);
    EXPECT_EQ(merge.Seen(), (Strings{"10", "1", "2", "20"}));
    EXPECT_TRUE(merge.completed);
}

TEST_F(EventRxTest, DisposingAComposedSubscriptionReleasesEverySource) {
    Subject<int> a, b;
    Recorder r;
    Subscription sub = r.Follow(X::Merge(X::Take(a.AsObservable(), 5), b.AsObservable()));
    EXPECT_EQ(a.ObserverCount() + b.ObserverCount(), 2u);
    sub.Dispose();
    EXPECT_EQ(a.ObserverCount() + b.ObserverCount(), 0u);
    a.OnNext(1);
    EXPECT_TRUE(r.seen.empty());
    // Disposing is not completing: the sources are released, but the completion callback is not
    // run.
    EXPECT_FALSE(r.completed);
}

// Each kind of payload is read back through its matching accessor. A read of the wrong kind gives
// the fallback passed in, such as -1 for a text read as a number, and an enum reads as its
// underlying value, so B is 1.
TEST(Boxed, KeepsNumbersTextsObjectsAndOtherValues) {
    TestWorld world;
    struct Point {
        int x, y;
    };
    enum class Kind { A, B };
    auto* o = engine::SceneObject::Create("o");
    Boxed count = int64_t{42}, small = 7, kind = Kind::B, ratio = 0.5f, text = "abc", object = o,
          point = Point{1, 2}, none;
    EXPECT_EQ(count.AsInt64(), 42);
    EXPECT_EQ(small.AsInt64(), 7) << "ints widen to the 64-bit slot";
    EXPECT_EQ(kind.AsInt(), 1);
    EXPECT_DOUBLE_EQ(ratio.AsDouble(), 0.5);
    EXPECT_EQ(text.AsString(), "abc");
    EXPECT_EQ(text.AsInt64(-1), -1) << "a text is not a number";
    EXPECT_EQ(object.AsObject<engine::SceneObject>(), o);
    ASSERT_NE(point.AsValue<Point>(), nullptr);
    EXPECT_EQ(point.AsValue<Point>()->y, 2);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(Boxed(nullptr), none);
    EXPECT_EQ(Boxed("abc"), text);

    engine::SceneObject::Destroy(o);
    world.StepFrames(1);
    EXPECT_TRUE(object.IsNull()) << "a payload never points at a freed object";
    EXPECT_EQ(object.AsObject<engine::SceneObject>(), nullptr);
}
