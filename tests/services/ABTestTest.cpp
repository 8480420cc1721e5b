// AB tests through the controller scene: assignment at start-up, the governing
// test, the feature switches each variant rebuilds, and the cheat entries.
#include "services/ServicesFixture.h"

#include "services/ABTestController.h"
#include "analytics/AnalyticABTestModule.h"
#include "core/ICheatCodePanel.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "scenes/GameScenes.h"
#include "services/ServicesRunOptions.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"

using namespace services_test;

namespace {

/// Stands in for the cheat panel: keeps what is added.
class PanelProbe : public engine::Behaviour, public ICheatCodePanel {
public:
    struct Entry {
        std::function<void(int)> onPick;
        std::vector<std::string> options;
        int value;
    };
    // Entries are keyed by label, so adding the same label again replaces its callback, options
    // and value. A test that picks an option and then reads the entry sees what the controller
    // added last.
    void AddCheatCodeButtonWithDropdown(const std::string& text, std::function<void(int)> onPick,
                                        std::vector<std::string> options, int defaultValue) override {
        entries[text] = {std::move(onPick), std::move(options), defaultValue};
    }
    std::map<std::string, Entry> entries;
};

/// What every player of the active test gets before its update: the results of
/// every test up to 20240523.
Game ResultsUpTo20240523() {
    // Fields not named here keep the defaults of Game. abVersion is among them, so each test sets
    // it for its own player before comparing whole records.
    Game g;
    g.timeDelayFullAds = 30;
    g.isHaveGiftBox = true;
    g.isHaveSkillShuffle = false;
    g.isCameraAutoFit = true;
    g.isPrevewAddTube = true;
    g.isAbVersion41 = true;
    g.isMultipleMove = true;
    g.isHaveShop = true;
    g.isHaveProgressReward = true;
    g.isHaveBossLevel = true;
    return g;
}

// Comparing the serialised record covers every field Game writes out, so a switch turned on by
// mistake fails a test even if no line names it. The indent puts each field on its own line, which
// keeps a failed comparison readable.
std::string Text(const Game& g) { return nlohmann::ordered_json(g).dump(1); }

class ABTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        config = ServicesConfig::Load();
        // The panel goes into the Pool before the controller is created, so the controller can
        // already find it there. Each run of this lambda makes a new probe and repoints panel, so
        // entries must be looked up again after a restart. config is loaded once per test, so
        // edits to it outlast RestartSaved.
        addControllers = [this](engine::Transform& root) {
            panel = engine::SceneObject::Create("Panel", &root)->AddComponent<PanelProbe>();
            Pool::Set<ICheatCodePanel>(panel);
            engine::SceneObject::Create("ABTestController", &root)->AddComponent<ABTestController>();
        };
    }
    /// Loaded and started, the AB controller has applied its test.
    void Start() {
        // A failed ASSERT here leaves only this helper, and the calling test carries on.
        Load();
        ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::GamePlay::APPLY_AB_TEST) > 0; }, 50));
    }
    /// Saves and starts a fresh process on the same data; Start loads the scene again.
    void RestartSaved() {
        // Saving comes first because it needs the DataController, which can no longer be looked up
        // once the registries are cleared. Pool and Controllers are static and would otherwise
        // carry objects of the old run into the new one.
        Controllers::Get<DataController>()->SaveData();
        world.Restart();
        Pool::ClearAll();
        Controllers::Clear();
    }
    /// An older install whose stored assignments are these.
    void OlderInstall(std::initializer_list<std::pair<const char*, int>> stored) {
        // Clearing the first-time flag makes the player count as an existing install, which keeps
        // a test for new installs from assigning a variant. Stored values count from zero, so 1
        // under AB_20240419 means v2. Call this before Start.
        engine::PlayerPrefs::SetInt(ServicesController::SERVICE_FIRST_TIME, 0);
        for (auto [key, value] : stored) engine::PlayerPrefs::SetInt(key, value);
        engine::PlayerPrefs::Save();
    }
    std::string UserVersion() { return PlayerData()->dictUserVersion[engine::Application::version()]; }
    static std::shared_ptr<PlayerSecret> PlayerData() { return Pool::Get<PlayerSecret>(); }

    LogCapture log;
    PanelProbe* panel = nullptr;
};

} // namespace

TEST_F(ABTest, ANewInstallJoinsTheActiveTestReportsItAndGetsItsSwitches) {
    engine::Random::InitState(7);
    Start();
    ASSERT_TRUE(StartUpDone());
    IAnalyticABTestService* ab = services->ABTest();
    ASSERT_TRUE(ab->HasValue("AB_20240523"));
    const int v = ab->GetValue("AB_20240523", -1);
    // Assignments are stored from zero but named and reported from one: a stored 2 gives
    // "AB_20240523_v3" and abVersion 3. The checks are built from v, so they hold whichever
    // variant is drawn.
    const std::string variant = "AB_20240523_v" + std::to_string(v + 1);
    for (const char* other : {"AB_20240411", "AB_20240419", "AB_20240510"}) EXPECT_FALSE(ab->HasValue(other)) << other;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VerAB_20240523", 0), 1);

    auto fb = Events("firebase.jsonl");
    auto it = std::find_if(fb.begin(), fb.end(), [](auto& l) { return l["event"] == "AB_20240523"; });
    ASSERT_NE(it, fb.end());
    EXPECT_EQ((*it)["params"]["version"]["value"], variant);
    EXPECT_DOUBLE_EQ((*it)["params"]["value"]["value"].get<double>(), v + 1.0);
    // Each matching line overwrites the flag, so the last value reported for the property decides.
    bool property = false;
    for (auto& l : Lines("firebase.jsonl"))
        if (l.contains("userProperty") && l["userProperty"] == "AB_Version") property = l["value"] == variant;
    EXPECT_TRUE(property) << "the user property names the variant";

    auto game = Pool::Get<Game>();
    EXPECT_EQ(game->abVersion, v + 1);
    EXPECT_TRUE(game->isHaveBossLevel);
    EXPECT_EQ(UserVersion(), variant);
}

TEST_F(ABTest, EachVariantOfTheActiveTestRebuildsItsOwnSwitches) {
    Start();
    ASSERT_TRUE(panel->entries.count("AB Test Version"));
    // All four variants start from the same results, and the first adds nothing. Variants do not
    // build on each other: the third has isHaveBossLevelPopup and the fourth does not. Picking
    // them in turn therefore fails if a pick only adds switches to the previous record instead of
    // rebuilding it.
    std::vector<Game> expected(4, ResultsUpTo20240523());
    expected[1].isHaveCombo = true;
    expected[2].isHaveCombo = expected[2].isHaveBossLevelPopup = true;
    expected[3].isHaveCombo = expected[3].isHaveSpecialLevel = true;
    expected[3].isBossLevelFlashBanner = expected[3].isSpecialLevelFlashBanner = true;
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        expected[v].abVersion = v + 1;
        // Counted before the pick, so that the check below proves exactly one more application for
        // each pick.
        const int applied = probe->Count(EventList::GamePlay::APPLY_AB_TEST);
        panel->entries["AB Test Version"].onPick(v);
        EXPECT_EQ(probe->Count(EventList::GamePlay::APPLY_AB_TEST), applied + 1);
        EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected[v]));
        EXPECT_EQ(panel->entries["AB Test Version"].value, v);
    }

    // The stored assignment gives the same record at the next start.
    RestartSaved();
    Start();
    // The last pick in the loop was 3. The fallback is 0, so a lost assignment would fail here.
    EXPECT_EQ(services->ABTest()->GetValue("AB_20240523", 0), 3);
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected[3]));
}

namespace {
struct ResetRunOptions {
    // The run options are shared by the whole process. Resetting them in a destructor also covers
    // a test that leaves early through a failed ASSERT, so no later test inherits the variant.
    ~ResetRunOptions() { ServicesRunOptions::Current() = {}; }
};
} // namespace

TEST_F(ABTest, TheRunsVariantDecidesANewPlayersDrawButNotAStoredAssignment) {
    ResetRunOptions reset;
    // The run option counts from one, so 3 is stored as 2 and shows up as abVersion 3, the variant
    // with the boss level popup.
    ServicesRunOptions::Current().abVariant = 3;
    Start();
    EXPECT_EQ(services->ABTest()->GetValue("AB_20240523", -1), 2);
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 3);
    EXPECT_TRUE(Pool::Get<Game>()->isHaveBossLevelPopup);

    // The player keeps what was drawn, whatever a later run asks for.
    RestartSaved();
    ServicesRunOptions::Current().abVariant = 1;
    Start();
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 3);
}

TEST_F(ABTest, AVariantTheTestDoesNotHaveIsSaidAndARandomOneDrawn) {
    ResetRunOptions reset;
    LogCapture log;
    ServicesRunOptions::Current().abVariant = 9;
    Start();
    EXPECT_TRUE(log.Has("AB test AB_20240523 has 4 variants; variant 9 is not one"));
    // The fallback of -1 lies outside the valid range 0 to 3, so a missing assignment fails the
    // check below.
    const int drawn = services->ABTest()->GetValue("AB_20240523", -1);
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 4);
}

TEST_F(ABTest, APlayerOfAnOlderTestGetsTheNewerResultsAndNotItsOwnUpdate) {
    OlderInstall({{"AB_20240419", 1}});
    Start();
    EXPECT_FALSE(services->ABTest()->HasValue("AB_20240523")) << "the active test takes new installs only";
    Game expected = ResultsUpTo20240523();
    // abVersion follows the player's own stored 1 and becomes 2, while the recorded user version
    // names the active test.
    expected.abVersion = 2;
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected)) << "the 20240419 update (no gift box for v2) did not run";
    EXPECT_EQ(UserVersion(), "AB_20240523_v1") << "the version shown is the active test's";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Override.20240523")) << "no semi-override test, no draw";
}

TEST_F(ABTest, ForceSetABMakesANamedTestGovernEvenWithoutAnAssignment) {
    Start();
    ASSERT_TRUE(panel->entries.count("AB Test Config"));
    auto& entry = panel->entries["AB Test Config"];
    ASSERT_EQ(entry.options.size(), 7u);
    EXPECT_EQ(entry.options[entry.value], "AB_20240523");
    // The pick stores the test's name, and the effect is checked after a restart.
    entry.onPick(1); // AB_20240419, never assigned
    EXPECT_EQ(services->DataSecure().GetString("ForceSetAB", ""), "AB_20240419");

    RestartSaved();
    Start();
    EXPECT_FALSE(services->ABTest()->HasValue("AB_20240419"));
    EXPECT_EQ(panel->entries["AB Test Config"].value, 1);
    Game expected = ResultsUpTo20240523();
    // Without an assignment the forced test counts as its first variant. Switches of the variant
    // drawn earlier for AB_20240523, such as isHaveCombo, must not appear.
    expected.abVersion = 1;
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected));
}

TEST_F(ABTest, StoredAssignmentsOutsideTheVariantsAndNoActiveTestNeverCrash) {
    struct Case {
        int stored;
        int version;
    };
    // A stored 6 is expected to wrap round the four variants: 6 % 4 is 2, which is version 3.
    // Limiting it to the last variant would give 4. A negative value falls back to the first
    // variant, version 1, and is logged.
    for (Case c : {Case{6, 3}, Case{-3, 1}}) {
        SCOPED_TRACE(c.stored);
        // The wipe has to follow the RestartSaved of the previous round, so that only this case's
        // assignment is stored when Start runs.
        engine::PlayerPrefs::DeleteAll();
        OlderInstall({{"AB_20240523", c.stored}});
        Start();
        EXPECT_EQ(Pool::Get<Game>()->abVersion, c.version);
        RestartSaved();
    }
    EXPECT_TRUE(log.Has("AB value -3 is outside the 4 variants of AB_20240523"));

    // No test active at all: the player's own test stands in for the newest.
    engine::PlayerPrefs::DeleteAll();
    for (auto& t : config->abTestConfigs) t.IsActive = false;
    OlderInstall({{"AB_20240419", 0}});
    Start();
    Game expected;
    expected.timeDelayFullAds = 30;
    expected.abVersion = 1;
    expected.isHaveGiftBox = expected.isHaveSkillShuffle = true; // the 20240411 result, then the 20240419 update v1
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected));
}

TEST_F(ABTest, WithNoTestAtAllTheSwitchesStayAtTheirDefaults) {
    config->abTestConfigs.clear();
    // Start would fail here, since it waits for an APPLY_AB_TEST event that must not come. The
    // scene is loaded directly and given a few frames instead.
    Load();
    world.StepFrames(3);
    EXPECT_EQ(probe->Count(EventList::GamePlay::APPLY_AB_TEST), 0);
    EXPECT_TRUE(log.Has("No AB Test, Use Latest AB Test"));
    EXPECT_TRUE(log.Has("ApplyAbTest found no AB test"));
    Game expected;
    // The delay is 30 even without a test, so it does not come from any test's result.
    expected.timeDelayFullAds = 30;
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected));
}

TEST_F(ABTest, TheGameScenesApplyTheTestsBeforeTheGameStarts) {
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
    ASSERT_NE(EventController::Instance(), nullptr);
    const engine::SceneObject& root = EventController::Instance()->sceneObject();
    int ab = -1, game = -1, i = 0;
    for (const auto& child : root.children()) {
        const std::string& name = child->name;
        if (name == "ABTestController") ab = i;
        // The first GameController is kept but the last ABTestController, so the comparison holds
        // only if every AB controller precedes every game controller.
        if (game < 0 && (name == "GameController")) game = i;
        ++i;
    }
    ASSERT_GE(ab, 0);
    ASSERT_GE(game, 0);
    EXPECT_LT(ab, game) << "start receivers run in this order";
}

TEST_F(ABTest, ASemiOverrideDrawsOnceForPlayersOfOlderTestsOnly) {
    auto semi = [&](float percent) {
        for (auto& t : config->abTestConfigs)
            if (t.KeyName == "AB_20240523") {
                t.isSemiOverride = true;
                t.percentOverride = percent;
            }
    };
    // Drawn in: the override applies, reported once with the player's old version.
    semi(100);
    OlderInstall({{"AB_20240419", 1}});
    Start();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Override.20240523", -1), 1);
    auto overrides = [&] {
        std::vector<nlohmann::json> out;
        for (auto& l : Events("firebase.jsonl"))
            if (l["event"] == "Override_AB_20240523") out.push_back(l);
        return out;
    };
    ASSERT_TRUE(StartUpDone());
    ASSERT_EQ(overrides().size(), 1u);
    EXPECT_EQ(overrides()[0]["params"]["new_version"]["value"], "AB_20240523_v1");
    EXPECT_EQ(overrides()[0]["params"]["old_version"]["value"], "AB_20240419_v2");
    EXPECT_EQ(overrides()[0]["params"]["levelUpdate"]["value"], 1);
    EXPECT_EQ(UserVersion(), "AB_20240523_v1");
    Game expected = ResultsUpTo20240523();
    // Being drawn in brings the results up to the new test, but abVersion still comes from the
    // player's stored 1 under AB_20240419.
    expected.abVersion = 2;
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(expected));
    RestartSaved();
    Start();
    ASSERT_TRUE(StartUpDone());
    EXPECT_EQ(overrides().size(), 1u) << "the draw is made once";

    // Drawn out: the next override date below governs, and 20240523's result stays out.
    engine::PlayerPrefs::SetInt("Override.20240523", 0);
    RestartSaved();
    Start();
    Game older = ResultsUpTo20240523();
    older.isHaveBossLevel = false;
    older.abVersion = 2;
    EXPECT_EQ(Text(*Pool::Get<Game>()), Text(older));
}

TEST_F(ABTest, PlayersOfTheSemiOverrideTestItselfAreNotDrawn) {
    for (auto& t : config->abTestConfigs)
        if (t.KeyName == "AB_20240523") {
            t.isSemiOverride = true;
            // At 0 percent any draw would go against the player and take away the boss level, so
            // keeping it shows that none was made.
            t.percentOverride = 0;
        }
    Start();
    ASSERT_TRUE(services->ABTest()->HasValue("AB_20240523"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Override.20240523"));
    const int v = services->ABTest()->GetValue("AB_20240523", 0);
    EXPECT_EQ(UserVersion(), "AB_20240523_v" + std::to_string(v + 1)) << "their own variant stays recorded";
    EXPECT_TRUE(Pool::Get<Game>()->isHaveBossLevel);
}
