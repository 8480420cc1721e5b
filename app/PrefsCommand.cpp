#include "Commands.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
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
            // Looking never changes the store: nothing is created, written or moved aside.
            const engine::PrefsOpenReport opened = engine::PlayerPrefs::OpenToLook(dir);
            if (opened.status != engine::PrefsOpenStatus::Opened) {
                if (opened.status == engine::PrefsOpenStatus::NoStore)
                    std::fprintf(stderr, "kelvo: %s\n", opened.error.c_str());
                else
                    std::fprintf(stderr, "kelvo: cannot read the preferences store: %s\n", opened.error.c_str());
                return 1;
            }
            for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) {
                nlohmann::ordered_json line;
                line["key"] = e.key;
                line["type"] = engine::TypeName(e.type());
                std::visit([&](const auto& v) { line["value"] = v; }, e.value);
                std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
            }
            std::cout.flush();
            if (!std::cout) {
                engine::PlayerPrefs::Close();
                std::fputs("kelvo: could not write the entries to standard output\n", stderr);
                return 1;
            }
            engine::PlayerPrefs::Close();
            return 0;
        };
    });
}

} // namespace kelvo::cli
