#include "Commands.h"

#include "engine/core/JsonReader.h"
#include "OptionChecks.h"

#include "data/DataController.h"
#include "data/SecurityPrefs.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

namespace kelvo::cli {

namespace {

/// Opens the store in dir only to read it. Nonzero: the exit code, with the reason printed.
int OpenToLook(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? engine::Application::DefaultDataPath() : dataDir;
    if (dir.empty()) {
        std::fputs("kelvo: no data folder; pass --data-dir DIR\n", stderr);
        return 2;
    }
    // Looking never changes the store: nothing is created, written or moved aside.
    const engine::PrefsOpenReport opened = engine::PlayerPrefs::OpenToLook(dir);
    if (opened.status == engine::PrefsOpenStatus::Opened) return 0;
    if (opened.status == engine::PrefsOpenStatus::NoStore)
        std::fprintf(stderr, "kelvo: %s\n", opened.error.c_str());
    else
        std::fprintf(stderr, "kelvo: cannot read the preferences store: %s\n", opened.error.c_str());
    return 1;
}

int Flushed() {
    std::cout.flush();
    engine::PlayerPrefs::Close();
    if (std::cout) return 0;
    std::fputs("kelvo: could not write to standard output\n", stderr);
    return 1;
}

int Dump(const std::string& dataDir) {
    if (int failed = OpenToLook(dataDir)) return failed;
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) {
        nlohmann::ordered_json line;
        line["key"] = e.key;
        line["type"] = engine::TypeName(e.type());
        std::visit([&](const auto& v) { line["value"] = v; }, e.value);
        std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
    return Flushed();
}

/// The player's record (progress, gold, shop) as the game reads it, decrypted.
int Player(const std::string& dataDir) {
    if (int failed = OpenToLook(dataDir)) return failed;
    const std::string text = Kelvo::SecurityPrefs::GetSecurityValue(Kelvo::DataController::PLAYER_DATA_KEY);
    if (text.empty()) {
        engine::PlayerPrefs::Close();
        std::fputs("kelvo: the store holds no readable player record\n", stderr);
        return 1;
    }
    const engine::JsonResult<nlohmann::ordered_json> record = engine::ParseJson(text);
    if (!record) {
        engine::PlayerPrefs::Close();
        std::fputs("kelvo: the player record is not JSON\n", stderr);
        return 1;
    }
    std::cout << record.value->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return Flushed();
}

} // namespace

void AddPrefsCommand(CLI::App& app, Runner& run) {
    auto dataDir = std::make_shared<std::string>();
    CLI::App* prefs = app.add_subcommand("prefs", "Look into the device preferences store");
    prefs->require_subcommand(1);
    const char* dirHelp = "Folder of the store (default $XDG_DATA_HOME/kelvo-sort)";
    CLI::App* dump = prefs->add_subcommand("dump", "Print every stored entry, one JSON object per line");
    dump->add_option("--data-dir", *dataDir, dirHelp)->check(FolderName());
    dump->callback([dataDir, &run] { run = [dataDir] { return Dump(*dataDir); }; });
    CLI::App* player = prefs->add_subcommand("player", "Print the player's record (progress, gold, shop) as JSON");
    player->add_option("--data-dir", *dataDir, dirHelp)->check(FolderName());
    player->callback([dataDir, &run] { run = [dataDir] { return Player(*dataDir); }; });
}

} // namespace kelvo::cli
