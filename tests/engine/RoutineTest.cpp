/*
 * Tests coroutines that belong to a behaviour, and the dispatcher that brings work to the main
 * thread. A routine runs at once up to its first wait and is then resumed by stepped frames when
 * its time, predicate or inner routine is done. Stopping it, or deactivating or destroying its
 * host, ends it for good. Dispatcher actions run in place, or wait in a queue until a frame or an
 * explicit Drain.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;

namespace {
struct Host : Behaviour {};

struct Flag : CustomWait {
    bool keep = true;
    bool KeepWaiting() const override { return keep; }
};

// Counts before it waits, so the number is one more than the waits completed. The loop has no
// exit; it ends when the routine is stopped.
Routine Count(int* n, float wait) {
    for (;;) {
        ++*n;
        co_await Wait::Seconds(wait);
    }
}

Routine Inner(std::vector<int>* log) {
    log->push_back(1);
    co_await Wait::NextFrame();
    log->push_back(2);
}

Routine Outer(std::vector<int>* log) {
    log->push_back(0);
    co_await Inner(log);
    log->push_back(3);
}
} // namespace

TEST(Routines, ScaledAndRealtimeWaits) {
    TestWorld world;
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    bool scaled = false, real = false;
    // The state comes in as a parameter, not a capture. Parameters are copied into the coroutine
    // frame, while the lambda object dies at the end of this statement and its captures would
    // dangle at the first resume.
    h->StartRoutine([](bool* s) -> Routine { co_await Wait::Seconds(0.5f); *s = true; }(&scaled));
    h->StartRoutine([](bool* r) -> Routine { co_await Wait::SecondsRealtime(0.5f); *r = true; }(&real));
    // Changed after both routines began waiting, so the scale must act on waits already under way.
    Time::timeScale = 0.5f;
    world.Step(0.55);
    EXPECT_FALSE(scaled) << "only 0.275 scaled seconds passed";
    EXPECT_TRUE(real);
    // Scaled time reaches 1.05 * 0.5 = 0.525 s, just past the wait of 0.5 s.
    world.Step(0.5);
    EXPECT_TRUE(scaled);
}

TEST(Routines, StopWithHostDestroyOrDeactivateAndByHandle) {
    TestWorld world;
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineId ra = h->StartRoutine(Count(&a, 0.1f));
    h->StartRoutine(Count(&b, 0.1f));
    EXPECT_EQ(a, 1) << "runs to its first wait at once";
    // Counts at 0, 0.1 and 0.2 s, which makes 3.
    world.Step(0.25);
    EXPECT_EQ(a, 3);
    h->StopRoutine(ra);
    world.Step(0.25);
    EXPECT_EQ(a, 3);
    int bBefore = b;
    h->sceneObject().SetActive(false);
    // Reactivated at once, so the routine would go on counting if deactivation had merely paused
    // it.
    h->sceneObject().SetActive(true);
    world.Step(0.25);
    EXPECT_EQ(b, bBefore) << "deactivation ends the host's routines";

    int c = 0;
    h->StartRoutine(Count(&c, 0.1f));
    SceneObject::Destroy(&h->sceneObject());
    world.Step(0.5);
    EXPECT_EQ(c, 1);
    // Checks that the ended routines were also removed from the scheduler, not just left
    // unresumed.
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST(Routines, PredicateCustomAndChildWaits) {
    TestWorld world;
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    bool go = false, resumed = false;
    h->StartRoutine([](bool* g, bool* r) -> Routine {
        co_await Wait::Until([g] { return *g; });
        *r = true;
    }(&go, &resumed));
    world.StepFrames(3);
    EXPECT_FALSE(resumed);
    go = true;
    world.StepFrames(1);
    EXPECT_TRUE(resumed);

    auto flag = std::make_shared<Flag>();
    bool custom = false;
    h->StartRoutine([](std::shared_ptr<Flag> f, bool* c) -> Routine {
        co_await Wait::Custom(f);
        *c = true;
    }(flag, &custom));
    world.StepFrames(2);
    EXPECT_FALSE(custom);
    flag->keep = false;
    world.StepFrames(1);
    EXPECT_TRUE(custom);

    std::vector<int> log;
    h->StartRoutine(Outer(&log));
    // Awaiting the inner routine starts it within the same call, so 1 is logged before any frame.
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    world.StepFrames(1);
    // The outer routine goes on in the very frame in which the inner one ends, so nesting costs no
    // extra frame.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Routines, ARoutineMayDeactivateItsOwnHost) {
    TestWorld world;
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    int after = 0;
    h->StartRoutine([](Host* host, int* n) -> Routine {
        co_await Wait::NextFrame();
        // Stops the routine from inside its own body. Its frame must survive until the next wait,
        // because the code below still reads the parameters stored in it.
        host->sceneObject().SetActive(false);
        ++*n; // the body goes on to its next wait; nothing after that runs
        co_await Wait::NextFrame();
        ++*n;
    }(h, &after));
    world.StepFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST(Dispatcher, RunsAtOnceOnTheMainThreadAndQueuesFromOthers) {
    TestWorld world;
    int ran = 0;
    Dispatcher::Enqueue([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    std::thread worker([&] { Dispatcher::Enqueue([&] { ran += 10; }); });
    // Joining first makes sure the action is queued before ran is read, and that the two threads
    // don't touch ran together.
    worker.join();
    EXPECT_EQ(ran, 1) << "queued, not run on the worker";
    world.StepFrames(1);
    EXPECT_EQ(ran, 11);
}

TEST(Dispatcher, AnActionThatDrainsAgainLeavesTheBatchWhole) {
    TestWorld world;
    std::vector<int> ran;
    // Post queues even on the main thread, unlike Enqueue, which runs the action in place there.
    // The inner Drain runs in the middle of the outer batch and must neither repeat nor lose
    // action 2, which gives the order 1, 3, 2.
    Dispatcher::Post([&] {
        ran.push_back(1);
        Dispatcher::Post([&] { ran.push_back(3); });
        Dispatcher::Drain(); // runs only what was queued since: 3
    });
    Dispatcher::Post([&] { ran.push_back(2); });
    Dispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(Dispatcher::Pending(), 0u);
}
