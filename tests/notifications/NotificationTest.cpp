/*
 * Drives the local reminders from the player's level to the list of pending notifications, with a
 * scene that holds just the event, module and notification controllers. Start builds that scene as
 * a fresh process would, and Pause plays the player leaving, which is when reminders are
 * scheduled. The results are read from the backend's pending list and from captured log lines, so
 * a test chooses what it counts by opening its LogCapture before or after Start.
 */
#include "notifications/BaseNotification.h"
#include "notifications/NotificationBehaviour.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationData.h"

#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/ICheatCodePanel.h"
#include "core/ModuleController.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace Kelvo;

namespace {

// One reminder with its own text after 2 hours, and one without text after 1 day, which has to
// draw from the pool of three.
NotificationData TwoReminders() {
    NotificationData data;
    data.listMgs = {"pool a", "pool b", "pool c"};
    data.listInfo = {{"come back", 2, NotificationTimeType::Hour}, {"", 1, NotificationTimeType::Day}};
    return data;
}

/// A panel that keeps what was offered, so a test can press its buttons.
class RecordingPanel : public engine::Behaviour, public ICheatCodePanel {
public:
    // Part of the interface, but no test here looks at dropdown buttons, so it is ignored.
    void AddCheatCodeButtonWithDropdown(const std::string&, std::function<void(int)>, std::vector<std::string>,
                                        int) override {}
    // Keeps the last offer only. The callback is stored, not called, so a test decides when to
    // submit and with what text.
    void AddCheatCodeWithInputs(const std::string& buttonText, std::vector<std::pair<std::string, std::string>> inputs,
                                std::function<void(const std::vector<std::string>&)> onSubmit) override {
        label = buttonText;
        this->inputs = std::move(inputs);
        submit = std::move(onSubmit);
    }
    std::string label;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::function<void(const std::vector<std::string>&)> submit;
};

} // namespace

// Log filter, Pool and Controllers are global, so Start resets them before building and TearDown
// leaves them clean for other suites. Tests may call Start more than once.
class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Start lowers the filter to read informational lines; here the value from before the test
        // comes back.
        engine::Log::SetFilter(m_FilterWas);
        Pool::ClearAll();
        Controllers::Clear();
    }

    /// The controller scene's reminder parts, for a player at `level`.
    /// inScene, when given, adds to the scene as it is built.
    void Start(int level, NotificationData data = TwoReminders(), std::function<void()> inScene = {}) {
        world.Restart(); // a fresh process: the module holder of an earlier case is gone
        Pool::ClearAll();
        Controllers::Clear();
        // The permission request is remembered for the whole process, so without this a case would
        // depend on whether an earlier one had already asked.
        NotificationBehaviour::ForgetAuthorizationRequest();
        auto player = std::make_shared<PlayerSecret>();
        player->level = level;
        // The record must be in the Pool before the scene loads, since the level at start decides
        // whether reminders are set up.
        Pool::Set(player);
        engine::SceneManager::Register("NotificationTest", [inScene](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>();
            engine::SceneObject::Create("ModuleController")->AddComponent<ModuleController>();
            NotificationController::AddToControllerScene(root->transform());
            if (inScene) inScene();
        });
        engine::SceneManager::LoadScene("NotificationTest");
        // The holder hides informational lines outside development runs; these tests read them.
        engine::Log::SetFilter(engine::LogType::Log);
        world.StepFrames(1);
        module = NotificationController::Module();
        ASSERT_NE(module, nullptr);
        // Replaces the module's data after the first frame and before any pause, so the schedules
        // use the test's entries.
        module->SetData(std::make_shared<NotificationData>(std::move(data)));
        controller = Controllers::Get<NotificationController>();
        ASSERT_NE(controller, nullptr);
    }

    // Tells the app it goes to the background and runs a frame so that the controller can react.
    void Pause() {
        world.app().NotifyPause(true);
        world.StepFrames(1);
    }
    // A reference to the backend's live list: a later pause changes what it shows, so tests call
    // this again instead of keeping an element.
    const std::vector<ScheduledNotification>& Pending() { return module->Backend()->pending(); }

    TestWorld world;
    engine::LogType m_FilterWas = engine::Log::Filter();
    NotificationBehaviour* module = nullptr;
    NotificationController* controller = nullptr;
};

// Two thresholds meet here: level 4 is enough when the app starts, but a win during the run needs
// level 5. Permission is asked on such a win, not at start.
TEST_F(NotificationTest, RemindersStartFromLevelFourOrAWinBeyondIt) {
    struct Case {
        int startLevel;
        int levelAtWin; ///< 0: no win
        bool scheduled;
        int permissionRequests;
    };
    const Case cases[] = {
        {3, 0, false, 0}, // a level-3 player gets nothing even when pausing
        {4, 0, true, 0},  // level 4 at start: from this start on, no permission yet
        {3, 4, false, 0}, // reaching 4 by a win waits for the next start
        {3, 5, true, 1},  // a win at 5 switches them on at once and asks permission
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startLevel << ", win at " << c.levelAtWin);
        // Opened before Start, so that a permission request made during start-up would be counted
        // too.
        LogCapture log;
        Start(c.startLevel);
        if (c.levelAtWin > 0) {
            // The level is raised before the event, because the handler reads the record as it
            // stands after the win.
            Pool::Get<PlayerSecret>()->level = c.levelAtWin;
            EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
        }
        Pause();
        EXPECT_EQ(controller->IsInitNoti(), c.scheduled);
        EXPECT_EQ(Pending().size(), c.scheduled ? 2u : 0u);
        EXPECT_EQ(log.Count("Notification: ScheduleNotification"), c.scheduled ? 2 : 0);
        EXPECT_EQ(log.Count("Notification: RequestAuthorization"), c.permissionRequests);
    }
}

TEST_F(NotificationTest, EveryLeaveReplacesTheSeriesAndResumingLeavesItAlone) {
    Start(6);
    LogCapture log;
    Pause();
    world.app().NotifyPause(false);
    world.StepFrames(1);
    Pause();
    ASSERT_EQ(Pending().size(), 2u) << "the second pause replaced the first series";
    // One cancel per pause; the resume in between adds none. Cancelling before scheduling is what
    // keeps the list at 2 instead of 4.
    EXPECT_EQ(log.Count("Notification: CancelAllNotification"), 2);
    EXPECT_EQ(Pending()[0].message, "come back");
    EXPECT_EQ(Pending()[0].title, engine::Application::productName);
    // The amount times the unit in seconds: 2 hours are 7200, and 1 day is 86400.
    EXPECT_DOUBLE_EQ(Pending()[0].delay.count(), 2 * 3600.0);
    EXPECT_DOUBLE_EQ(Pending()[1].delay.count(), 86400.0);

    world.app().RequestQuit();
    world.StepFrames(1);
    EXPECT_EQ(log.Count("Notification: CancelAllNotification"), 3) << "quitting schedules too";
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(NotificationTest, AnEmptyMessageDrawsFromThePoolEachTime) {
    // A fixed seed makes the draws repeat from run to run, so the check for more than one distinct
    // text cannot fail by chance.
    engine::Random::InitState(7);
    Start(6);
    std::set<std::string> drawn;
    for (int i = 0; i < 30; ++i) {
        Pause();
        ASSERT_EQ(Pending().size(), 2u);
        EXPECT_EQ(Pending()[0].message, "come back") << "an authored text is kept";
        drawn.insert(Pending()[1].message);
    }
    const std::set<std::string> pool{"pool a", "pool b", "pool c"};
    for (const std::string& m : drawn) EXPECT_TRUE(pool.count(m)) << m;
    EXPECT_GT(drawn.size(), 1u) << "drawn afresh at every leave";
}

// An entry that cannot be scheduled must not hold up those after it, so the one good entry stands
// last. The number in each log line is the position in listInfo: 0 lacks a text, and 1 to 5 have a
// delay that is not above zero, not finite or too long.
TEST_F(NotificationTest, UnschedulableEntriesAreSkippedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NotificationData data;
    data.listMgs = {};
    data.listInfo = {
        {"", 1, NotificationTimeType::Hour},      // no text and an empty pool
        {"zero", 0, NotificationTimeType::Hour},  // now is not later
        {"past", -2, NotificationTimeType::Day},
        {"nan", nan, NotificationTimeType::Second},
        {"inf", inf, NotificationTimeType::Day},
        {"ten years", 3650, NotificationTimeType::Day},
        {"good", 90, NotificationTimeType::Second},
    };
    Start(6, data);
    LogCapture log;
    Pause();
    ASSERT_EQ(Pending().size(), 1u);
    EXPECT_EQ(Pending()[0].message, "good");
    EXPECT_TRUE(log.Has("reminder 0 skipped, it has no text"));
    for (int skipped = 1; skipped <= 5; ++skipped)
        EXPECT_TRUE(log.Has("reminder " + std::to_string(skipped) + " skipped, its delay")) << skipped;
}

TEST_F(NotificationTest, PermissionIsAskedOncePerProcess) {
    Start(8);
    // Opened after Start, so an Init line counted here could only come from the wins.
    LogCapture log;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    EXPECT_EQ(log.Count("Notification: RequestAuthorization"), 1);
    EXPECT_EQ(log.Count("Notification: Init"), 0) << "already initialised at start";
}

TEST_F(NotificationTest, TimeSpanReadsTheTimeType) {
    NotificationData data;
    // The factors are 1, 3600 and 86400, so 1.5 hours give 5400. A time type outside the enum, 7
    // here, is read as days.
    data.listInfo = {{"s", 30, NotificationTimeType::Second},
                     {"h", 1.5f, NotificationTimeType::Hour},
                     {"d", 2, NotificationTimeType::Day},
                     {"other", 1, static_cast<NotificationTimeType>(7)}};
    const double expected[] = {30, 5400, 172800, 86400};
    for (int id = 0; id < 4; ++id) EXPECT_DOUBLE_EQ(data.GetTimeSpan(id).count(), expected[id]) << id;
    // An id past the end of the list gives an empty text.
    EXPECT_EQ(data.GetMessage(9), "");
}

TEST_F(NotificationTest, TheCheatPanelTestReminderTakesOnlyAWholeNumber) {
    RecordingPanel* panel = nullptr;
    // The panel goes into the Pool while the scene is being built, so it is there when the
    // notification code offers its button. Capturing by reference is fine because Start runs the
    // function before it returns.
    Start(6, TwoReminders(), [&] {
        auto* object = engine::SceneObject::Create("Panel");
        panel = object->AddComponent<RecordingPanel>();
        Pool::Set<ICheatCodePanel>(panel);
    });
    ASSERT_EQ(panel->label, "Send Test Notification");
    ASSERT_EQ(panel->inputs.size(), 1u);
    EXPECT_EQ(panel->inputs[0], (std::pair<std::string, std::string>{"Second", "10"}));

    LogCapture log;
    // A trailing letter, nothing at all, a sign, an exponent, a value above 86400 and a hex
    // prefix. Each must leave the stored time at 0, so a partly readable number is not accepted
    // either.
    for (const char* bad : {"12abc", "", "-5", "1e3", "99999999999", "0x10"}) {
        panel->submit({bad});
        EXPECT_EQ(module->Backend()->m_CheatCodeShowNotificationTime, 0) << bad;
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Send Test Notification: '12abc' is not a number of seconds from 0 to 86400"), 1);
    // Spaces around the number are allowed. The test reminder comes on top of the two regular ones
    // at the next pause and is first in the list, with a text from the pool.
    panel->submit({" 30 "});
    Pause();
    ASSERT_EQ(Pending().size(), 3u);
    EXPECT_DOUBLE_EQ(Pending()[0].delay.count(), 30.0);
    EXPECT_TRUE(std::set<std::string>({"pool a", "pool b", "pool c"}).count(Pending()[0].message));
}

// Checks the reminder data that Load returns, not a test's own. Each entry must meet the rules
// that would otherwise get it skipped: a delay above zero and up to the maximum, and a text of its
// own or from the pool.
TEST(NotificationDataFile, TheAuthoredRemindersAllSchedule) {
    auto data = NotificationData::Load();
    // Stops here if loading failed, since the optional is dereferenced below.
    ASSERT_TRUE(data.has_value());
    ASSERT_FALSE(data->listMgs.empty());
    ASSERT_FALSE(data->listInfo.empty());
    for (int id = 0; id < static_cast<int>(data->listInfo.size()); ++id) {
        const double seconds = data->GetTimeSpan(id).count();
        EXPECT_GT(seconds, 0) << id;
        EXPECT_LE(seconds, NotificationBehaviour::MAX_DELAY_SECONDS) << id;
        EXPECT_FALSE(data->GetMessage(id).empty()) << id;
    }
}
