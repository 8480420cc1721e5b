// Whatever bytes an authored configuration file holds, its loader must give a
// usable configuration (the defaults at worst): never a crash, a hang, an escaping
// exception or a value the game could not play with.
//
// The first byte picks the file; the rest is written as that file into a scratch
// assets folder and read by the loader the game uses:
//   0 game_config.json       4 palette_reskin_v3.json   8 analytics_event_table.json
//   1 services_config.json   5 wsp_levels.json          9 backgrounds.json
//   2 build_settings.json    6 wsp_custom_levels.json   10 sdk_settings.json (data folder)
//   3 ssp_levels.json        7 ui_theme.json
// Built without libFuzzer, ReplayMain.cpp replays corpus files or folders through it.
#include "data/BuildSettings.h"
#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Theme.h"
#include "sdk/SdkSettings.h"
#include "services/ServicesConfig.h"
#include "ssp/ListLevelConfigSSP.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/PaletteFile.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Scratch {
    fs::path root;
    fs::path data;
};

const Scratch& Setup() {
    static const Scratch scratch = [] {
        engine::Log::SetConsoleEnabled(false);
        const fs::path shipped = engine::Resources::root();
        std::string pattern = (fs::temp_directory_path() / "kelvo-fuzz-config-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Scratch s{pattern, fs::path(pattern) / "data"};
        fs::create_directories(s.root / "config");
        fs::create_directories(s.data);
        // The shipped files stand beside the fuzzed one, as in a real assets folder.
        fs::copy(shipped / "config", s.root / "config", fs::copy_options::recursive);
        engine::Resources::SetRoot(s.root.string());
        std::atexit([] { std::error_code ec; fs::remove_all(Setup().root, ec); });
        return s;
    }();
    return scratch;
}

struct Target {
    const char* file;
    void (*read)(const Scratch&);
};

void Write(const fs::path& path, const std::string& body) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << body;
}

void ReadGameConfig(const Scratch&) {
    auto config = Kelvo::GameConfig::Load();
    const auto& rows = config->difficultConfigWSP;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].FirstLevel() > rows[i].FirstLevel()) __builtin_trap();
    for (int level : {1, 2, 7, 100, 10000})
        if (config->GetColorCountWSP(level) < 1) __builtin_trap();
}

void ReadServicesConfig(const Scratch&) { (void)Kelvo::ServicesConfig::Load(); }

void ReadBuildSettings(const Scratch&) {
    auto secrets = Kelvo::BuildSettings::LoadSecurePrefs(Kelvo::BuildSettings::DefaultPath());
    if (secrets && (secrets->passPhrase1.size() != 32 || secrets->passPhrase2.size() != 32)) __builtin_trap();
}

void ReadSspLevels(const Scratch&) {
    auto list = Kelvo::SSP::ListLevelConfigSSP::Load();
    if (!list) return;
    for (int level : {1, 2, 5, 50, 5000}) {
        Kelvo::SSP::LevelConfig row = list->GetLevelConfig(level);
        if (row.numberRow < 1 || row.numberRow > 2 || row.numberScrew < 1 ||
            row.numberScrew > Kelvo::SSP::ListLevelConfigSSP::MAX_SCREW)
            __builtin_trap();
    }
}

// The palette and both level files meet in the catalogue: deal the levels the
// files can name, as the board would.
void ReadLevelFiles(const Scratch&) {
    std::string error;
    (void)Kelvo::WSP::PaletteFile::Load(Kelvo::WSP::PaletteFile::RESKIN_V3, error);
    Kelvo::WSP::LevelCatalogue catalogue = Kelvo::WSP::LevelCatalogue::LoadShipped();
    for (int level = 1; level <= 12; ++level) (void)catalogue.GetLevelData(level);
}

void ReadUiTheme(const Scratch&) {
    engine::UiTheme::Load();
    (void)engine::UiTheme::Current().Style("Button.Booster");
}

void ReadBackgrounds(const Scratch&) {
    Kelvo::BackgroundGroup group;
    (void)group.LoadConfig("config/backgrounds.json");
}

void ReadSdkSettings(const Scratch& s) { (void)Kelvo::Sdk::SdkSettings::Load(s.data.string()); }

const Target TARGETS[] = {
    {"config/game_config.json", ReadGameConfig},
    {"config/services_config.json", ReadServicesConfig},
    {"config/build_settings.json", ReadBuildSettings},
    {"config/ssp_levels.json", ReadSspLevels},
    {"config/palette_reskin_v3.json", ReadLevelFiles},
    {"config/wsp_levels.json", ReadLevelFiles},
    {"config/wsp_custom_levels.json", ReadLevelFiles},
    {"config/ui_theme.json", ReadUiTheme},
    {"config/analytics_event_table.json", ReadServicesConfig},
    {"config/backgrounds.json", ReadBackgrounds},
    {nullptr, ReadSdkSettings},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scratch& scratch = Setup();
    if (size == 0) return 0;
    const Target& target = TARGETS[data[0] % std::size(TARGETS)];
    const fs::path path = target.file ? scratch.root / target.file : scratch.data / Kelvo::Sdk::SdkSettings::FILE_NAME;
    std::string original;
    if (target.file) {
        std::ifstream in(path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    Write(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    target.read(scratch);
    // The next input meets the shipped file again.
    if (target.file)
        Write(path, original);
    else
        fs::remove(path);
    return 0;
}
