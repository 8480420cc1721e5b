#include "debug/tools/EditorHelper.h"
#include "debug/tools/SandboxController.h"
#include "debug/tools/SandboxScene.h"
#include "debug/tools/TestController.h"

#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "core/Secrets.h"
#include "data/BuildSettings.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/SecurityPrefs.h"
#include "game/GamePlayGroup.h"
#include "services/SaveLog.h"
#include "ui/UIGroup.h"
#include "wsp/CustomLevel.h"
#include "wsp/CustomTube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace Kelvo;

namespace {

std::string PlayerKey() { return SecurityPrefs::SecureKey(DataController::PLAYER_DATA_KEY); }

/// Informational lines are shown while it lives (the tests read some).
struct ShowInfoLines {
    ShowInfoLines() { engine::Log::SetFilter(engine::LogType::Log); }
    ~ShowInfoLines() { engine::Log::SetFilter(was); }
    engine::LogType was = engine::Log::Filter();
};

} // namespace

class SandboxTest : public ::testing::Test {
protected:
    void TearDown() override {
        Pool::ClearAll();
        Controllers::Clear();
    }
    void Load(std::function<void(engine::Scene&)> extra = {}) {
        Pool::ClearAll();
        Controllers::Clear();
        SandboxScene::Register(std::move(extra));
        engine::SceneManager::LoadScene(SandboxScene::NAME);
        world.Step(0.5);
        sandbox = Controllers::Get<SandboxController>();
        ASSERT_NE(sandbox, nullptr);
    }
    ShowInfoLines showInfo;
    TestWorld world;
    SandboxController* sandbox = nullptr;
};

TEST_F(SandboxTest, WithoutAHandMadeLevelItShowsTheInGameScreenAndBuildsNothing) {
    Load();
    auto game = Pool::Get<Kelvo::Game>();
    EXPECT_TRUE(game->isSandBox);
    EXPECT_FALSE(game->isCustomLevel);
    EXPECT_FALSE(sandbox->isPlayingCustomLevel());
    UIGroup* ui = Pool::Get<UIGroup>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->ScreenInGame(), nullptr);
    EXPECT_TRUE(ui->ScreenInGame()->sceneObject().activeInHierarchy());
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_TRUE(gameplay->IsInGame());
    WSP::WaterSortPuzzle* board = Pool::Get<WSP::WaterSortPuzzle>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->listTube.empty()) << "no level was built";
}

TEST_F(SandboxTest, PlaysTheBoardsHandMadeLevel) {
    Load([](engine::Scene& scene) {
        auto* levelObject = engine::SceneObject::Create("HandMade", nullptr, false);
        auto* level = levelObject->AddComponent<WSP::CustomLevel>();
        level->useDataBalls = true;
        const std::vector<std::vector<int>> tubes{{0, 1, 0, 1}, {1, 0, 1, 0}, {}};
        for (const auto& colours : tubes) {
            auto* tube = engine::SceneObject::Create("Tube", &levelObject->transform())->AddComponent<WSP::CustomTube>();
            tube->size = 4;
            tube->listColorID = colours;
        }
        for (const auto& root : scene.roots())
            if (auto* board = root->GetComponentInChildren<WSP::WaterSortPuzzle>(true)) board->customLevel = level;
    });
    EXPECT_TRUE(sandbox->isPlayingCustomLevel());
    EXPECT_TRUE(Pool::Get<Kelvo::Game>()->isCustomLevel);
    WSP::WaterSortPuzzle* board = Pool::Get<WSP::WaterSortPuzzle>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->listTube.size(), 3u);
    EXPECT_TRUE(board->sceneObject().activeInHierarchy());
}

TEST_F(SandboxTest, NothingOfTheSandboxIsSaved) {
    Load();
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(PlayerKey())) << "loading writes nothing";
    EventController::RaiseEvent(EventList::SAVE_DATA);
    world.StepFrames(1);
    world.app().NotifyPause(true);
    world.StepFrames(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerKey()));

    // The same request under ordinary switches does write: the flag is what stops it.
    Pool::Get<Kelvo::Game>()->isSandBox = false;
    EventController::RaiseEvent(EventList::SAVE_DATA);
    world.StepFrames(1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(PlayerKey()));
}

TEST_F(SandboxTest, RunLogKeepsMessagesOfOneSecondInArrivalOrder) {
    Load();
    LogCapture log;
    EventController::RaiseEvent(EventList::NONE);
    engine::Log::Warning("first of two");
    engine::Log::Warning("second of two");
    const std::vector<Logs> entries = SaveLog::GetLog();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].condition, "first of two");
    EXPECT_EQ(entries.back().condition, "second of two");
    EXPECT_EQ(entries.back().type, "Warning");
    EXPECT_FALSE(entries.back().dateTime.empty());
    EXPECT_EQ(log.Count("event none"), 1) << "the sandbox hears NONE";
}

TEST(TestControllerTest, SpaceReloadsTheFirstScene) {
    ShowInfoLines showInfo;
    TestWorld world;
    int loads = 0;
    engine::SceneManager::Register(TestController::FIRST_SCENE, [&loads](engine::Scene&) { ++loads; });
    engine::SceneManager::Register("TestBench", [](engine::Scene&) {
        auto* root = engine::SceneObject::Create("EventController");
        root->AddComponent<EventController>();
        engine::SceneObject::Create("TestController", &root->transform())->AddComponent<TestController>();
    });
    engine::SceneManager::LoadScene("TestBench");
    LogCapture log;
    world.StepFrames(2);
    EXPECT_EQ(loads, 0);
    engine::Input::InjectKey(engine::Key::Space, true);
    world.StepFrames(1);
    engine::Input::InjectKey(engine::Key::Space, false);
    world.StepFrames(1);
    EXPECT_EQ(log.Count("Reload Scene"), 1);
    EXPECT_EQ(loads, 1);
    Controllers::Clear();
    Pool::ClearAll();
}

class EditorHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kelvo-editorhelper-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Settings(const std::string& url, const std::string& token) {
        const auto path = dir / "settings.json";
        std::ofstream(path) << nlohmann::json{{"sheetRelayUrl", url}, {"sheetRelayToken", token}}.dump();
        return path.string();
    }
    /// The relay token the build ships with, read from the settings file as the game reads it.
    static std::string ShippedToken() {
        std::ifstream in(BuildSettings::DefaultPath());
        return nlohmann::json::parse(in).at("sheetRelayToken").get<std::string>();
    }
    std::filesystem::path dir;
};

TEST_F(EditorHelperTest, BuildsTheRelayPostFromTheSettingsFile) {
    LogCapture log;
    // Quotes and backslashes in the address stay inside their JSON string.
    const std::string sheet = "https://docs.example.com/sheet?id=\"a\\b\"&x=1";
    std::string error;
    auto request = EditorHelper::GetWebRequestCsvFromAuthUrl(sheet, &error);
    ASSERT_TRUE(request.has_value()) << error;
    EXPECT_EQ(request->method, "POST");
    EXPECT_TRUE(request->bufferedDownload);
    EXPECT_TRUE(request->url.starts_with("https://"));
    EXPECT_TRUE(request->url.ends_with("/google-middle-man"));
    EXPECT_EQ(request->headers, std::vector<std::string>{"Content-Type: application/json"});
    const auto body = nlohmann::ordered_json::parse(request->body);
    const std::string token = ShippedToken();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(body, (nlohmann::ordered_json{{"token", token}, {"sheetUrl", sheet}, {"format", "jsonarray"}}));
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(Secrets::Scrub("token " + token).find(token), std::string::npos) << "a stray log line would be scrubbed";
}

TEST_F(EditorHelperTest, RefusesWhatIsNotHttpsOrHasNoToken) {
    struct Case {
        std::string sheet, relay, token, why;
    };
    const Case cases[] = {
        {"http://docs.example.com/s", "https://relay.example.com/google-middle-man", "tok123456", "sheet address"},
        {"https://", "https://relay.example.com/google-middle-man", "tok123456", "sheet address"},
        {"ftp://docs.example.com/s", "https://relay.example.com/google-middle-man", "tok123456", "sheet address"},
        {"https://docs.example.com/s", "http://relay.example.com/google-middle-man", "tok123456", "relay address"},
        {"https://docs.example.com/s", "http://localhost@relay.example.com/x", "tok123456", "relay address"},
        {"https://docs.example.com/s", "ftp://127.0.0.1/x", "tok123456", "relay address"},
        {"https://docs.example.com/s", "https://relay.example.com/google-middle-man", "", "sheetRelayToken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet + " via " + c.relay);
        LogCapture log;
        std::string error;
        EXPECT_FALSE(EditorHelper::GetWebRequestCsvFromAuthUrl(c.sheet, &error, Settings(c.relay, c.token)));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        if (!c.token.empty()) {
            EXPECT_EQ(error.find(c.token), std::string::npos);
        }
    }
    std::string error;
    // A relay on this machine may speak plain http.
    EXPECT_TRUE(EditorHelper::GetWebRequestCsvFromAuthUrl("https://docs.example.com/s", &error,
                                                          Settings("http://127.0.0.1:8080/relay", "tok123456")))
        << error;
    EXPECT_FALSE(EditorHelper::GetWebRequestCsvFromAuthUrl("https://docs.example.com/s", &error,
                                                           (dir / "missing.json").string()));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}
