/*
 * Boots a small scene with the event, services and data controllers over a real on-disk
 * preferences store, then checks when the player record is written, what a restart brings back and
 * what happens to a damaged record. SetUp gives each test a started process; StartProcess wraps
 * the store in a write counter, and the tests read that counter under the record's hashed key.
 * Save requests come from the probe inside a frame or from the test between frames, and StepFrames
 * drives the frame whose end does the saving. RestartProcess replaces the scene and the store, so
 * controllers, probe and player record must be fetched again after it.
 */
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/IEventListener.h"
#include "core/Pool.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/JsonMembers.h"
#include "data/PlayerSecret.h"
#include "data/SecurityPrefs.h"
#include "services/ServicesController.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

/// The real file store, counting what reaches it.
class CountingPrefs final : public engine::IPrefsBackend {
public:
    // Takes over the inner store, which must not be null: every override forwards to it without a
    // check.
    explicit CountingPrefs(std::unique_ptr<engine::IPrefsBackend> inner) : m_Inner(std::move(inner)) {}
    void Set(const std::string& key, engine::PrefValue value) override {
        // Counted before the call is passed on, so the number tells how often a write was asked
        // for, whatever the inner store does with it. A key seen for the first time starts from 0.
        ++sets[key];
        m_Inner->Set(key, std::move(value));
    }
    const engine::PrefValue* Find(const std::string& key) const override { return m_Inner->Find(key); }
    void Delete(const std::string& key) override { m_Inner->Delete(key); }
    void DeleteAll() override { m_Inner->DeleteAll(); }
    bool Save() override {
        // Counts calls to Save, including one for which the inner store returns false.
        ++saves;
        return m_Inner->Save();
    }
    std::vector<engine::PrefEntry> Entries() const override { return m_Inner->Entries(); }
    bool IsPersistent() const override { return m_Inner->IsPersistent(); }
    std::string Location() const override { return m_Inner->Location(); }
    bool HasUnsavedChanges() const override { return m_Inner->HasUnsavedChanges(); }
    bool IsReadOnly() const override { return m_Inner->IsReadOnly(); }
    void SetClosing(bool closing) override { m_Inner->SetClosing(closing); }

    // Keyed by the name the store receives, which for secured entries is the hashed key and not
    // the plain one. A key that was never set has no entry here.
    std::map<std::string, int> sets;
    int saves = 0;

private:
    std::unique_ptr<engine::IPrefsBackend> m_Inner;
};

/// Hears every event; raises "SAVE_DATA" from its own Update when asked.
class EventProbe : public _BaseBehaviour, public IEventListener {
public:
    bool IsActive() const override { return true; }
    // The text is copied into a string, because a view may not outlive the call that passed it.
    void OnEventRaise(std::string_view gameEvent, EventParam) override { heard.emplace_back(gameEvent); }
    void Update() override {
        // Counts down to zero, so a request is used up by one Update: with 3 the next frame raises
        // three events and the frames after it raise none.
        for (; savesToRaise > 0; --savesToRaise) EventController::RaiseEvent(EventList::SAVE_DATA);
    }
    std::vector<std::string> heard;
    int savesToRaise = 0;
};

/// A record of another owner, saved beside the player's.
struct Tally {
    int count = 0;
    std::string label = "none";
};
void to_json(nlohmann::ordered_json& j, const Tally& v) { j = {{"count", v.count}, {"label", v.label}}; }
void from_json(const nlohmann::ordered_json& j, Tally& v) {
    // A member absent from the JSON leaves the value the struct was built with, here 0 and "none".
    ReadMember(j, "count", v.count);
    ReadMember(j, "label", v.label);
}


} // namespace

// Fixture that stands for one running process on a folder of its own. The raw pointers it holds
// belong to the current scene or to PlayerPrefs and are refilled by each StartProcess.
class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override { StartProcess(); }
    void TearDown() override {
        // Pool and PlayerPrefs are process-wide, so what one test leaves in them would otherwise
        // be found by the next.
        Pool::ClearAll();
        engine::PlayerPrefs::Close();
    }

    /// What a process start does: empty registries, the store read from disk, the
    /// controller scene loaded (which wakes the event controller and loads the record).
    void StartProcess() {
        // The registries are emptied before the scene is built; a record left in Pool from the
        // last start could otherwise stand in for the one read from disk.
        Pool::ClearAll();
        Controllers::Clear();
        // The old backend is closed before the folder is opened again, so the new store starts
        // from what was committed and not from values held in memory.
        engine::PlayerPrefs::Close();
        auto opened = engine::SqlitePrefs::Open(world.dataDir());
        // In SetUp a fatal failure here also keeps the test body from running, so no test goes on
        // with null pointers.
        ASSERT_NE(opened.store, nullptr);
        auto counting = std::make_unique<CountingPrefs>(std::move(opened.store));
        // The plain pointer is taken before ownership moves to PlayerPrefs. It stays usable until
        // that backend is closed or replaced, which the next StartProcess does.
        prefs = counting.get();
        engine::PlayerPrefs::SetBackend(std::move(counting));

        // This builder runs when the scene is loaded, not here, and fills data and probe through
        // the captured fixture. The event and services controllers are created ahead of the data
        // controller, which depends on both for its save requests and its stores.
        engine::SceneManager::Register("DataTest", [this](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>();
            engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
            data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
            probe = engine::SceneObject::Create("Probe", &root->transform())->AddComponent<EventProbe>();
        });
        engine::SceneManager::LoadScene("DataTest");
    }

    /// The process ends (nothing unsaved survives) and starts again on the same folder.
    void RestartProcess() {
        // The old world ends first, then everything is built anew. A reference taken from Player()
        // before this call belongs to the old record, and the write counts start again from zero.
        world.Restart();
        StartProcess();
    }

    // Writes since the last start, because the counter is new with each one. The count() check
    // covers the case of no write yet, where at() would throw.
    int PlayerDataWrites() const { return prefs->sets.count(PlayerDataKey()) ? prefs->sets.at(PlayerDataKey()) : 0; }
    // The secured store files the record under a hash of its name. Counting or touching the raw
    // entry needs this key, while calls through Secure() take the plain name.
    static std::string PlayerDataKey() { return SecurityPrefs::SecureKey(DataController::PLAYER_DATA_KEY); }
    std::shared_ptr<PlayerSecret> Player() const { return Pool::Get<PlayerSecret>(); }
    // Looked up at each call, since a restart replaces the controller.
    IDataService& Secure() const { return Controllers::Get<ServicesController>()->DataSecure(); }

    TestWorld world;
    CountingPrefs* prefs = nullptr;
    DataController* data = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(DataControllerTest, FirstRunStartsAFreshRecordAndCountsTheSession) {
    world.Restart(); // again, to see the log of the load
    LogCapture log;
    StartProcess();
    EXPECT_EQ(Player(), data->playerSecret());
    // SetUp already started once and counted a session, but nothing was saved, so this second
    // start finds no record and counts 1 again, not 2.
    EXPECT_EQ(Player()->session, 1);
    EXPECT_TRUE(Player()->IsFirstTime());
    EXPECT_EQ(Player()->lastVersion, engine::Application::version());
    EXPECT_TRUE(log.Has("Application.version " + engine::Application::version()));
    EXPECT_EQ(PlayerDataWrites(), 0) << "loading writes nothing";

    world.StepFrames(1);
    // The services raise events of their own (the time check); "NONE" is the data controller's.
    EXPECT_EQ(std::count(probe->heard.begin(), probe->heard.end(), "NONE"), 1) << "raised once, at start";
}

TEST_F(DataControllerTest, SaveRequestsInOneFrameGiveOneWriteAtItsEnd) {
    // Lets the first frame pass, so that start-up work does not mix with the counts below.
    world.StepFrames(1);
    probe->savesToRaise = 3;
    world.StepFrames(1);
    // The three requests only mark the record as needing a save. The end of the frame writes once
    // and clears the mark, which is why isNeedSaveData() is false afterwards.
    EXPECT_EQ(PlayerDataWrites(), 1);
    EXPECT_EQ(prefs->saves, 2) << "the plain store and the secured store are flushed";
    EXPECT_FALSE(data->isNeedSaveData());

    world.StepFrames(3);
    EXPECT_EQ(PlayerDataWrites(), 1) << "no request, no save";

    EventController::RaiseEvent(EventList::SAVE_DATA); // between frames: saved at the end of the next
    EventController::RaiseEvent(EventList::SAVE_DATA);
    // Still 1: a request raised outside a frame waits as well. Writing at once would have given 3
    // here.
    EXPECT_EQ(PlayerDataWrites(), 1);
    world.StepFrames(1);
    EXPECT_EQ(PlayerDataWrites(), 2);
}

TEST_F(DataControllerTest, PauseAndQuitSaveAndResumeDoesNot) {
    world.StepFrames(1);
    world.app().NotifyPause(true);
    world.StepFrames(1);
    EXPECT_EQ(PlayerDataWrites(), 1);
    // The services controller saves its own record on pause too.
    const int savesAtPause = prefs->saves;
    // A lower bound, because the services controller flushes too. The exact number is kept in
    // savesAtPause and compared after the resume.
    EXPECT_GE(savesAtPause, 2);

    world.app().NotifyPause(false);
    world.StepFrames(2);
    EXPECT_EQ(PlayerDataWrites(), 1);
    EXPECT_EQ(prefs->saves, savesAtPause);

    world.app().RequestQuit();
    world.StepFrames(1);
    // The quit adds one write to the one made at the pause, although no SAVE_DATA was raised.
    EXPECT_EQ(PlayerDataWrites(), 2);
}

TEST_F(DataControllerTest, LocalStoresNeverCallLoadBack) {
    int calls = 0;
    auto* services = Controllers::Get<ServicesController>();
    ASSERT_NE(services, nullptr);
    // The callbacks hold calls by reference, and five frames are stepped so that a callback put
    // off to a later frame would still be counted before the check.
    services->DataNormal().Load([&] { ++calls; });
    services->DataSecure().Load([&] { ++calls; });
    world.StepFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(DataControllerTest, RecordWrittenToDiskIsReadBackByTheNextProcess) {
    world.StepFrames(1);
    {
        // The reference lives in its own block, so it cannot be used by mistake after the restart
        // has replaced the record.
        PlayerSecret& p = *Player();
        p.gold = 777;
        p.wsp.numberUndo = 1;
        // The first call builds normalMode, which is empty in a fresh record. That is why
        // has_value() holds after the restart.
        p.GetLevelModePlayInfo().level = 12;
        p.shopBG.select = "bg_2";
        p.AddUserVersion("0.1.0", "ab-1", false);
    }
    probe->savesToRaise = 1;
    world.StepFrames(1);
    Player()->gold = 5; // changed after the save and never saved: lost with the process

    // Dropped without a save; a store opened fresh on the folder sees the committed record.
    RestartProcess();
    const PlayerSecret& p = *Player();
    // The saved record held session 1 and this start counted one more. The new count is only in
    // memory, so the file read further down still says 1.
    EXPECT_EQ(p.session, 2);
    EXPECT_FALSE(p.IsFirstTime());
    EXPECT_EQ(p.gold, 777);
    EXPECT_EQ(p.wsp.numberUndo, 1);
    ASSERT_TRUE(p.normalMode.has_value());
    EXPECT_EQ(p.normalMode->level, 12);
    EXPECT_EQ(p.shopBG.select, "bg_2");
    EXPECT_EQ(p.dictUserVersion.at("0.1.0"), "ab-1");
    EXPECT_GT(p.startTickPlayTime, 0) << "the save stamped the play time";

    // On disk: a hashed key and a cipher text whose plain text is the JSON in
    // declaration order followed by its digest.
    engine::PlayerPrefs::Close();
    // Opened directly, below the services, to see the raw entry. PlayerPrefs is closed first so
    // that its own store no longer holds the folder.
    auto fresh = engine::SqlitePrefs::Open(world.dataDir());
    ASSERT_NE(fresh.store, nullptr);
    const engine::PrefValue* stored = fresh.store->Find(PlayerDataKey());
    ASSERT_NE(stored, nullptr);
    const std::string cipher = std::get<std::string>(*stored);
    EXPECT_EQ(cipher.find("gold"), std::string::npos);
    std::optional<std::string> plain = SecurityPrefs::Decrypt(cipher);
    ASSERT_TRUE(plain.has_value());
    // Guards the subtraction below: with 32 characters or fewer there would be no JSON left, and
    // below 32 the unsigned size would wrap round.
    ASSERT_GT(plain->size(), 32u);
    // The last 32 characters are the digest and the rest is the JSON, so a plain text of 532
    // characters splits into 500 and 32.
    const std::string json = plain->substr(0, plain->size() - 32);
    EXPECT_EQ(plain->substr(plain->size() - 32), SecurityPrefs::MakeHash(json));
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // first member.
    EXPECT_EQ(json.rfind(R"({"lastTickPlayTime":)", 0), 0u) << json;
    EXPECT_EQ(nlohmann::ordered_json::parse(json)["gold"], 777);
    EXPECT_EQ(nlohmann::ordered_json::parse(json)["session"], 1);
}

TEST_F(DataControllerTest, CheatResetSavesNothingAndTheNextStartIsFresh) {
    world.StepFrames(1);
    // Gives the reset something to erase: the 300 is committed before the flag is set, so finding
    // 0 after the restart shows the stored record is gone.
    Player()->gold = 300;
    probe->savesToRaise = 1;
    world.StepFrames(1);
    ASSERT_EQ(PlayerDataWrites(), 1);

    // The cheat panel's reset: flag first, then blank the record and quit.
    Pool::Get<Kelvo::Game>()->isDebugReset = true;
    Secure().SetString(DataController::PLAYER_DATA_KEY, "");
    Secure().Save();
    // Taken after the blanking, which goes through the same key and is therefore counted as a
    // write itself.
    const int writesAfterReset = PlayerDataWrites();
    probe->savesToRaise = 1;
    world.StepFrames(1);
    world.app().NotifyPause(true);
    world.StepFrames(1);
    world.app().RequestQuit();
    world.StepFrames(1);
    EXPECT_EQ(PlayerDataWrites(), writesAfterReset) << "request, pause and quit saves are all held back";

    RestartProcess();
    EXPECT_EQ(Player()->session, 1);
    EXPECT_EQ(Player()->gold, 0);
}

TEST_F(DataControllerTest, UnreadableRecordIsSetAsideBeforeAnythingOverwritesIt) {
    const std::string json = R"({"session":4,"gold":900})";
    std::string flipped = SecurityPrefs::Encrypt(json + SecurityPrefs::MakeHash(json));
    // Replaces the middle character by another of the Base64 alphabet, so the text surely changes
    // but still decodes. Where the damage is then noticed can vary, so this case asks only for the
    // record's name in the log.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // A well-formed digest of a different text, so decryption succeeds and only the comparison
    // fails.
    const std::string badDigest = SecurityPrefs::MakeHash(json + "x");
    const struct Case {
        const char* name;
        std::string stored; // the preferences entry as it sits in the file
        const char* why;    // a part of the log line
    } cases[] = {
        {"a byte of the cipher text flipped", flipped, "PlayerData"},
        {"not Base64", "@@not base64@@", "does not decrypt"},
        {"digest fails", SecurityPrefs::Encrypt(json + badDigest), "fails its digest"},
        {"level as text", SecurityPrefs::Encrypt(R"({"level":"7"})" + SecurityPrefs::MakeHash(R"({"level":"7"})")),
         "level should be an integer, not string"},
        {"level not whole", SecurityPrefs::Encrypt(R"({"level":7.9})" + SecurityPrefs::MakeHash(R"({"level":7.9})")),
         "level should be an integer"},
        {"session beyond int", SecurityPrefs::Encrypt(R"({"session":1e20})" + SecurityPrefs::MakeHash(R"({"session":1e20})")),
         "session should be an integer"},
        {"null", SecurityPrefs::Encrypt("null" + SecurityPrefs::MakeHash("null")), "not null"},
        {"empty object", SecurityPrefs::Encrypt("{}" + SecurityPrefs::MakeHash("{}")), "none of the player record"},
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Backup slots are numbered from 1 and reused in turn. With five slots, the first case
        // uses slot 1, the fifth slot 5 and the sixth slot 1 again; the cases share one folder, so
        // their order matters.
        const int n = failures++ % DataController::KEPT_UNREADABLE + 1;
        // Written past the secured service, straight under the hashed key, so the file holds
        // exactly this text and not an encryption of it.
        engine::PlayerPrefs::SetString(PlayerDataKey(), c.stored);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        world.Restart();
        LogCapture log;
        StartProcess();
        EXPECT_EQ(Player()->session, 1) << "an unreadable record reads as absent";
        std::vector<std::string> problems;
        // Keeps the lines about the record but leaves out the start-up line with the version,
        // which is logged on good starts too.
        for (const auto& line : log.Texts())
            if (line.find("PlayerData") != std::string::npos && line.find("Application.version") == std::string::npos)
                problems.push_back(line);
        ASSERT_EQ(problems.size(), 1u) << "one line naming what failed";
        EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
        const std::string backupKey = DataController::UnreadableKey(DataController::PLAYER_DATA_KEY, n);
        EXPECT_NE(problems[0].find(backupKey), std::string::npos) << problems[0];

        // Saved over, and the process gone: the stored text is still there, word for word.
        world.StepFrames(1);
        // This save overwrites the damaged entry under its own key, so from here on the backup
        // slot is the only place that can still hold the old text.
        probe->savesToRaise = 1;
        world.StepFrames(1);
        RestartProcess();
        // The backup is itself JSON with the stored text, the reason and the time. Falling back to
        // an empty object makes an absent backup fail the comparisons below and not the parsing.
        auto backup = nlohmann::ordered_json::parse(Secure().GetString(backupKey, "{}"));
        EXPECT_EQ(backup.value("stored", ""), c.stored);
        EXPECT_NE(backup.value("why", "").find(c.name == std::string("a byte of the cipher text flipped") ? "" : c.why),
                  std::string::npos);
        EXPECT_FALSE(backup.value("time", "").empty());
        EXPECT_EQ(Player()->session, 2) << "the new record was saved over the unreadable one";
    }
}

TEST_F(DataControllerTest, OnlyTheNewestUnreadableRecordsAreKept) {
    // Two more than there are slots, so the first two slots are used twice.
    const int failures = DataController::KEPT_UNREADABLE + 2;
    for (int i = 1; i <= failures; ++i) {
        engine::PlayerPrefs::SetString(PlayerDataKey(), "damaged-" + std::to_string(i));
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        // Each start finds text that does not decrypt and moves it to the next slot. The place in
        // the rotation has to survive the restart, or every failure would land in slot 1.
        RestartProcess();
    }
    std::vector<std::string> kept;
    for (int slot = 1; slot <= DataController::KEPT_UNREADABLE; ++slot) {
        auto backup = nlohmann::ordered_json::parse(
            Secure().GetString(DataController::UnreadableKey(DataController::PLAYER_DATA_KEY, slot), "{}"));
        kept.push_back(backup.value("stored", ""));
    }
    // Listed by slot and not by age: failures 1 to 5 fill the five slots, then 6 replaces 1 and 7
    // replaces 2.
    EXPECT_EQ(kept, (std::vector<std::string>{"damaged-6", "damaged-7", "damaged-3", "damaged-4", "damaged-5"}));
}

TEST_F(DataControllerTest, EmptyRecordAfterAResetStartsFreshWithALogLine) {
    Secure().SetString(DataController::PLAYER_DATA_KEY, "");
    Secure().Save();
    world.Restart();
    LogCapture log;
    StartProcess();
    EXPECT_EQ(Player()->session, 1);
    EXPECT_TRUE(log.Has("\"PlayerData\" is empty"));
    // A blanked record is told apart from a damaged one: it is logged, but takes no backup slot
    // that a real record might need.
    EXPECT_EQ(Secure().GetString(DataController::UnreadableKey(DataController::PLAYER_DATA_KEY, 1), ""), "")
        << "nothing to keep";
}

TEST_F(DataControllerTest, SessionCountOfAForgedRecordStaysAtTheTop) {
    // Going through the secured service gives the text a valid cipher and digest, so the record is
    // accepted and only its values are extreme.
    Secure().SetString(DataController::PLAYER_DATA_KEY, R"({"session":2147483647,"level":0})");
    Secure().Save();
    RestartProcess();
    // Counting this start would go past the largest int; the counter stays at its limit and does
    // not wrap to a negative number.
    EXPECT_EQ(Player()->session, 2147483647);
    EXPECT_EQ(Player()->level, 1);
}

TEST_F(DataControllerTest, AutoSaveObjectsAreWrittenByEverySaveAndLoadDataReadsThem) {
    auto fallback = Pool::Get<Tally>();
    // Compares the pointers, so it asks for the very object in Pool and not an equal copy.
    EXPECT_EQ(data->LoadData<Tally>("Tally"), fallback) << "nothing stored: Pool's record";

    auto tally = std::make_shared<Tally>();
    tally->count = 3;
    // The controller keeps the shared object and writes its state at each save. The changes made
    // to tally further down therefore reach the disk without registering it again.
    data->SetAutoSaveObject("Tally", tally);
    world.StepFrames(1);
    world.app().NotifyPause(true);
    world.StepFrames(1);
    tally->count = 4;
    tally->label = "four";
    probe->savesToRaise = 1;
    world.StepFrames(1);

    RestartProcess();
    std::shared_ptr<Tally> loaded = data->LoadData<Tally>("Tally");
    EXPECT_NE(loaded, Pool::Get<Tally>()) << "a read record is newly built";
    EXPECT_EQ(loaded->count, 4);
    EXPECT_EQ(loaded->label, "four");
}
