/*
 * Checks single tweens: how values run from start to end over time, how delay, loops and the two
 * clocks shape that, and which tweens ids, bound objects and handles can reach. Each test creates
 * tweens through the shared manager, plays a counted number of 1/60 s frames and reads back the
 * animated value and the callback counters. The manager keeps the tweens, and a handle only refers
 * to one, so a dropped handle leaves its tween playing and an old handle must not touch whatever
 * comes later. Ends are mostly compared exactly and points along the way with a tolerance.
 */
#include "TweenFixture.h"

#include "engine/core/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// For values that go through arithmetic on the way. Where a tween must land on its end exactly,
// the tests compare with == instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

// ---------------------------------------------------------------- value tweens

TEST_F(TweenTest, MoveReachesItsExactEndOnTimeAndCompletesOnce) {
    SceneObject* ball = Make("Ball");
    int completed = 0;
    Tween t = Tweens::Move(ball->transform(), {3, 6, 0}, 0.3f).SetEase(Ease::OutQuad).OnComplete([&] { ++completed; });
    Frames(9); // half the time, three quarters of the way with OutQuad
    ExpectNear(ball->transform().position(), {2.25f, 4.5f, 0});
    // 17 frames make 0.283 s of the 0.3 s, so the tween must still be alive. Frame 18 is the one
    // that ends it.
    Frames(8);
    EXPECT_LT(ball->transform().position().x, 3.f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(ball->transform().position(), (Vector3{3, 6, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Put elsewhere by hand: a tween that still held the object would write its end value again in
    // the next frames.
    ball->transform().localPosition = {0, 0, 0};
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ball->transform().position(), (Vector3{0, 0, 0})); // a finished tween lets go
}

TEST_F(TweenTest, HelpersDriveWorldPositionLocalPositionScaleAlphaAndFill) {
    SceneObject* parent = Make("Parent");
    // The offset and scale make world and local values differ, so a helper that wrote to the wrong
    // space would be caught. World (12, 4, 0) is local ((12 - 10) / 2, 4 / 2, 0) = (1, 2, 0).
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    SceneObject* world = SceneObject::Create("World", &parent->transform());
    SceneObject* local = SceneObject::Create("Local", &parent->transform());
    auto* sprite = Make("Sprite")->AddComponent<SpriteRenderer>();
    // Below any value the fill can take, so -1 marks that nothing has been written yet.
    float fill = -1, firstFill = -1;

    Tweens::Move(world->transform(), {12, 4, 0}, 0.5f);
    Tweens::MoveLocal(local->transform(), {1, 1, 0}, 0.5f);
    Tweens::Scale(local->transform(), 3.f, 0.5f);
    Tweens::Fade(*sprite, 0.25f, 0.5f);
    // OnUpdate runs after the setter in the same frame, so the first reading is the value after
    // one step, 0.2 + 0.6 / 30 = 0.22, and not the -1.
    Tweens::Fill([&](float f) { fill = f; }, 0.2f, 0.8f, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        if (firstFill < 0) firstFill = fill;
    });
    Frames(30);

    EXPECT_EQ(world->transform().position(), (Vector3{12, 4, 0}));
    ExpectNear(world->transform().localPosition, {1, 2, 0});
    // The single number given to Scale applies to all three axes, z included.
    EXPECT_EQ(local->transform().localScale, (Vector3{3, 3, 3}));
    EXPECT_EQ(local->transform().localPosition, (Vector3{1, 1, 0}));
    EXPECT_EQ(sprite->color.a, 0.25f);
    EXPECT_EQ(fill, 0.8f);
    EXPECT_NEAR(firstFill, 0.2f + 0.6f / 30, 1e-4); // starts from its own `from`, not from a read
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheValueAtStart) {
    SceneObject* o = Make();
    o->transform().localPosition = {1, 1, 0};
    Tweens::MoveLocal(o->transform(), {2, 0, 0}, 0.1f).SetRelative();
    Frames(6);
    // Start plus offset on each axis: x is 1 + 2 and y is 1 + 0. An absolute end would have given
    // (2, 0, 0).
    EXPECT_EQ(o->transform().localPosition, (Vector3{3, 1, 0}));
}

TEST_F(TweenTest, DelayWaitsBeforeTakingTheStartValue) {
    SceneObject* o = Make();
    int started = 0;
    Tweens::MoveLocal(o->transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    // 29 frames are 0.483 s, just short of the 0.5 s delay.
    Frames(29);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(o->transform().localPosition, (Vector3{0, 0, 0}));
    o->transform().localPosition = {2, 0, 0}; // moved by someone else during the delay
    Frames(16);
    EXPECT_EQ(started, 1);
    // 45 frames are 0.75 s, which leaves 0.25 s of the 0.5 s move: 2 + (4 - 2) / 2 = 3. One frame
    // covers 2 / 30 = 0.067, so the tolerance is less than a frame of travel.
    ExpectNear(o->transform().localPosition, {3, 0, 0}, 0.05f); // halfway from where it was at the start
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeScaleIsZeroAndScaledOnesWait) {
    SceneObject* scaled = Make("Scaled");
    SceneObject* unscaled = Make("Unscaled");
    int scaledCalls = 0, unscaledCalls = 0;
    Tweens::Move(scaled->transform(), {5, 0, 0}, 0.5f);
    // SetUpdate(true) puts a tween on the unscaled clock, the second argument that Frames passes
    // to Update.
    Tweens::Move(unscaled->transform(), {5, 0, 0}, 0.5f).SetUpdate(true);
    Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; }).SetUpdate(true);

    Frames(60, 0.f);
    EXPECT_EQ(scaled->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(unscaled->transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);

    // 15 frames of 2/60 s are the full 0.5 s. They are enough only if the scaled tweens gained
    // nothing from the 60 frames before.
    Frames(15, 2.f); // half a second of scaled time at double speed
    EXPECT_EQ(scaled->transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, LoopsRestartOrReturnAndCountTheirPasses) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at[4]; // value a quarter into each of the first four seconds
        float final; // after 4.75 s
        int completed;
    };
    // InQuad: 0.0625 a quarter into a forward pass; a return pass replays the
    // curve backwards, so a quarter into it reads the forward value at three quarters.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.0625f, 0.0625f, 1, 1}, 1, 1},
        {"yoyo twice", 2, LoopType::Yoyo, {0.0625f, 0.5625f, 0, 0}, 0, 1},
        {"yoyo three times", 3, LoopType::Yoyo, {0.0625f, 0.5625f, 0.0625f, 1}, 1, 1},
        {"endless restart", -1, LoopType::Restart, {0.0625f, 0.0625f, 0.0625f, 0.0625f}, 0, 0},
        {"endless yoyo", -1, LoopType::Yoyo, {0.0625f, 0.5625f, 0.0625f, 0.5625f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Clear();
        float v = -1;
        int completed = 0;
        // The getter returns 0 whenever it is asked, so passes cannot start from where the one
        // before ended.
        Tween t = Tweens::To([&] { return 0.f; }, [&](float x) { v = x; }, 1, 1).SetEase(Ease::InQuad);
        t.SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        for (int i = 0; i < 4; ++i) {
            // The samples fall at 0.25, 1.25, 2.25 and 3.25 s. A tween that has used up its loops
            // holds its last value: 1 after a forward pass, 0 after a return.
            Frames(i == 0 ? 15 : 60);
            EXPECT_NEAR(v, c.at[i], 1e-3) << "sample " << i;
        }
        Frames(90);
        if (c.loops > 0) {
            EXPECT_EQ(v, c.final);
        }
        // OnComplete runs once for all the passes together, and not at all for an endless tween.
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(t.IsActive(), c.loops < 0);
    }
}

TEST_F(TweenTest, PunchSwingsByVibratoAndElasticityThenSettlesExactlyAtTheStart) {
    struct Case {
        float elasticity;
        int expectedReturns; // swings back past the start
    };
    // Vibrato is 4, so a swing takes a quarter of the 2 s run. Elasticity scales only the part
    // below the start: at 1 the scale dips to about 0.59, at 0.5 to about 0.80, and at 0 it never
    // drops below 1.
    for (Case c : {Case{1, 4}, Case{0.5f, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.elasticity);
        Tweens::Clear();
        SceneObject* o = Make();
        o->transform().localScale = {1, 1, 1};
        Tweens::PunchScale(o->transform(), {0.5f, 0.5f, 0}, 2.f, 4, c.elasticity);
        float highest = 1, lowest = 1;
        int returns = 0;
        bool below = false;
        // Stops one frame short of the end at frame 120, so the exact landing can be checked by
        // itself.
        for (int i = 0; i < 119; ++i) {
            Frames(1);
            float s = o->transform().localScale.x;
            highest = std::max(highest, s);
            lowest = std::min(lowest, s);
            // Counts a dip when it begins and not every frame it lasts, so below must still hold
            // the frame before and is updated afterwards. The small margin keeps rounding near 1
            // from counting as a dip.
            if (s < 1 - 1e-4f && !below) ++returns;
            below = s < 1 - 1e-4f;
        }
        EXPECT_GT(highest, 1.4f);
        EXPECT_EQ(returns, c.expectedReturns);
        // The swing dies away linearly: at 3/16 of the run 13/16 = 0.8125 of the strength is left,
        // and the strength is 0.5.
        EXPECT_NEAR(lowest, 1 - 0.5f * 0.8125f * c.elasticity, 0.02f); // deepest at 3/16 of the run
        Frames(1);
        EXPECT_EQ(o->transform().localScale, (Vector3{1, 1, 1}));
    }
}

// ---------------------------------------------------------------- binding and ids

TEST_F(TweenTest, ATweenBoundToAnObjectDiesSilentlyWhenTheObjectIsDestroyed) {
    SceneObject* ball = Make("Ball");
    SceneObject* holder = Make("Holder");
    int calls = 0;
    auto count = [&] { ++calls; };
    // Move binds the tween to the object it animates. The delayed call and To animate no object of
    // their own, so they are bound through SetTarget and the last argument.
    Tweens::Move(ball->transform(), {5, 0, 0}, 1).OnComplete(count).OnKill(count).OnUpdate([] {});
    Tweens::DelayedCall(1.5f, count).SetTarget(holder).SetId("Holder");
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1, ball).OnComplete(count);
    Frames(59);

    SceneObject::Destroy(ball); // dies from the call on, before the end-of-frame free
    Frames(1);                  // would have been the last frame of both
    Runtime::FlushDestroys();
    // 60 frames, or 1 s, have passed, so the 1.5 s call is still waiting when its holder goes.
    DestroyNow(holder);
    EXPECT_FALSE(Tweens::IsTweening("Holder"));
    Frames(120);
    // Destruction runs neither OnComplete nor OnKill, unlike Kill, so callbacks never see an
    // object that is going away.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenInsideASequenceDiesWithItsObjectAndTheSequencePlaysOn) {
    SceneObject* ball = Make("Ball");
    SceneObject* other = Make("Other");
    std::vector<std::string> log;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::Move(ball->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { log.push_back("ball"); }));
    seq.Join(Tweens::Move(other->transform(), {5, 0, 0}, 0.5f));
    seq.AppendCallback([&] { log.push_back("end"); });
    Frames(10);
    DestroyNow(ball);
    Frames(30);
    // The ball's own OnComplete stays silent, while the place it held in the timeline does not
    // stop the joined move or the callback after it.
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
    EXPECT_EQ(other->transform().position(), (Vector3{5, 0, 0}));
}

TEST_F(TweenTest, IdsFindTopLevelTweensByTextNumberAndObject) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    Tweens::DelayedCall(1, [] {}).SetId("BallMove_12");
    Tweens::DelayedCall(1, [] {}).SetId(7);
    Tweens::DelayedCall(1, [] {}).SetId(a);
    Tweens::Move(b->transform(), {1, 0, 0}, 1); // no id: found through what it animates
    Sequence outer = Tweens::CreateSequence();
    outer.Append(Tweens::DelayedCall(1, [] {}).SetId("Inner"));

    EXPECT_TRUE(Tweens::IsTweening("BallMove_12"));
    // Built at run time, so the lookup has to compare the text and not the address of a literal.
    EXPECT_TRUE(Tweens::IsTweening(std::string("BallMove_") + "12"));
    EXPECT_FALSE(Tweens::IsTweening("BallMove_1"));
    EXPECT_TRUE(Tweens::IsTweening(7));
    // A number matches only a number id, not the digits inside a text id.
    EXPECT_FALSE(Tweens::IsTweening(12));
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    // Inside a sequence a tween answers to its sequence only.
    EXPECT_FALSE(Tweens::IsTweening("Inner"));
    EXPECT_EQ(Tweens::Kill("Inner"), 0);

    // An object id names that object, not a later one that takes over its handle slot.
    Tweens::Kill(a);
    // The Kill above removed the first tween with this id, so a new one is needed to show what
    // happens once the object itself is gone.
    Tweens::DelayedCall(1, [] {}).SetId(a);
    DestroyNow(a);
    SceneObject* successor = Make("Successor");
    EXPECT_FALSE(Tweens::IsTweening(successor));

    EXPECT_EQ(Tweens::Kill("BallMove_12"), 1);
    EXPECT_FALSE(Tweens::IsTweening("BallMove_12"));
    EXPECT_EQ(Tweens::Kill(b), 1);
    // No frame has been played, and Kill without its second argument leaves the object where it
    // is.
    EXPECT_EQ(b->transform().position(), (Vector3{0, 0, 0}));
    Frames(60);
    EXPECT_FALSE(Tweens::IsTweening(7)); // finished
}

TEST_F(TweenTest, AHandleToAFinishedTweenIsInertEvenAfterItsSlotIsReused) {
    int oldCalls = 0, newCalls = 0;
    Tween old = Tweens::DelayedCall(0.1f, [&] { ++oldCalls; });
    Frames(6);
    ASSERT_EQ(oldCalls, 1);
    Tween fresh = Tweens::DelayedCall(0.1f, [&] { ++newCalls; }); // likely the freed slot

    // None of these may reach the newer tween. SetDelay(1) alone would keep it from firing within
    // the 6 frames played below, and the added callback would push oldCalls past 1.
    old.SetEase(Ease::OutBack).SetLoops(3).SetDelay(1).SetId("Old").OnComplete([&] { oldCalls += 10; });
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(true), 0);
    EXPECT_FALSE(Tweens::IsTweening("Old"));
    EXPECT_TRUE(fresh.IsActive());

    Frames(6);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, 1);
    // A handle that never referred to a tween must take the same calls without effect.
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KillAllAndClear) {
    int completed = 0, killed = 0;
    float a = 0, b = 0;
    auto make = [&](float& v) {
        // The float is captured through the reference parameter, so the tween goes on writing to
        // the caller's variable after make has returned.
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1)
            .OnComplete([&] { ++completed; })
            .OnKill([&] { ++killed; });
    };
    make(a);
    make(b);
    Frames(6);
    // After 0.1 s of the 1 s run, completing takes both values straight to their end and runs
    // OnComplete as well as OnKill.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(killed, 2);

    make(a);
    make(b);
    // Without completing, only OnKill runs, so killed goes from 2 to 4 and completed stays at 2.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(killed, 4);

    make(a);
    Frames(6);
    // Clear drops tweens without OnComplete or OnKill, which is why both counters stay put. The
    // fixture uses it between tests for the same reason.
    Tweens::Clear();
    Frames(60);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(killed, 4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenInAFreedSlotStartsBlankAndTheOldHandleStaysDead) {
    Vector3 shaken{};
    Tween punch = Tweens::Punch([&] { return shaken; }, [&](Vector3 v) { shaken = v; }, {1, 0, 0}, 0.5f, 3, 0.5f)
                      .SetDelay(0.2f)
                      .SetLoops(2, LoopType::Yoyo);
    punch.Kill();
    // Kill only marks the tween, and its slot becomes free once a pass has gone by. Without this
    // frame the next tween could not be given the same slot.
    Frames(1); // freed after the pass
    float value = 0;
    Tween plain = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.f, 0.1f).SetEase(Ease::Linear);
    // 0.1 s is 6 frames, and one is to spare. A leftover delay of 0.2 s would still hold the value
    // at 0, and a leftover second pass would keep the tween alive.
    Frames(7);
    EXPECT_FLOAT_EQ(value, 5.f) << "no punch, delay or loops carried over";
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
