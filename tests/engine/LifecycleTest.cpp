#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> g_Calls;

struct Probe : Behaviour {
    std::string tag;
    int updates = 0;
    void Awake() override { g_Calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_Calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_Calls.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_Calls.push_back(tag + ".Quit"); }
};

Probe* MakeProbe(const std::string& tag, Transform* parent = nullptr, bool active = true) {
    auto* o = SceneObject::Create(tag, parent, active);
    auto* p = o->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

struct Holder : Behaviour {
    Ref<Probe> inner;
    Ref<SceneObject> outside;
};

/// While it is being copied, a worker thread takes its own copy of a handle, as an
/// SDK callback copying a captured handle would.
std::optional<Ref<Probe>> g_WorkerCopy;
struct CopiedBesideAWorker : Behaviour {
    Ref<Probe> inner;
    CopiedBesideAWorker() = default;
    CopiedBesideAWorker(const CopiedBesideAWorker& o) : Behaviour(o), inner(o.inner) {
        std::thread([&o] { g_WorkerCopy.emplace(o.inner); }).join();
    }
};
} // namespace

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    TestWorld world;
};

TEST_F(Lifecycle, SceneObjectsWakeInHierarchyOrderAfterTheBuilderRan) {
    SceneManager::Register("S", [](Scene&) {
        Probe* a = MakeProbe("a");
        MakeProbe("b", &a->transform());
        // Awake must not run while the builder is still filling fields.
        EXPECT_TRUE(g_Calls.empty());
    });
    SceneManager::LoadScene("S");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    world.StepFrames(1);
    EXPECT_EQ(g_Calls.back(), "b.Start");
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAndInactiveObjectsAreSkipped) {
    Probe* on = MakeProbe("on");
    Probe* off = MakeProbe("off", nullptr, false);
    EXPECT_TRUE(on->HasAwoken());
    EXPECT_FALSE(off->HasAwoken());
    world.StepFrames(3);
    EXPECT_TRUE(on->HasStarted());
    EXPECT_EQ(on->updates, 3);
    EXPECT_EQ(off->updates, 0);
    off->sceneObject().SetActive(true);
    EXPECT_TRUE(off->HasAwoken());
    world.StepFrames(1);
    EXPECT_EQ(off->updates, 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", &parent->transform());
    world.StepFrames(1);
    g_Calls.clear();
    parent->sceneObject().SetActive(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_TRUE(child->sceneObject().activeSelf());
    EXPECT_FALSE(child->sceneObject().activeInHierarchy());
    int before = child->updates;
    world.StepFrames(2);
    EXPECT_EQ(child->updates, before);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadEmpty) {
    Probe* p = MakeProbe("x");
    Probe* child = MakeProbe("y", &p->transform());
    Ref<Probe> ref(p);
    Ref<Probe> childRef(child);
    world.StepFrames(1);
    SceneObject::Destroy(&p->sceneObject());
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    EXPECT_EQ(FindFirstObjectOfType<Probe>(), nullptr) << "but no longer found";
    g_Calls.clear();
    world.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "y.OnDestroy"}));
}

TEST_F(Lifecycle, FindHonoursTheIncludeInactiveFlag) {
    Probe* hidden = MakeProbe("h", nullptr, false);
    EXPECT_EQ(FindFirstObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindFirstObjectOfType<Probe>(true), hidden);
    auto* root = SceneObject::Create("root");
    auto* inner = SceneObject::Create("inner", &root->transform(), false);
    auto* p = inner->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
}

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndRetargetsInnerHandles) {
    auto* tpl = SceneObject::Create("tpl", nullptr, false);
    auto* outside = SceneObject::Create("outside");
    Probe* inner = MakeProbe("inner", &tpl->transform());
    inner->transform().localPosition = {1, 2, 0};
    auto* holder = tpl->AddComponent<Holder>();
    holder->inner = inner;
    holder->outside = outside;

    SceneObject* copy = SceneObject::Instantiate(*tpl);
    EXPECT_FALSE(copy->activeSelf());
    auto* copiedHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    ASSERT_EQ(copy->children().size(), 1u);
    Probe* copiedInner = copy->children()[0]->GetComponent<Probe>();
    EXPECT_EQ(copiedHolder->inner.Get(), copiedInner) << "inner handle points into the copy";
    EXPECT_EQ(copiedHolder->outside.Get(), outside) << "outer handle is kept";
    EXPECT_EQ(copiedInner->tag, "inner");
    EXPECT_EQ(copiedInner->transform().localPosition, (Vector3{1, 2, 0}));
    EXPECT_NE(copiedInner->GetInstanceID(), inner->GetInstanceID());
    EXPECT_FALSE(copiedInner->HasAwoken());
    copy->SetActive(true);
    EXPECT_TRUE(copiedInner->HasAwoken());
}

TEST_F(Lifecycle, AHandleCopiedOnAnotherThreadDuringACloneKeepsItsTarget) {
    auto* tpl = SceneObject::Create("tpl", nullptr, false);
    Probe* inner = MakeProbe("inner", &tpl->transform());
    tpl->AddComponent<CopiedBesideAWorker>()->inner = inner;

    SceneObject* copy = SceneObject::Instantiate(*tpl);
    ASSERT_TRUE(g_WorkerCopy.has_value());
    EXPECT_EQ(g_WorkerCopy->Get(), inner) << "the worker's handle is not part of the copy";
    EXPECT_EQ(copy->GetComponent<CopiedBesideAWorker>()->inner.Get(), copy->children()[0]->GetComponent<Probe>());
    g_WorkerCopy.reset();
}

TEST_F(Lifecycle, WorldPositionFollowsParentScaleAndRotation) {
    auto* parent = SceneObject::Create("p");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localRotation = 90;
    auto* child = SceneObject::Create("c", &parent->transform());
    child->transform().localPosition = {1, 0, 0};
    Vector3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-4);
}

TEST_F(Lifecycle, PauseAndQuitReachActiveBehaviours) {
    MakeProbe("a");
    world.StepFrames(1);
    g_Calls.clear();
    world.app().NotifyPause(true);
    world.StepFrames(1);
    world.app().NotifyPause(false);
    world.StepFrames(1);
    world.app().RequestQuit();
    world.StepFrames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
    EXPECT_TRUE(world.app().isQuitting());
}

TEST_F(Lifecycle, AnEndedRunHearsQuitOnceHoweverItEnded) {
    struct Case {
        const char* name;
        void (*run)(App& app);
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a frame count", [](App& app) { app.RunFrames(3); }, {"a.Quit"}},
        {"a time", [](App& app) { app.RunSeconds(0.5); }, {"a.Quit"}},
        {"a pause pending at the end",
         [](App& app) {
             app.RunFrames(2);
             app.NotifyPause(true);
         },
         {"a.Pause", "a.Quit"}},
        {"SIGTERM", [](App& app) { std::raise(SIGTERM); app.RunSeconds(1000); }, {"a.Quit"}},
        {"SIGINT", [](App& app) { std::raise(SIGINT); app.RunSeconds(1000); }, {"a.Quit"}},
    };
    // Started as a background job, the tests inherit an ignored SIGINT, which the App keeps ignoring.
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    const bool sigintIgnored = current.sa_handler == SIG_IGN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (sigintIgnored && std::string(c.name) == "SIGINT") continue;
        world.Restart();
        MakeProbe("a");
        world.StepFrames(1);
        g_Calls.clear();
        PlayerPrefs::SetInt("changed", 1);
        const double before = Time::unscaledTime;
        c.run(world.app());
        EXPECT_LT(Time::unscaledTime - before, 10) << "a signal ends the run at the next frame";
        EXPECT_TRUE(world.app().EndRun());
        EXPECT_TRUE(world.app().EndRun()) << "a second call delivers nothing more";
        EXPECT_EQ(g_Calls, c.heard);
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "the store was flushed";
    }
}

TEST_F(Lifecycle, EndRunTellsWhenTheLastChangesCouldNotBeSaved) {
    struct RefusingStore final : IPrefsBackend {
        void Set(const std::string&, PrefValue) override { pending = true; }
        const PrefValue* Find(const std::string&) const override { return nullptr; }
        void Delete(const std::string&) override {}
        void DeleteAll() override {}
        bool Save() override { return !pending; }
        std::vector<PrefEntry> Entries() const override { return {}; }
        bool IsPersistent() const override { return true; }
        std::string Location() const override { return "refusing"; }
        bool HasUnsavedChanges() const override { return pending; }
        bool pending = false;
    };
    PlayerPrefs::SetBackend(std::make_unique<RefusingStore>());
    world.StepFrames(1);
    EXPECT_TRUE(world.app().EndRun()) << "nothing changed, nothing lost";
    world.Restart();
    PlayerPrefs::SetBackend(std::make_unique<RefusingStore>());
    PlayerPrefs::SetInt("gold", 5);
    world.StepFrames(1);
    EXPECT_FALSE(world.app().EndRun());
}

TEST_F(Lifecycle, AdditiveLoadIsReadyOnALaterFrameAndPersistentObjectsSurviveSingleLoads) {
    SceneManager::Register("Main", [](Scene&) { MakeProbe("main"); });
    SceneManager::Register("Extra", [](Scene&) { MakeProbe("extra"); });
    SceneManager::LoadScene("Main");
    Probe* keep = MakeProbe("keep");
    SceneObject::DontDestroyOnLoad(&keep->sceneObject());
    bool done = false;
    SceneManager::LoadSceneAdditiveAsync("Extra", [&](Scene& s) {
        done = true;
        EXPECT_EQ(s.name(), "Extra");
    });
    EXPECT_FALSE(done);
    world.StepFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u);
    Ref<Probe> keepRef(keep);
    SceneManager::LoadScene("Main");
    world.StepFrames(1);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u); // keep + the new main
}
