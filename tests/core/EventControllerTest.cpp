/*
 * Drives EventController through whole scenes: a LoadScene callback builds the objects, TestWorld
 * steps frames, events are raised, and a shared journal is compared with the expected calls.
 * Probes write entries such as "child.awake" or "a:PING" into that journal, and Entries picks out
 * those of one kind. Journal, pool and controller registry outlive a single test, so the fixture
 * empties them first. Raw pointers carried out of the callback are usable only while their objects
 * live, so tests that look at an object after its end hold an engine::Ref. The last test covers
 * EventYieldWait alone, through a routine.
 */
#include "CoreProbes.h"

#include "core/EventList.h"
#include "core/EventYieldWait.h"
#include "core/Pool.h"
#include "core/_EmptyController.h"
#include "core/_EmptyGroup.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Kelvo;
using coretest::AddEventController;
using coretest::AddProbe;
using coretest::AddStaticContainer;
using coretest::Entries;
using coretest::Has;
using coretest::Journal;
using coretest::LoadScene;
using coretest::Probe;
using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture object per test, so world already exists when SetUp runs and
// lives until the test body is over.
class EventControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many checks compare whole lists, so entries from an earlier test would break them. A
        // leftover registration could likewise answer Controllers::Get or Pool::Get in place of
        // this scene's objects.
        Journal().clear();
        Pool::ClearAll();
        Controllers::Clear();
    }
    TestWorld world;
};

// The probes sit one, two and three levels below the event controller. The first two are
// registered and called; the third is neither located nor given updates or events.
TEST_F(EventControllerTest, RegistersAndCallsControllersTwoLevelsDownOnly) {
    Probe *child = nullptr, *grandchild = nullptr, *deep = nullptr;
    LoadScene("S", [&] {
        EventController* ec = AddEventController();
        child = AddProbe("child", &ec->transform());
        grandchild = AddProbe("grandchild", &child->transform());
        deep = AddProbe("deep", &grandchild->transform());
    });
    // Two frames also show that start is not repeated: the list of ".start" entries below must
    // hold each name once.
    world.StepFrames(2);
    EXPECT_TRUE(child->located);
    EXPECT_TRUE(grandchild->located);
    EXPECT_FALSE(deep->located);
    EXPECT_EQ(Controllers::Get<EventController>(), EventController::Instance());
    EventController::RaiseEvent("PING");
    EXPECT_EQ(Entries(".awake"), (Strings{"child.awake", "grandchild.awake"}));
    EXPECT_EQ(Entries(".start"), (Strings{"child.start", "grandchild.start"}));
    EXPECT_EQ(Entries(":PING"), (Strings{"child:PING", "grandchild:PING"}));
    EXPECT_GT(grandchild->updates, 0);
    EXPECT_EQ(deep->updates, 0);
}

// Covers two separate rules. Of several receivers on one object, only the first is called; of
// several controllers of one type on different objects, the one created later is what
// Controllers::Get returns.
TEST_F(EventControllerTest, AnObjectWithTwoReceiversContributesOnlyItsFirstAndTheLaterSameTypeControllerWins) {
    Probe *first = nullptr, *second = nullptr;
    _EmptyController *emptyA = nullptr, *emptyB = nullptr;
    LoadScene("S", [&] {
        EventController* ec = AddEventController();
        first = AddProbe("first", &ec->transform());
        second = first->sceneObject().AddComponent<Probe>();
        // The second probe bypasses AddProbe, so its tag is set by hand. Were it called, its
        // entries would carry that tag and break the exact lists below.
        second->tag = "second";
        emptyA = engine::SceneObject::Create("a", &ec->transform())->AddComponent<_EmptyController>();
        emptyB = engine::SceneObject::Create("b", &ec->transform())->AddComponent<_EmptyController>();
    });
    world.StepFrames(1);
    EventController::RaiseEvent("PING");
    EXPECT_EQ(Entries(".awake"), (Strings{"first.awake"}));
    EXPECT_EQ(Entries(":PING"), (Strings{"first:PING"}));
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(Controllers::Get<_EmptyController>(), emptyB);
    (void)emptyA;
}

// The lists are built once: "late" is inactive at that time and stays out even after it is
// switched on. "flicker" is in the lists, so it is only skipped while off and gets calls again
// once it is back on.
TEST_F(EventControllerTest, InactiveWhenListsAreBuiltMeansNeverInactiveAtCallTimeMeansSkippedThatCall) {
    Probe *late = nullptr, *flicker = nullptr;
    LoadScene("S", [&] {
        EventController* ec = AddEventController();
        late = AddProbe("late", &ec->transform(), false);
        flicker = AddProbe("flicker", &ec->transform());
    });
    world.StepFrames(1);
    late->sceneObject().SetActive(true);
    flicker->sceneObject().SetActive(false);
    // Cleared after both switches, so an entry found later can only come from the two frames or
    // the WHILE_OFF event.
    Journal().clear();
    world.StepFrames(2);
    EventController::RaiseEvent("WHILE_OFF");
    // The streamed front() is evaluated only when the expectation fails, that is, when the journal
    // has an entry to show.
    EXPECT_TRUE(Journal().empty()) << Journal().front();

    flicker->sceneObject().SetActive(true);
    world.StepFrames(1);
    EventController::RaiseEvent("BACK");
    EXPECT_EQ(Entries(".update"), (Strings{"flicker.update"}));
    EXPECT_EQ(Entries(":BACK"), (Strings{"flicker:BACK"}));
    EXPECT_FALSE(late->located);
    EXPECT_EQ(late->updates, 0);
}

TEST_F(EventControllerTest, StaticContainerControllersComeFirstForEveryKindOfCall) {
    LoadScene("S", [&] {
        // The event controller is authored before the container, so scene order would put it first.
        EventController* ec = AddEventController();
        AddProbe("scene", &ec->transform());
        engine::Transform* statics = AddStaticContainer();
        AddProbe("static", statics);
    });
    world.StepFrames(3);
    // Pause and quit are requested from the application, unlike PING, which is raised directly; a
    // frame is stepped after each request before the journal is read.
    world.app().NotifyPause(true);
    world.StepFrames(1);
    EventController::RaiseEvent("PING");
    world.app().RequestQuit();
    world.StepFrames(1);
    // Each string serves both as filter for Entries and as ending of the expected entry: "static"
    // plus ".awake" gives "static.awake".
    for (const char* kind : {".awake", ".start", ".update", ".fixed", ".late", ".pause", ":PING", ".quit"}) {
        SCOPED_TRACE(kind);
        Strings got = Entries(kind);
        // Guards the two index accesses below. Kinds that repeat per frame may hold more entries,
        // and only the first pair is compared.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], std::string("static") + kind);
        EXPECT_EQ(got[1], std::string("scene") + kind);
    }
}

// With a time scale of 0.5, a frame of 0.1 s reaches the probe as 0.05, while the fixed step
// arrives as fixedDeltaTime, without the scale applied.
TEST_F(EventControllerTest, ForwardsTheFrameStepAndTheFixedStep) {
    Probe* p = nullptr;
    LoadScene("S", [&] { p = AddProbe("p", &AddEventController()->transform()); });
    engine::Time::timeScale = 0.5f;
    world.StepOnce(0.1f);
    EXPECT_FLOAT_EQ(p->lastUpdateStep, 0.05f);
    EXPECT_FLOAT_EQ(p->lastFixedStep, engine::Time::fixedDeltaTime);
    // timeScale is static, so it is set back here. The checks above use EXPECT, which does not
    // leave the function, so this line is reached even when they fail.
    engine::Time::timeScale = 1;
}

// Delivery is nested, not queued: while OUTER is at "a", INNER runs through a, b and c, and only
// then does OUTER go on to b and c.
TEST_F(EventControllerTest, AnEventRaisedByAListenerIsDeliveredCompletelyBeforeTheOuterGoesOn) {
    Probe *a = nullptr, *b = nullptr, *c = nullptr;
    std::string seenByB;
    LoadScene("S", [&] {
        EventController* ec = AddEventController();
        a = AddProbe("a", &ec->transform());
        b = AddProbe("b", &ec->transform());
        c = AddProbe("c", &ec->transform());
    });
    world.StepFrames(1);
    a->onEvent = [](std::string_view e, EventParam& param) {
        // "a" hears INNER too. Without this early return it would raise INNER again from inside
        // INNER and never come to an end.
        if (e != "OUTER") return;
        param.p0 = "changed by a"; // a's own copy
        EventController::RaiseEvent("INNER");
    };
    b->onEvent = [&](std::string_view e, EventParam& param) {
        if (e == "OUTER") seenByB = param.p0.AsString();
    };
    Journal().clear();
    // The second argument arrives as p0. "a" overwrites it, yet "b" must still read "original",
    // since the change stays in the copy given to "a".
    EventController::RaiseEvent("OUTER", EventParam(nullptr, "original"));
    EXPECT_EQ(Journal(), (Strings{"a:OUTER", "a:INNER", "b:INNER", "c:INNER", "b:OUTER", "c:OUTER"}));
    EXPECT_EQ(seenByB, "original");
}

// With a gate in the scene, the controller registers its receivers, asks the gate once, switches
// its own object off and waits. Calling the gate's pending callback is the answer that ends the
// hold.
TEST_F(EventControllerTest, ConsentHoldDelaysAwakeStartAndUpdatesUntilTheGateAnswers) {
    coretest::FakeConsentGate* gate = nullptr;
    EventController* ec = nullptr;
    Probe* p = nullptr;
    LoadScene("S", [&] {
        gate = engine::SceneObject::Create("Consent")->AddComponent<coretest::FakeConsentGate>();
        ec = AddEventController();
        p = AddProbe("p", &ec->transform());
    });
    world.StepFrames(3);
    // An event raised during the hold is lost, not stored: after the answer the journal holds
    // p.awake and nothing else.
    EventController::RaiseEvent("DROPPED");
    EXPECT_EQ(gate->asked, 1);
    EXPECT_TRUE(p->located) << "controllers register before the hold";
    EXPECT_TRUE(ec->IsWaitingForConsent());
    EXPECT_FALSE(ec->sceneObject().activeSelf());
    EXPECT_TRUE(Journal().empty());

    // ASSERT ends the test here if no callback was stored, because the next line calls it.
    ASSERT_TRUE(gate->pending);
    gate->pending();
    EXPECT_TRUE(ec->sceneObject().activeSelf());
    // Awake runs inside the answer itself, before any frame is stepped; start and the first update
    // follow in the next frame.
    EXPECT_EQ(Journal(), (Strings{"p.awake"}));
    world.StepFrames(1);
    EXPECT_EQ(Entries(".start"), (Strings{"p.start"}));
    EXPECT_EQ(Entries(".update"), (Strings{"p.update"}));
    gate->pending(); // a gate answering twice changes nothing
    EXPECT_EQ(Entries(".awake").size(), 1u);
}

TEST_F(EventControllerTest, ANewerScenesControllerReplacesThePersistentOne) {
    Probe *old = nullptr, *fresh = nullptr;
    LoadScene("First", [&] {
        EventController* ec = AddEventController("EC1", true);
        old = AddProbe("old", &ec->transform());
    });
    world.StepFrames(1);
    // The Refs are taken while the old objects live. They turn false on destruction, which the raw
    // pointers could not show.
    engine::Ref<EventController> first(EventController::Instance());
    ASSERT_TRUE(first);
    engine::Ref<Probe> oldRef(old);

    LoadScene("Second", [&] {
        EventController* ec = AddEventController("EC2");
        fresh = AddProbe("fresh", &ec->transform());
    });
    // Instance has already changed when LoadScene returns, before a frame is stepped. The old
    // object is checked for destruction only after the next frame.
    EXPECT_NE(EventController::Instance(), first.Get());
    world.StepFrames(1);
    EXPECT_FALSE(first) << "the persistent controller's object is destroyed";
    EXPECT_FALSE(oldRef);
    Journal().clear();
    EventController::RaiseEvent("PING");
    EXPECT_EQ(Journal(), (Strings{"fresh:PING"}));
    EXPECT_TRUE(fresh->located);
    EXPECT_GT(fresh->updates, 0);
}

TEST_F(EventControllerTest, MoreThanOneNewControllerIsAConfigurationErrorAndNothingIsBuilt) {
    // Created before the scene is loaded, so that the error logged about the two controllers is
    // captured. It must appear once, not once per controller.
    coretest::LogCapture log;
    LoadScene("S", [&] {
        AddProbe("a", &AddEventController("EC1")->transform());
        AddProbe("b", &AddEventController("EC2")->transform());
    });
    world.StepFrames(2);
    EventController::RaiseEvent("PING");
    EXPECT_EQ(log.Count(engine::LogType::Error, std::string(EventController::ERROR_MORE_THAN_ONE)), 1);
    EXPECT_EQ(EventController::Instance(), nullptr);
    EXPECT_TRUE(Journal().empty());

    // The failed check does not stop the next scene from getting its controller.
    LoadScene("Next", [&] { AddProbe("c", &AddEventController()->transform()); });
    world.StepFrames(1);
    EXPECT_TRUE(Has("c.awake"));
}

// Controller and static container both end up in the persistent scene by the time LoadScene
// returns, as no frame is stepped here. Their leaving the scene's roots must not make the engine
// pass over "loose", which was created after them.
TEST_F(EventControllerTest, APersistentControllerAtTheSceneRootLetsTheOtherRootsWake) {
    Probe* loose = nullptr;
    LoadScene("S", [&] {
        AddProbe("p", &AddEventController("EC", true)->transform());
        AddStaticContainer();
        loose = AddProbe("loose", nullptr); // not under the controller: only the engine wakes it
    });
    EXPECT_TRUE(loose->HasAwoken());
    EXPECT_EQ(EventController::Instance()->sceneObject().scene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(EventController::StaticObjects()->sceneObject().scene(), &engine::SceneManager::PersistentScene());
}

TEST_F(EventControllerTest, ALaterStaticContainerIsDestroyedAndTheFirstStaysInUse) {
    Probe *kept = nullptr, *dup = nullptr;
    LoadScene("First", [&] {
        AddEventController();
        kept = AddProbe("kept", AddStaticContainer("Statics1"));
    });
    world.StepFrames(1);
    StaticObjectsContainer* first = EventController::StaticObjects();
    LoadScene("Second", [&] {
        AddEventController();
        dup = AddProbe("dup", AddStaticContainer("Statics2"));
    });
    // Taken before the frame that removes the duplicate container; afterwards "dup" would point to
    // a destroyed object.
    engine::Ref<Probe> dupRef(dup);
    world.StepFrames(1);
    EXPECT_EQ(EventController::StaticObjects(), first);
    EXPECT_FALSE(dupRef);
    Journal().clear();
    EventController::RaiseEvent("PING");
    // The second scene's controller has no probes below it, so this entry can come only through
    // the container kept from the first scene.
    EXPECT_EQ(Journal(), (Strings{"kept:PING"}));
}

TEST_F(EventControllerTest, AReceiverDestroyedAfterTheListsWereBuiltIsNoLongerCalled) {
    Probe *gone = nullptr, *stays = nullptr;
    LoadScene("S", [&] {
        EventController* ec = AddEventController();
        gone = AddProbe("gone", &ec->transform());
        stays = AddProbe("stays", &ec->transform());
    });
    world.StepFrames(1);
    engine::SceneObject::Destroy(&gone->sceneObject());
    world.StepFrames(1);
    // The frame after Destroy lets the removal finish. Clearing afterwards keeps that frame's
    // entries out of the lists checked below.
    Journal().clear();
    world.StepFrames(1);
    EventController::RaiseEvent("PING");
    EXPECT_EQ(Entries(".update"), (Strings{"stays.update"}));
    EXPECT_EQ(Entries(".late"), (Strings{"stays.late"}));
    EXPECT_EQ(Entries(":PING"), (Strings{"stays:PING"}));
}

TEST_F(EventControllerTest, RaiseEventDelayWaitsScaledTimeAndDiesWithItsController) {
    LoadScene("S", [&] { AddProbe("p", &AddEventController()->transform()); });
    world.StepFrames(1);
    engine::Time::timeScale = 0.5f;
    EventController::RaiseEventDelay(0.5f, "LATER", EventParam(nullptr, 7));
    // At half speed, 0.9 s counts as 0.45 s, short of the 0.5 s delay; the further 0.2 s brings it
    // to 0.55 s and the event is due.
    world.Step(0.9);
    EXPECT_FALSE(Has("p:LATER"));
    world.Step(0.2);
    EXPECT_TRUE(Has("p:LATER"));
    engine::Time::timeScale = 1;

    Journal().clear();
    EventController::RaiseEventDelay(0.1f, "NEVER");
    // Destroyed before the 0.1 s have passed. The 0.5 s stepped next would be ample for the event,
    // so its absence shows that the wait ended with the controller.
    engine::SceneObject::Destroy(&EventController::Instance()->sceneObject());
    world.Step(0.5);
    EXPECT_FALSE(Has("p:NEVER"));
    EventController::RaiseEventDelay(0.1f, "NO_INSTANCE"); // dropped without a message or a crash
}

TEST_F(EventControllerTest, LocateGroupRegistersActiveGroupsOfAllLoadedScenesReplacingEarlierOnes) {
    _EmptyGroup *first = nullptr, *later = nullptr, *hidden = nullptr;
    LoadScene("Main", [&] {
        AddEventController();
        first = engine::SceneObject::Create("Group")->AddComponent<_EmptyGroup>();
    });
    EXPECT_EQ(Pool::Get<_EmptyGroup>(), first);
    engine::SceneManager::Register("Extra", [&](engine::Scene&) {
        later = engine::SceneObject::Create("Group2")->AddComponent<_EmptyGroup>();
        // Created last and inactive. If LocateGroup took inactive groups as well, this one could
        // replace "later" in the pool.
        hidden = engine::SceneObject::Create("Hidden", nullptr, false)->AddComponent<_EmptyGroup>();
    });
    // "first" is registered by the scene load alone. The additive load needs this second
    // LocateGroup call, made once "Extra" is there, for its group to take over.
    engine::SceneManager::LoadSceneAdditiveAsync("Extra", [](engine::Scene&) { EventController::LocateGroup(); });
    world.StepFrames(1);
    EXPECT_EQ(Pool::Get<_EmptyGroup>(), later);
    (void)hidden;
}

TEST_F(EventControllerTest, InitializationSetsTheFrameRateAndTheEditorShowsInformation) {
    // The starting values differ from the expected ones, so the checks cannot pass on what was set
    // before.
    engine::Application::targetFrameRate = -1;
    engine::Log::SetFilter(engine::LogType::Warning);
    engine::Application::isEditor = true;
    LoadScene("S", [&] { AddEventController(); });
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(engine::Log::Filter(), engine::LogType::Log);
    engine::Application::isEditor = false;
}

namespace {
// Parks a routine on an EventYieldWait. The shared pointer lets the test clear the flag on the
// same object the routine waits for, and resumedAt stays -1 until the routine has gone on.
struct Waiter : engine::Behaviour {
    std::shared_ptr<EventYieldWait> wait = std::make_shared<EventYieldWait>();
    int64_t resumedAt = -1;
    engine::Routine Run() {
        co_await engine::Wait::Custom(wait);
        resumedAt = engine::Time::frameCount;
    }
};
} // namespace

TEST(EventYieldWait, ResumesInTheFirstFrameAfterTheFlagIsCleared) {
    TestWorld world;
    auto* w = engine::SceneObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    world.StepFrames(5);
    EXPECT_EQ(w->resumedAt, -1);
    w->wait->isKeepWaiting = false;
    // Read after the flag is cleared but before the next step, so resuming in the very next frame
    // means exactly one more.
    int64_t cleared = engine::Time::frameCount;
    world.StepFrames(1);
    EXPECT_EQ(w->resumedAt, cleared + 1);
}
