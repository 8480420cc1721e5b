// Cost of keeping the player record: one save (serialise, encrypt, commit) and one
// start-up load (key derivation, store opened from disk, record decrypted and read).
// A save runs inside a frame, so it must stay well under 16 ms.
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/Pool.h"
#include "data/BuildSettings.h"
#include "data/DataController.h"
#include "data/JsonModule.h"
#include "data/PlayerSecret.h"
#include "data/SecurityPrefs.h"
#include "services/ServicesController.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Kelvo;

namespace {

/// A player some weeks in: every mode played, a full shop history, several AB versions.
void FillRealisticRecord(PlayerSecret& p) {
    p.session = 140;
    p.lastVersion = "1.9.3";
    p.gold = 48'250;
    p.level = p.levelTracking = 612;
    p.levelFirstTime = 611;
    p.countPlayLevel = 2;
    p.sessionStartLevel = 139;
    for (int v = 0; v < 12; ++v) p.AddUserVersion("1." + std::to_string(v) + ".0", "ab_v" + std::to_string(v % 4), false);
    p.wsp = {1, 4, 2};
    p.giftBox = {2, 203};
    p.shopBG.select = "background_17";
    for (int i = 0; i < 40; ++i) p.shopBG.unlock.push_back((i % 2 ? "skin_ball_" : "background_") + std::to_string(i));
    for (int i = 40; i < 46; ++i) p.shopBG.preUnlock.push_back("background_" + std::to_string(i));
    for (int i = 0; i < 90; ++i) p.shopBG.ads.push_back("skin_tube_" + std::to_string(i % 15));
    p.gameMode = "NORMAL";
    p.gameModeTracking = "BOSS";
    p.GetLevelModePlayInfo("NORMAL").level = 612;
    p.specialMode.level = 58;
    p.SetBossLevel(612);
    p.cooldownTime.shopAdsGold = 638'400'000'000'000'000;
}

class World {
public:
    World() {
        engine::Log::SetConsoleEnabled(false);
        m_Dir = std::filesystem::temp_directory_path() / ("kelvo-bench-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        engine::AppOptions options;
        options.dataDir = m_Dir.string();
        m_App = std::make_unique<engine::App>(options);
        engine::PlayerPrefs::Open(m_Dir);
        engine::SceneManager::Register("Bench", [this](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>();
            engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
            data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
        });
        engine::SceneManager::LoadScene("Bench");
        m_App->Frame();
        FillRealisticRecord(*Pool::Get<PlayerSecret>());
    }
    ~World() {
        m_App.reset();
        engine::PlayerPrefs::Close();
        Pool::ClearAll();
        std::filesystem::remove_all(m_Dir);
    }
    const std::filesystem::path& dir() const { return m_Dir; }
    DataController* data = nullptr;

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<engine::App> m_App;
};

void BM_SaveData(benchmark::State& state) {
    World world;
    PlayerSecret& player = *Pool::Get<PlayerSecret>();
    for (auto _ : state) {
        ++player.gold; // a real change, so every commit writes
        world.data->SaveData();
    }
    state.counters["record_bytes"] = static_cast<double>(JsonModule::Default().ToJson(player).size());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_StartupLoad(benchmark::State& state) {
    World world;
    world.data->SaveData();
    const std::string settings = BuildSettings::DefaultPath();
    for (auto _ : state) {
        engine::PlayerPrefs::Open(world.dir());
        SecurityPrefs::InitFromSettings(settings);
        Pool::ClearAll();
        world.data->BehaviourAwake();
        benchmark::DoNotOptimize(Pool::Get<PlayerSecret>()->gold);
    }
    if (Pool::Get<PlayerSecret>()->gold != 48'250) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
