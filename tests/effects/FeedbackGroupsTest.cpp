// Sound, vibration and confetti groups on hand-made objects: the player's
// switches, the clip rotation, how a burst picks its emitter and how a
// celebration spreads its bursts.
#include "support/TestWorld.h"

#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "effects/Confetti.h"
#include "effects/SoundGroup.h"
#include "effects/VibrationGroup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kelvo;
using engine::HapticPattern;
using engine::ParticleEmitter;

namespace {

// Uses EXPECT because ASSERT needs a void function. A clip that fails to load is reported with its
// path, and the null pointer is still returned to the caller.
std::shared_ptr<engine::AudioClip> Clip(const std::string& path) {
    auto clip = engine::AudioClip::Load(path);
    EXPECT_NE(clip, nullptr) << path;
    return clip;
}

// Records what the groups put out: listeners append clip names, haptic patterns and warnings to
// three lists in the order they arrive, and tests clear a list to look at one step alone.
// MakeSound and MakeConfetti build the objects by hand, so no game scene is needed.
class Feedback : public ::testing::Test {
protected:
    TestWorld world;
    std::shared_ptr<PlayerSecret> player;
    std::vector<std::string> played;
    std::vector<HapticPattern> felt;
    std::vector<std::string> warnings;
    int logId = 0;

    void SetUp() override {
        // The pool outlives a single test, so it is emptied before player is fetched. Fetched
        // earlier, player could be an instance the groups no longer read their switches from.
        Pool::ClearAll();
        engine::SceneManager::Register("Feedback", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Feedback");
        player = Pool::Get<PlayerSecret>();
        engine::Audio::SetPlayListener([this](const engine::AudioClip& c, float) { played.push_back(c.name()); });
        engine::Haptics::SetListener([this](HapticPattern p) { felt.push_back(p); });
        logId = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType t, double) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
        });
    }
    // The listeners capture this fixture and must be unhooked before it is destroyed. isEditor is
    // static, and left at true it would silence the vibration test's patterns in a later run.
    void TearDown() override {
        engine::Audio::SetPlayListener(nullptr);
        engine::Haptics::SetListener(nullptr);
        engine::Log::RemoveListener(logId);
        engine::Application::isEditor = false;
    }

    // Clips are numbered from 1 to match the file names, and 0 leaves screws empty. The source
    // sits on the same object, so a test that clears audioSource can get it back with
    // GetComponent.
    SoundGroup* MakeSound(int screwClips) {
        auto* o = engine::SceneObject::Create("SoundGroup");
        auto* s = o->AddComponent<SoundGroup>();
        s->audioSource = o->AddComponent<engine::AudioSource>();
        for (int i = 1; i <= screwClips; ++i) s->screws.push_back(Clip("sounds/screw_click_" + std::to_string(i) + ".wav"));
        s->win = Clip("sounds/win.wav");
        s->claimGold = Clip("sounds/claim_gold.wav");
        s->LocateGroup();
        return s;
    }

    /// A confetti emitter with `systems` child particle systems that emit nothing
    /// (so the random source is spent on spots only) unless `particles` is set.
    Confetti* MakeConfetti(int systems, int particles = 0) {
        auto* c = engine::SceneObject::Create("Confetti")->AddComponent<Confetti>();
        for (int i = 0; i < systems; ++i) {
            auto* e = engine::SceneObject::Create("System-" + std::to_string(i), &c->transform(), false)
                          ->AddComponent<ParticleEmitter>();
            // One burst at time zero. With a count of 0 the system still plays for its time but
            // adds no particles.
            e->bursts = {{0.f, particles}};
            e->startLifetime = {1.f, 1.f};
            // Zero speed and the point shape keep particles where the emitter stands, so a test
            // can compare a particle's position with the place of the burst. Ranges with equal
            // ends leave nothing to chance.
            e->startSpeed = {0.f, 0.f};
            e->startSize = {0.2f, 0.2f};
            e->startRotation = {0.f, 0.f};
            e->angularVelocity = {0.f, 0.f};
            e->colors = {engine::Color::White()};
            e->shape = ParticleEmitter::Shape::Point;
        }
        return c;
    }
};

} // namespace

TEST_F(Feedback, ScrewClipsRotateAndSoundOffStillAdvancesTheRotation) {
    SoundGroup* sound = MakeSound(3);
    // Six plays over three clips go round twice, which shows the wrap from the last clip to the
    // first.
    for (int i = 0; i < 6; ++i) sound->PlaySoundScrew();
    const std::vector<std::string> rotation = {"sounds/screw_click_1.wav", "sounds/screw_click_2.wav", "sounds/screw_click_3.wav"};
    std::vector<std::string> twice = rotation;
    twice.insert(twice.end(), rotation.begin(), rotation.end());
    EXPECT_EQ(played, twice);

    played.clear();
    player->isSoundOn = false;
    // Six plays have brought the rotation back to clip 1. This silent play uses up clip 1, so the
    // next audible one is clip 2, rotation[1].
    sound->PlaySoundScrew();
    sound->PlayWin();
    sound->PlayClaimGold();
    EXPECT_TRUE(played.empty()) << "nothing plays with sound off";
    player->isSoundOn = true;
    sound->PlaySoundScrew();
    EXPECT_EQ(played, std::vector<std::string>{rotation[1]}) << "the silent pick still moved the rotation on";

    played.clear();
    sound->PlayWin();
    sound->PlayClaimGold();
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/win.wav", "sounds/claim_gold.wav"}));
    EXPECT_EQ(Pool::Find<ISoundGroup>(), sound);
}

TEST_F(Feedback, SoundWithoutClipsOrOutputDoesNothingAndSaysSoOnce) {
    SoundGroup* sound = MakeSound(0);
    sound->PlaySoundScrew();
    sound->PlaySoundScrew();
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(), [](auto& w) { return w.find("SoundGroup") == 0; }), 1);
    // Each missing piece is tried by itself: first a win clip without a source, then the source
    // restored without the clip.
    sound->audioSource = nullptr;
    sound->PlayWin();
    sound->win = nullptr;
    sound->audioSource = sound->GetComponent<engine::AudioSource>();
    sound->PlayWin();
    EXPECT_TRUE(played.empty());
}

TEST_F(Feedback, VibrationPlaysThePatternsOnlyWhenSwitchedOnOutsideTheEditor) {
    auto* v = engine::SceneObject::Create("VibrationGroup")->AddComponent<VibrationGroup>();
    v->LocateGroup();
    // No switch has been touched yet, so these calls also pin the starting state: vibration on and
    // not in the editor.
    v->PlayImpact();
    v->PlayWin();
    v->PlayLose();
    EXPECT_EQ(felt, (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::Success, HapticPattern::Failure}));
    felt.clear();
    // The two blocks are tried one at a time: switched off outside the editor, then switched on
    // inside it. felt has to stay empty through both.
    player->isVibrateOn = false;
    v->PlayWin();
    player->isVibrateOn = true;
    engine::Application::isEditor = true;
    v->PlayImpact();
    EXPECT_TRUE(felt.empty());
    EXPECT_EQ(Pool::Find<IVibrationGroup>(), v);
}

TEST_F(Feedback, ABurstTakesAnIdleSystemAndHidesTheOtherIdleOnes) {
    Confetti* c = MakeConfetti(3, 10);
    auto list = c->ListConfetti();
    ASSERT_EQ(list.size(), 3u);
    c->ShowAtPosition({1, 2, 0});
    world.StepFrames(1);
    ParticleEmitter* first = nullptr;
    for (auto* e : list)
        if (e->IsPlaying()) first = e;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->sceneObject().activeSelf());
    EXPECT_EQ(first->transform().position().x, 1.f);
    // Particles of the first burst live for one second, so its system is still busy two frames
    // later and the second burst has two idle ones to choose from.
    c->ShowAtPosition({-1, 0, 0});
    world.StepFrames(1);
    int playing = 0;
    for (auto* e : list) {
        playing += e->IsPlaying();
        EXPECT_EQ(e->sceneObject().activeSelf(), e->IsPlaying()) << "idle systems are hidden";
    }
    EXPECT_EQ(playing, 2) << "the second burst took an idle system";
}

TEST_F(Feedback, WithEverySystemPlayingABurstRestartsOneAtTheNewPlace) {
    Confetti* c = MakeConfetti(2, 10);
    c->ShowAtPosition({1, 0, 0});
    c->ShowAtPosition({2, 0, 0});
    // Half a second is less than the one-second lifetime, so both systems are still playing, and
    // their clocks have moved far enough for a rewind to show.
    world.Step(0.5);
    auto list = c->ListConfetti();
    for (auto* e : list) ASSERT_TRUE(e->IsPlaying());
    c->ShowAtPosition({-3, 4, 0});
    // Which system gets restarted is left open, so it is found by its new place; no earlier burst
    // used x = -3.
    ParticleEmitter* moved = nullptr;
    for (auto* e : list)
        if (e->transform().position().x == -3.f) moved = e;
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->time(), 0.f) << "rewound";
    world.StepFrames(1);
    // Exactly 10 rules out leftovers: had the old particles stayed, there would be 20.
    EXPECT_EQ(moved->particles().size(), 10u) << "the old particles went, a fresh burst came";
    for (const auto& p : moved->particles()) EXPECT_EQ(p.position.x, -3.f);
}

TEST_F(Feedback, ACelebrationTooTightToSpreadTakesTheFirstSpotThenTheTenth) {
    Confetti* c = MakeConfetti(3);
    c->areaX = {0.f, 1.f};
    c->areaY = {0.f, 1.f};
    // The 1 by 1 area has a diagonal of about 1.41, so no second spot can lie 5 away from the
    // first and each later emitter uses up all its tries.
    c->radiusNoOverlap = 5.f; // larger than the whole area
    // The spots the routine will draw from this seed: x then y, ten draws per emitter at most.
    engine::Random::InitState(99);
    std::vector<engine::Vector3> draws;
    // 21 = 1 + 10 + 10. The first emitter takes draw 0, the second tries 1 to 10 and keeps 10, the
    // third tries 11 to 20 and keeps 20.
    for (int i = 0; i < 21; ++i) {
        float x = engine::Random::Range(0.f, 1.f);
        float y = engine::Random::Range(0.f, 1.f);
        draws.push_back({x, y, Confetti::SPOT_Z});
    }
    // Seeding again replays the same sequence for the routine, so the spots can be compared
    // exactly, without a tolerance.
    engine::Random::InitState(99);
    c->ShowRandomInArea();
    auto list = c->ListConfetti();
    EXPECT_EQ(list[0]->transform().localPosition, draws[0]);
    EXPECT_TRUE(list[0]->IsPlaying());
    EXPECT_FALSE(list[1]->sceneObject().activeSelf()) << "the next one waits half a second";
    // Just past the half-second wait, with room for the frame on which the burst lands.
    world.Step(0.52);
    EXPECT_EQ(list[1]->transform().localPosition, draws[10]);
    world.Step(0.5);
    EXPECT_EQ(list[2]->transform().localPosition, draws[20]);
    world.Step(0.6);
    EXPECT_FALSE(c->IsCelebrating());
}

TEST_F(Feedback, ANewCelebrationOrAStopEndsTheRunningOne) {
    Confetti* c = MakeConfetti(3, 5);
    c->areaX = {-5.f, 5.f};
    c->areaY = {-5.f, 5.f};
    c->radiusNoOverlap = 1.f;
    c->ShowRandomInArea();
    // Long enough for the second burst to have fired, so the restart interrupts a celebration that
    // is partly done.
    world.Step(0.55);
    c->ShowRandomInArea(); // starts again from the first system
    world.StepFrames(1);
    EXPECT_TRUE(c->IsCelebrating());
    c->StopAll();
    EXPECT_FALSE(c->IsCelebrating());
    for (auto* e : c->ListConfetti()) {
        EXPECT_FALSE(e->IsPlaying());
        EXPECT_FALSE(e->sceneObject().activeSelf());
    }
    // Three bursts half a second apart are over within 1.5 s, so a routine that survived StopAll
    // would have shown a system by now.
    world.Step(1.5);
    for (auto* e : c->ListConfetti()) EXPECT_FALSE(e->sceneObject().activeSelf()) << "nothing fires after the stop";

    // Waits are in game time: at half speed the second burst comes after a second.
    engine::Time::timeScale = 0.5f;
    c->ShowRandomInArea();
    // Step counts unscaled time: 0.6 s is 0.3 s of game time, too early for the second burst, and
    // the next 0.5 s brings it to 0.55 s, past the wait.
    world.Step(0.6);
    EXPECT_FALSE(c->ListConfetti()[1]->sceneObject().activeSelf());
    world.Step(0.5);
    EXPECT_TRUE(c->ListConfetti()[1]->sceneObject().activeSelf());
    // timeScale is static and TearDown does not reset it, so it is put back here for the tests
    // that follow.
    engine::Time::timeScale = 1.f;
}

TEST_F(Feedback, ConfettiWithoutSystemsSaysSoOnceAndDoesNothing) {
    Confetti* c = MakeConfetti(0);
    c->ShowAtPosition({0, 0, 0});
    c->ShowRandomInArea();
    c->TestShowAtPosition();
    c->StopAll();
    EXPECT_FALSE(c->IsCelebrating());
    // Counted before the group below exists, because a message starting with "ConfettiGroup" would
    // match this prefix too.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(), [](auto& w) { return w.find("Confetti") == 0; }), 1);

    // A group without emitters can still be located through the pool; Direction gives null, and
    // ShowAtPosition has to cope with that.
    auto* group = engine::SceneObject::Create("ConfettiGroup")->AddComponent<ConfettiGroup>();
    group->LocateGroup();
    group->ShowAtPosition({0, 0, 0}); // no emitters authored: nothing
    EXPECT_EQ(group->Direction(), nullptr);
    EXPECT_EQ(Pool::Find<IConfettiGroup>(), group);
}
