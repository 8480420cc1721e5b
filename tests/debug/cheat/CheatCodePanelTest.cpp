// The panel on its own: entries, the opening gesture, the code, the allowlist,
// the state events and the queue of actions.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "core/Pool.h"
#include "data/Game.h"
#include "core/ICheatCodePanel.h"
#include "debug/cheat/CheatCode.h"
#include "debug/cheat/CheatCodeController.h"
#include "debug/cheat/CheatDailyCode.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TapRouter.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace Kelvo;

namespace {

constexpr int W = 1080, H = 1920;
// One second before the day changes, so a single-second step is enough to reach the next daily
// code.
constexpr long long DAY = 1798070399; // 2026-12-23 23:59:59 UTC

// Builds a locked panel on a controllable clock. Tests play the part of the UI: they set the
// public text fields and call the handlers themselves.
class CheatPanel : public ::testing::Test {
protected:
    TestWorld world;
    // Borrowed from the scene object; the fixture never deletes it.
    CheatCode* panel = nullptr;
    // Read afresh at each clock call, so a test moves time by assigning to it.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::seconds(DAY));

    // Also called by hand in the allowlist test, so it must leave a usable fixture when run
    // repeatedly. Clearing the Pool first drops records and panels registered by earlier tests.
    void SetUp() override {
        Pool::ClearAll();
        panel = engine::SceneObject::Create("CheatCode")->AddComponent<CheatCode>();
        // 5 releases open the panel once it is unlocked and 15 bring up the code prompt while it
        // is locked. The last number is the seed the daily code is computed from.
        panel->SetSettings(CheatSettings{5, 15, 0.15f, 738214});
        panel->clock = [this] { return now; };
    }
    // Copies the texts, since entries can move or vanish when the list changes.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& p : panel->Entries()) out.push_back(p.buttonText);
        return out;
    }
    // The default point lies 10 pixels from the right and top edges, inside a corner that is
    // enabled by default.
    void Taps(int n, engine::Vector2 at = {W - 10, 10}) {
        for (int i = 0; i < n; ++i) panel->OnPointerReleased(at, W, H);
    }
    // Goes through the queue as the drawn UI does, then runs it at once, including anything queued
    // earlier. The label must be the current one, because a press may rename its entry. A failed
    // assertion here leaves this helper, not the calling test.
    void Press(const std::string& label) {
        CheatCodeParam* p = panel->GetCheatCodeParam(label);
        ASSERT_NE(p, nullptr) << label;
        panel->QueuePress(p->id);
        panel->RunQueuedActions();
    }
};

} // namespace

TEST_F(CheatPanel, TheGamesTypedInputEntriesHandTheirTextsOverInOrder) {
    // AddInputs takes no panel argument, so the panel has to be registered in the Pool before the
    // call.
    Pool::Set<ICheatCodePanel>(panel);
    std::vector<std::vector<std::string>> submitted;
    CheatCodes::AddInputs("Two Fields", {{"First", "1"}, {"Second", "x"}},
                          [&](const std::vector<std::string>& typed) { submitted.push_back(typed); });
    CheatCodeParam* entry = panel->GetCheatCodeParam("Two Fields");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->inputParams.size(), 2u);
    EXPECT_EQ(entry->inputParams[1].label, "Second");
    // Only the first field is edited; the second keeps its initial "x", giving {"42", "x"}.
    entry->inputParams[0].value = "42";
    Press("Two Fields");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (std::vector<std::string>{"42", "x"}));
}

// A label identifies one entry. B was added between the two A's and ends up second to last,
// because the old A is removed rather than updated in place.
TEST_F(CheatPanel, ReAddingALabelReplacesTheEntryAndMovesItToTheEnd) {
    int first = 0, second = 0;
    panel->AddCheatCodeButton("A", [&](CheatCodeParam&) { ++first; });
    panel->AddCheatCodeButton("B", nullptr);
    panel->AddCheatCodeButton("A", [&](CheatCodeParam&) { ++second; });
    auto labels = Labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "A"), 1);
    EXPECT_EQ(labels.back(), "A");
    EXPECT_EQ(labels[labels.size() - 2], "B");
    Press("A");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    panel->RemoveCheatCodeButtonByName("A");
    EXPECT_EQ(panel->GetCheatCodeParam("A"), nullptr);
}

TEST_F(CheatPanel, TheBuiltInEntriesAreThereInTheirOrder) {
    const std::vector<std::string> expected = {
        "Show Reporter", "Show FPS", "Toggle Debug Log", "Time Scale", "RESET Player Data!!!!!", "Force Crash!!!!!",
        "Create Exception!!!!!", "RESET Player Data but same AB test", "Applovin Verbose Log: 0", "Set count inter ad",
        "Set count reward ad", "Set CMP Hashed Id", "Applovin MAX Mediation Debugger", "Adjust Sandbox: 0"};
    auto labels = Labels();
    // Guards the range built on the next line, which would run past the end of a shorter list.
    ASSERT_GE(labels.size(), expected.size());
    // Compares just the leading part, leaving room for entries appended later.
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + expected.size()), expected);
    world.StepFrames(1); // the start call adds the revenue entry
    EXPECT_EQ(Labels().back(), "Set Rev all ad");

    Press("Show FPS");
    EXPECT_TRUE(panel->showFps);
    EXPECT_NE(panel->GetCheatCodeParam("Hide FPS"), nullptr) << "the entry shows what pressing it does next";
    Press("Adjust Sandbox: 0");
    // The press stores the flipped setting and puts the new value into the label, so the old label
    // no longer finds the entry.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ADJUST_SAND_BOX", 0), 1);
    EXPECT_NE(panel->GetCheatCodeParam("Adjust Sandbox: 1"), nullptr);
}

TEST_F(CheatPanel, TheSearchIgnoresCase) {
    panel->AddCheatCodeButton("Set Level", nullptr);
    panel->AddCheatCodeButton("Set LEVEL_WIN", nullptr);
    // Lower case matches both spellings and no built-in label, so exactly the two added entries
    // remain, in list order.
    panel->searchText = "level";
    std::vector<std::string> shown;
    for (const CheatCodeParam* p : panel->VisibleEntries()) shown.push_back(p->buttonText);
    EXPECT_EQ(shown, (std::vector<std::string>{"Set Level", "Set LEVEL_WIN"}));
    panel->searchText.clear();
    EXPECT_EQ(panel->VisibleEntries().size(), panel->Entries().size());
}

// Points are in pixels with y growing downwards, and the screen size is passed along with each
// release.
TEST_F(CheatPanel, TheGestureCountsOnlyReleasesInTheEnabledCorners) {
    const engine::Vector2 topRight{W - 10, 10}, botLeft{10, H - 10}, topLeft{10, 10}, middle{W / 2, H / 2};
    EXPECT_TRUE(panel->IsInEnabledCorner(topRight, W, H));
    EXPECT_TRUE(panel->IsInEnabledCorner(botLeft, W, H));
    EXPECT_FALSE(panel->IsInEnabledCorner(topLeft, W, H)) << "not enabled by default";
    EXPECT_FALSE(panel->IsInEnabledCorner({W - 10, 200}, W, H)) << "beside the band";
    // A share of the screen height: 0.1 of 1920 reserves the top 192 pixels, so y = 10 is refused
    // while y = 202 counts.
    panel->topOffset = 0.1f;
    EXPECT_FALSE(panel->IsInEnabledCorner(topRight, W, H)) << "inside the reserved top";
    EXPECT_TRUE(panel->IsInEnabledCorner({W - 10, H * 0.1f + 10}, W, H));
    panel->topOffset = 0;

    // Locked: the short run does nothing, the long run asks for the code.
    Taps(14, botLeft);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::Hide);
    Taps(1, topRight);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput);
    // Reaching a run resets the count, so the next one starts from zero.
    EXPECT_EQ(panel->tapCount(), 0);

    // A counted release that reaches no run closes the prompt while locked.
    Taps(1);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::Hide);

    // A release outside the corners in the middle of a run starts the count again.
    Taps(9);
    panel->OnPointerReleased(middle, W, H);
    EXPECT_EQ(panel->tapCount(), 0);
    // Had the nine releases before the miss still counted, these 14 would have passed 15 and
    // opened the prompt.
    Taps(14);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::Hide);
    Taps(1);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput);
}

TEST_F(CheatPanel, TodaysCodeUnlocksForTheProcessAndAShortRunOpensDirectlyAfterwards) {
    Taps(15);
    ASSERT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput);
    const std::string today = CheatDailyCode::For(now, 738214);
    const std::string yesterday = CheatDailyCode::For(now - std::chrono::hours(24), 738214);
    // If the two codes happened to be equal, the refusal below would prove nothing.
    ASSERT_NE(today, yesterday);

    panel->passwordText = yesterday;
    panel->OnPasswordChanged();
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput) << "yesterday's code is refused";
    EXPECT_FALSE(panel->isUnlocked());

    // Spaces around the typed code are ignored.
    panel->passwordText = "  " + today + " ";
    panel->OnPasswordChanged();
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowCheatCode);
    EXPECT_TRUE(panel->isUnlocked());

    // Hiding does not lock the panel again, so 5 releases now lead straight to the list instead of
    // 15 to the prompt.
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    Taps(5);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowCheatCode);

    // At midnight UTC the code moves on: what was typed a second ago no longer opens a fresh prompt.
    now += std::chrono::seconds(1);
    // The code is worked out from the clock when asked for, not remembered from when the prompt
    // opened.
    EXPECT_NE(panel->CurrentCode(), today);
}

// A text match is not enough: the empty and all-zero ids equal an entry in their lists and are
// still refused. One entry that is not text rejects the whole list, even with the right id after
// it.
TEST_F(CheatPanel, TheAllowlistUnlocksOnlyARealListedId) {
    struct Case {
        const char* name;
        std::optional<std::string> data;
        std::string id;
        bool unlocks;
    };
    const std::string listed = "3f2a9c1e-0b7d-4e55-9a10-6c2b8d4e7f01";
    const Case cases[] = {
        {"listed id", R"(["x", ")" + listed + R"("])", listed, true},
        {"unlisted id", R"(["x"])", listed, false},
        {"no resource", std::nullopt, listed, false},
        {"empty id against an empty entry", R"([""])", "", false},
        {"all-zero id", R"(["00000000-0000-0000-0000-000000000000"])", "00000000-0000-0000-0000-000000000000", false},
        {"malformed json", R"(["x", )", listed, false},
        {"not an array", R"({"id": "x"})", listed, false},
        {"an entry that is not text", R"([1, ")" + listed + R"("])", listed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case unlocks its panel, which would make the later refusals meaningless if
        // they shared it.
        SetUp(); // a fresh, locked panel
        // With the prompt showing, an unlock must also move on to the list, while a refusal must
        // leave the prompt as it was.
        panel->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
        panel->CheckPrebuildData(c.data, c.id);
        EXPECT_EQ(panel->isUnlocked(), c.unlocks);
        EXPECT_EQ(panel->state(), c.unlocks ? ShowCheatCodeState::ShowCheatCode : ShowCheatCodeState::ShowPasswordInput);
    }
}

TEST_F(CheatPanel, StateChangesFireTheirEventsAndBlockTheGamesTaps) {
    std::vector<std::string> heard;
    panel->onCheatCodeOpen.push_back([&] { heard.push_back("open"); });
    panel->onCheatCodeClose.push_back([&] { heard.push_back("close"); });
    // Records the numeric state, so Hide is heard as 0, the prompt as 1 and the list as 2.
    panel->onCheatCodeStateChange.push_back([&](ShowCheatCodeState s) { heard.push_back(std::to_string(int(s))); });

    EXPECT_EQ(engine::TapRouter::Route({500, 900}), engine::TapRouter::Target::None);
    panel->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
    EXPECT_EQ(engine::TapRouter::Route({500, 900}), engine::TapRouter::Target::Ui) << "the open panel takes every press";
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    // Three changes give three numbers but a single "open" and a single "close", since going from
    // prompt to list is not another opening. On hiding, the state callback runs before the close
    // callback.
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "open", "2", "0", "close"}));
    EXPECT_TRUE(panel->haveOpenedCheatCode);
    EXPECT_EQ(engine::TapRouter::Route({500, 900}), engine::TapRouter::Target::None);
}

TEST_F(CheatPanel, QueuedActionsRunAfterTheFrameAndAFailureIsLoggedNotThrown) {
    LogCapture log;
    int ran = 0;
    // The handler writes to self after the list has grown, so the reference it receives must
    // outlast that growth.
    panel->AddCheatCodeButton("Grows the list", [&](CheatCodeParam& self) {
        // Enough entries to move the list while this one runs.
        for (int i = 0; i < 64; ++i) panel->AddCheatCodeButton("extra " + std::to_string(i), nullptr);
        self.buttonText = "Grown";
        ++ran;
    });
    panel->AddCheatCodeButton("Counts", [&](CheatCodeParam&) { ++ran; });
    CheatCodeParam* exception = panel->GetCheatCodeParam("Create Exception!!!!!");
    ASSERT_NE(exception, nullptr);
    // Ids are kept instead of pointers, because an entry's address may change once the list grows.
    const auto exceptionId = exception->id;
    const auto grows = panel->GetCheatCodeParam("Grows the list")->id;
    const auto counts = panel->GetCheatCodeParam("Counts")->id;

    // A pick carries the chosen option along with the id; that option is stored in the dropdown,
    // which is why its value is 1 below.
    panel->QueuePick(exceptionId, static_cast<int>(CheatCodeExceptionType::OutOfRange));
    panel->QueuePress(grows);
    panel->QueuePress(counts);
    EXPECT_EQ(ran, 0) << "nothing runs while the frame is drawn";
    panel->RunQueuedActions();
    // One from the growing action and one from the counting action, both queued behind the one
    // that throws.
    EXPECT_EQ(ran, 2) << "a failing action does not stop the ones after it";
    EXPECT_TRUE(log.Has("Create Exception!!!!!")) << "the failure names its cheat";
    EXPECT_TRUE(log.Has("index out of range"));
    EXPECT_EQ(panel->GetCheatCodeParamById(exceptionId)->dropdownParam->value, 1);
    EXPECT_NE(panel->GetCheatCodeParam("Grown"), nullptr) << "the relabel reached the entry after the list moved";

    // A press on an entry that is gone by the time it runs does nothing.
    panel->QueuePress(counts);
    panel->RemoveCheatCodeButtonByName("Counts");
    panel->RunQueuedActions();
    EXPECT_EQ(ran, 2);
}

TEST_F(CheatPanel, TypedNumbersThatDoNotParseChangeNothing) {
    LogCapture log;
    // The time scale is static, so it starts from a known value here and is put back afterwards to
    // keep it from leaking into other tests.
    engine::Time::timeScale = 1;
    auto typeInto = [&](const std::string& label, const std::string& text) {
        panel->GetCheatCodeParam(label)->inputParams[0].value = text;
        Press(label);
    };
    // Covers trailing letters, no text, a negative scale, a non-number and a value too large for a
    // float.
    for (const char* bad : {"2abc", "", "-1", "nan", "1e99"}) {
        SCOPED_TRACE(bad);
        typeInto("Time Scale", bad);
        EXPECT_EQ(engine::Time::timeScale, 1.f);
    }
    EXPECT_TRUE(log.Has("nothing changed"));
    // Surrounding spaces are trimmed here, unlike in the secured store's number parsing.
    typeInto("Time Scale", " 2.5 ");
    EXPECT_EQ(engine::Time::timeScale, 2.5f);
    engine::Time::timeScale = 1;

    typeInto("Set count inter ad", "12abc");
    // The default of 0 comes back because the refused text wrote nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EventCount.show_full_ad", 0), 0);
    typeInto("Set count inter ad", "12");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EventCount.show_full_ad", 0), 12);
}

TEST_F(CheatPanel, ObjectEntriesEditTheLiveRecordAndToggleAsAGroup) {
    Pool::Set<Game>(std::make_shared<Game>());
    int changes = 0;
    // The fields are described apart from any record; the entries fetch the current Game from the
    // Pool when pressed.
    panel->AddCheatCodeFromObject("Game", CheatCodeController::GameFields(), [&] { ++changes; });
    EXPECT_EQ(panel->GetCheatCodeParam("Game/isDebugReset: False"), nullptr) << "the reset flag is no switch";
    EXPECT_NE(panel->GetCheatCodeParam("Game/abVersion"), nullptr);
    EXPECT_EQ(panel->GetCheatCodeParam("Game/timeStartLevel"), nullptr) << "date-times are not offered";

    // An AB pick replaces the record; the entries reach the new one.
    auto fresh = std::make_shared<Game>();
    // Entries holding on to the first record would now edit an object the game no longer uses.
    Pool::Set<Game>(fresh);
    Press("Game/isHaveShop: False");
    EXPECT_TRUE(fresh->isHaveShop);
    EXPECT_NE(panel->GetCheatCodeParam("Game/isHaveShop: True"), nullptr);

    panel->GetCheatCodeParam("Game/abVersion")->inputParams[0].value = "12abc";
    Press("Game/abVersion");
    EXPECT_EQ(fresh->abVersion, 0);
    panel->GetCheatCodeParam("Game/abVersion")->inputParams[0].value = "41";
    Press("Game/abVersion");
    EXPECT_EQ(fresh->abVersion, 41);
    // The shop switch and the 41 count; the refused "12abc" does not reach the callback.
    EXPECT_EQ(changes, 2) << "only real changes are reported";

    // Taken while the group is showing, before "After" is added, so later totals are this number
    // plus one.
    const size_t all = panel->Entries().size();
    panel->AddCheatCodeButton("After", nullptr);
    Press("Toggle Game Params");
    EXPECT_NE(panel->GetCheatCodeParam("Toggle Game Params: False"), nullptr);
    EXPECT_EQ(panel->GetCheatCodeParam("Game/abVersion"), nullptr);
    // The total is lower even with "After" added, so the toggle took out more than one entry.
    EXPECT_LT(panel->Entries().size(), all);
    Press("Toggle Game Params: False");
    EXPECT_NE(panel->GetCheatCodeParam("Game/abVersion"), nullptr);
    EXPECT_EQ(panel->Entries().size(), all + 1);
    // rfind with position 0 tests whether the label starts with "Game/".
    EXPECT_EQ(panel->Entries().back().buttonText.rfind("Game/", 0), 0u) << "brought back at the end";

    // Added again (each opening does) after the record changed elsewhere: one entry per field.
    Pool::Set<Game>(std::make_shared<Game>());
    // The old switch reads "True" and the new record gives "False", so replacing by equal label
    // would leave both. The group's earlier entries have to go first, which keeps the total at all
    // + 1.
    panel->AddCheatCodeFromObject("Game", CheatCodeController::GameFields(), nullptr);
    EXPECT_EQ(panel->GetCheatCodeParam("Game/isHaveShop: True"), nullptr);
    EXPECT_NE(panel->GetCheatCodeParam("Game/isHaveShop: False"), nullptr);
    EXPECT_EQ(panel->Entries().size(), all + 1);
}

TEST_F(CheatPanel, ForceCrashEndsTheProcess) {
    // This style starts the test binary again for the child process, so the fixture is built there
    // from scratch rather than forked together with running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CheatCodeParam* crash = panel->GetCheatCodeParam("Force Crash!!!!!");
    ASSERT_NE(crash, nullptr);
    const auto id = crash->id;
    // The statement runs in the child, so the abort does not end the test run. Unlike the
    // exception entry, whose failure is caught and logged, this one must bring the process down.
    // The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            panel->QueuePick(id, 2);
            panel->RunQueuedActions();
        },
        ::testing::KilledBySignal(SIGABRT), "");
}
