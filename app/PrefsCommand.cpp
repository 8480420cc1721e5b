#include "Commands.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace kelvo::cli {

void AddPrefsCommand(CLI::App& app, Runner& run) {
    auto dataDir = std::make_shared<std::string>();
    CLI::App* prefs = app.add_subcommand("prefs", "Look into the device preferences store");
    prefs->require_subcommand(1);
    CLI::App* dump = prefs->add_subcommand("dump", "Print every stored entry, one JSON object per line");
    dump->add_option("--data-dir", *dataDir, "Folder of the store (default $XDG_DATA_HOME/kelvo-sort)");
    dump->callback([dataDir, &run] {
        run = [dataDir]() -> int {
            std::string dir = dataDir->empty() ? engine::Application::DefaultDataPath() : *dataDir;
            if (dir.empty()) {
                std::fputs("kelvo: no data folder; pass --data-dir DIR\n", stderr);
                return 2;
            }
            if (!std::filesystem::exists(std::filesystem::path(dir) / engine::SqlitePrefs::FILE_NAME)) {
                std::fprintf(stderr, "kelvo: no preferences store in %s\n", dir.c_str());
                return 1;
            }
            if (!engine::PlayerPrefs::Open(dir)) return 1;
            for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) {
                nlohmann::ordered_json line;
                line["key"] = e.key;
                line["type"] = engine::TypeName(e.type());
                std::visit([&](const auto& v) { line["value"] = v; }, e.value);
                std::cout << line.dump() << '\n';
            }
            engine::PlayerPrefs::Close();
            return 0;
        };
    });
}

} // namespace kelvo::cli
