/*
 * Checks how sequences run their children: where each one is placed, in which order callbacks
 * fire, and what is left after a kill, a completion or a loop. The tests build a sequence, step
 * the manager by hand in frames of 1/60 s and compare a log or a set of frame numbers with what
 * the timeline predicts. Callbacks write to locals of the test by reference, and many also record
 * a position, which shows that movement and callbacks advance together. The manager is shared
 * state, so tests that run several cases clear it before each one.
 */
#include "TweenFixture.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {
// An empty log gives an empty text, and there is no space at either end, so a whole run can be
// compared with one literal.
std::string Join(const std::vector<std::string>& log) {
    std::ostringstream out;
    for (size_t i = 0; i < log.size(); ++i) out << (i ? " " : "") << log[i];
    return out.str();
}

/// "tag@value", the value rounded to a whole number.
std::string At(const char* tag, float value) { return std::string(tag) + "@" + std::to_string(std::lround(value)); }

/// A float tween with nothing to animate, for timing.
Tween Blank(float seconds) { return Tweens::Fill([](float) {}, 0, 1, seconds); }
} // namespace

// The sequence [move 0->10 over 1 s, callback A, 0.5 s, callback B] killed at
// several times, abandoned or completed.
TEST_F(TweenTest, KillAbandonsOrCompletesASequenceAtEveryStage) {
    struct Case {
        const char* name;
        int frames; // played before the kill
        bool complete;
        float x;         // where the mover is left
        const char* log; // everything that ran, in order
        // What Kill returns: the number of tweens it found alive. A finished sequence is no longer
        // counted, hence the zeros in the last two rows.
        int killed;
    };
    // A is due at 1 s (frame 60) and B at 1.5 s (frame 90), so 72 frames, or 1.2 s, lands between
    // them and 120 frames is past the end. Completing runs only what has not run yet, in timeline
    // order, and then OnComplete before OnKill. Abandoning runs OnKill alone.
    const Case cases[] = {
        {"before the first frame, abandon", 0, false, 0, "kill", 1},
        {"before the first frame, complete", 0, true, 10, "A@10 B complete kill", 1},
        {"halfway through the move, abandon", 30, false, 5, "kill", 1},
        {"halfway through the move, complete", 30, true, 10, "A@10 B complete kill", 1},
        {"between A and B, abandon", 72, false, 10, "A@10 kill", 1},
        {"between A and B, complete", 72, true, 10, "A@10 B complete kill", 1},
        {"after it finished, abandon", 120, false, 10, "A@10 B complete kill", 0},
        {"after it finished, complete", 120, true, 10, "A@10 B complete kill", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture and one id, so nothing from the row before may be left to
        // answer to it.
        Tweens::Clear();
        SceneObject* mover = Make("Mover");
        std::vector<std::string> log;
        Sequence seq = Tweens::CreateSequence().SetId("BallMove_12");
        seq.Append(Tweens::Move(mover->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear));
        // Logs where the mover is when A runs. It must read 10 even when the sequence is completed
        // before its first frame, which shows that the move is finished before the callback after
        // it.
        seq.AppendCallback([&] { log.push_back(At("A", mover->transform().position().x)); });
        seq.AppendInterval(0.5f);
        seq.AppendCallback([&] { log.push_back("B"); });
        seq.OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });

        Frames(c.frames);
        EXPECT_EQ(Tweens::Kill("BallMove_12", c.complete), c.killed);
        EXPECT_NEAR(mover->transform().position().x, c.x, 1e-3);
        EXPECT_EQ(Join(log), c.log);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(Tweens::IsTweening("BallMove_12"));

        Frames(120); // nothing more, ever
        EXPECT_NEAR(mover->transform().position().x, c.x, 1e-3);
        EXPECT_EQ(Join(log), c.log);
    }
}

TEST_F(TweenTest, ACallbackMayKillItsOwnSequence) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "abandon");
        Tweens::Clear();
        SceneObject* mover = Make("Mover");
        std::vector<std::string> log;
        Sequence seq = Tweens::CreateSequence().SetId("Self");
        seq.AppendCallback([&] {
            log.push_back("A");
            // The kill arrives while the sequence is still running this callback. Abandoning must
            // stop before the move takes its first step, and completing must carry on with the
            // move, B and OnComplete without running A again.
            Tweens::Kill("Self", complete);
        });
        seq.Append(Tweens::MoveLocal(mover->transform(), {10, 0, 0}, 0.5f));
        seq.AppendCallback([&] { log.push_back("B"); });
        seq.OnComplete([&] {
            log.push_back("complete");
            // A replacement under the same id, as a board does: it must survive the Kill that is under way.
            Tweens::DelayedCall(1, [] {}).SetId("Self");
        });

        // The sequence reaches A in frame 1, and the replacement made there first steps in frame
        // 2. After 60 frames it has had 59 steps, or 0.983 s of its 1 s, so it is still waiting
        // when the id is looked up.
        Frames(60);
        EXPECT_EQ(Join(log), complete ? "A B complete" : "A");
        EXPECT_EQ(mover->transform().localPosition.x, complete ? 10.f : 0.f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(Tweens::IsTweening("Self"), complete);
    }
}

TEST_F(TweenTest, SequencePlacementsStartEachChildWhereTheySay) {
    int frame = 0;
    std::map<std::string, int> at;
    // The name is copied into the callback, while the map and the frame counter are referenced, so
    // each mark records the frame in which it runs.
    auto mark = [&](std::string name) { return [&at, &frame, name] { at[name] = frame; }; };

    Sequence inner = Tweens::CreateSequence();
    inner.Append(Blank(0.25f).OnStart(mark("inner move"))).AppendCallback(mark("inner end"));
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Blank(0.5f).OnStart(mark("a")));  // 0
    // Join starts with the child appended last and, being shorter, does not move the end of the
    // sequence. The interval after it therefore still counts from 0.5.
    seq.Join(Blank(0.2f).OnStart(mark("b")));    // with a
    seq.AppendInterval(0.25f);                   // to 0.75
    seq.Append(inner);                           // 0.75 .. 1.0
    seq.Insert(0.1f, Blank(0.1f).OnStart(mark("d")));
    seq.InsertCallback(0.1f, mark("f"));
    seq.Prepend(Blank(0.5f).OnStart(mark("e"))); // everything moves 0.5 later
    seq.OnComplete(mark("done"));
    // 0.5 prepended + 0.5 for a + 0.25 of waiting + 0.25 for the inner sequence. The joined and
    // inserted children lie inside that span.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

    // The loop variable is the counter the marks read, so it has to be raised before the frame is
    // played.
    for (frame = 1; frame <= 120; ++frame) Frames(1);
    // A start time times 60 gives the frame: a at 0.5 s is 30, d and f at 0.1 + 0.5 = 0.6 s are
    // 36, the inner move at 1.25 s is 75 and its end at 1.5 s is 90. A start at 0 is seen in frame
    // 1, the first one played.
    const std::map<std::string, int> expected{{"e", 1},  {"a", 30}, {"b", 30}, {"d", 36}, {"f", 36},
                                              {"inner move", 75}, {"inner end", 90}, {"done", 90}};
    EXPECT_EQ(at, expected);
}

TEST_F(TweenTest, AFrameOfTwoSecondsRunsEverySkippedCallbackOnceAndInOrder) {
    SceneObject* mover = Make("Mover");
    std::vector<std::string> log;
    Sequence seq = Tweens::CreateSequence();
    seq.InsertCallback(0.1f, [&] { log.push_back("A"); });
    seq.Append(Tweens::Move(mover->transform(), {5, 0, 0}, 0.5f).SetEase(Ease::Linear)); // 0.1 .. 0.6
    // Halfway through the move x is 2.5, which At would round to 3. Ten times that gives a plain
    // 25 and shows that the move was brought to 0.35 s before the callback, not straight to its
    // end.
    seq.InsertCallback(0.35f, [&] { log.push_back(At("M", mover->transform().position().x * 10)); });
    seq.AppendCallback([&] { log.push_back(At("B", mover->transform().position().x)); });
    seq.AppendInterval(0.5f);
    seq.AppendCallback([&] { log.push_back("C"); });
    Tweens::DelayedCall(1, [&] { log.push_back("D"); });
    Sequence loop = Tweens::CreateSequence().AppendInterval(0.5f).AppendCallback([&] { log.push_back("L"); });
    // Endless, so it is the one tween still alive after the big step: 2 s hold four passes of 0.5
    // s and so four L entries.
    loop.SetLoops(-1);

    Tweens::Update(2, 2);
    // Time order holds within one sequence but not between tweens. C is due at 1.1 s and D at 1 s,
    // yet C comes first because the whole sequence is brought up to date before the delayed call
    // gets its turn.
    EXPECT_EQ(Join(log), "A M@25 B@5 C D L L L L");
    Frames(1);
    EXPECT_EQ(Join(log), "A M@25 B@5 C D L L L L");
}

TEST_F(TweenTest, ZeroLengthStepsChainInsideOneFrameEvenAtTimeScaleZero) {
    SceneObject* o = Make();
    std::vector<std::string> log;
    auto note = [&](const char* tag) {
        // The tag and the object pointer are copied, because the callback runs after note has
        // returned.
        return [&log, o, tag] { log.push_back(At(tag, o->transform().localPosition.x)); };
    };
    Sequence seq = Tweens::CreateSequence();
    seq.AppendCallback(note("A"));
    seq.Append(Tweens::MoveLocal(o->transform(), {5, 0, 0}, 0));
    seq.AppendCallback(note("B"));
    seq.Append(Tweens::MoveLocal(o->transform(), {7, 0, 0}, 0));
    seq.AppendCallback(note("C"));
    // The scaled clock gets a step of 0, so the chain cannot depend on time passing. Each
    // zero-length move must have written its end before the next callback reads it.
    Frames(1, 0.f);
    EXPECT_EQ(Join(log), "A@0 B@5 C@7");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRestartFromTheStartOrReturnWithoutCallbacks) {
    SceneObject* r = Make("Restart");
    SceneObject* y = Make("Yoyo");
    int restartCalls = 0, yoyoCalls = 0;
    Sequence restart = Tweens::CreateSequence();
    restart.Append(Tweens::MoveLocal(r->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    restart.AppendCallback([&] { ++restartCalls; }).SetLoops(3);
    Sequence yoyo = Tweens::CreateSequence();
    yoyo.Append(Tweens::MoveLocal(y->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // Two passes here mean out and back, ending at 1 s. The way back passes the callback's time
    // again but does not run it.
    yoyo.AppendCallback([&] { ++yoyoCalls; }).SetLoops(2, LoopType::Yoyo);

    Frames(33); // 0.55 s
    // 0.05 s into a pass of 0.5 s is a tenth of the way: 0.1 going out and 1 - 0.1 = 0.9 coming
    // back.
    EXPECT_NEAR(r->transform().localPosition.x, 0.1f, 1e-3); // back at the start, a little into pass two
    EXPECT_NEAR(y->transform().localPosition.x, 0.9f, 1e-3); // on its way back
    EXPECT_EQ(restartCalls, 1);
    EXPECT_EQ(yoyoCalls, 1);

    Frames(57); // 1.5 s
    EXPECT_EQ(r->transform().localPosition.x, 1);
    EXPECT_EQ(y->transform().localPosition.x, 0);
    EXPECT_EQ(restartCalls, 3);
    EXPECT_EQ(yoyoCalls, 1);
    EXPECT_FALSE(restart.IsActive());
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, NestedSequencesKeepTheirOwnLoopsAndCompleteInOrder) {
    SceneObject* a = Make("A");
    SceneObject* b = Make("B");
    std::vector<std::string> log;
    Sequence tick = Tweens::CreateSequence().AppendInterval(0.25f).AppendCallback([&] { log.push_back("tick"); });
    // Set before tick is appended, so its place in the outer sequence spans both passes, 2 * 0.25
    // = 0.5 s. With 0.5 s for first and 1 s for second, that makes the 2 s checked below.
    tick.SetLoops(2);
    Sequence first = Tweens::CreateSequence();
    first.Append(Tweens::MoveLocal(a->transform(), {1, 0, 0}, 0.5f)).AppendCallback([&] { log.push_back("first"); });
    Sequence second = Tweens::CreateSequence();
    second.AppendCallback([&] { log.push_back("second"); }).Append(Tweens::MoveLocal(b->transform(), {2, 0, 0}, 1));
    Sequence outer = Tweens::CreateSequence();
    outer.Append(tick).Append(first).AppendCallback([&] { log.push_back("outer"); }).Append(second);
    outer.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(outer.Duration(), 2.f);

    Frames(45); // 0.75 s: both ticks, a quarter into the first move
    EXPECT_EQ(Join(log), "tick tick");
    // Completing must finish the half-done child, then run the untouched ones in order, without
    // repeating the ticks already played.
    outer.Complete();
    EXPECT_EQ(Join(log), "tick tick first outer second done");
    EXPECT_EQ(a->transform().localPosition.x, 1);
    EXPECT_EQ(b->transform().localPosition.x, 2);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringThePass) {
    SceneObject* o = Make();
    int laterSteps = 0;
    Tween started;
    // Made first, so it has its turn before the two tweens below and can remove both through their
    // shared id.
    Tweens::DelayedCall(0, [&] {
        Tweens::Kill("Later");
        started = Tweens::MoveLocal(o->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    });
    Tweens::DelayedCall(1, [] {}).SetId("Later").OnUpdate([&] { ++laterSteps; });
    Blank(1).SetId("Later").OnUpdate([&] { ++laterSteps; });

    Frames(1);
    EXPECT_EQ(laterSteps, 0); // killed before their turn came
    EXPECT_TRUE(started.IsActive());
    EXPECT_EQ(o->transform().localPosition.x, 0); // a tween made in the pass first steps in the next one
    Frames(1);
    // Its first step covers 1/60 s of a 0.5 s move, which is 1/30 of the distance.
    EXPECT_NEAR(o->transform().localPosition.x, 1 / 30.f, 1e-5);
}

TEST_F(TweenTest, RefusedAdditionsLeaveEverythingAsItWas) {
    std::vector<std::string> log;
    Sequence running = Tweens::CreateSequence().AppendInterval(0.5f).AppendCallback([&] { log.push_back("kept"); });
    Tween loose = Tweens::DelayedCall(0.25f, [&] { log.push_back("loose"); });
    // One frame sets both playing, and that is what makes the additions below refusable.
    Frames(1);

    running.AppendCallback([&] { log.push_back("late"); }); // the sequence has started
    Sequence other = Tweens::CreateSequence();
    other.Append(loose);  // already playing on its own
    other.Append(other);  // itself
    other.Append(running);
    Frames(60);
    // Each entry appears once: loose fired at its own 0.25 s and kept at 0.5 s, while the late
    // callback never ran. A refused tween goes on playing by itself instead of being lost.
    EXPECT_EQ(Join(log), "loose kept");
}
