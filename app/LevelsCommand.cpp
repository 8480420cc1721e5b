#include "Commands.h"

#include "wsp/LevelCatalogue.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

namespace kelvo::cli {
namespace {

int RunLevelsWsp(int from, int to) {
    // The catalogue alone: no game, no scene, no player store.
    const Kelvo::WSP::LevelCatalogue catalogue = Kelvo::WSP::LevelCatalogue::LoadShipped();
    for (int level = from;; ++level) {
        const Kelvo::WSP::CatalogueLevel l = catalogue.GetLevel(level);
        nlohmann::ordered_json line;
        line["level"] = level;
        line["blind"] = l.isBlindMode;
        nlohmann::ordered_json data = l.levelData;
        line.update(data);
        std::cout << line.dump() << '\n';
        if (level == to) break;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}

} // namespace

void AddLevelsCommand(CLI::App& app, Runner& run) {
    struct Options {
        int from = 1, to = 1;
    };
    auto o = std::make_shared<Options>();
    CLI::App* levels = app.add_subcommand("levels", "Print the levels the game deals");
    levels->require_subcommand(1);
    CLI::App* wsp = levels->add_subcommand("wsp", "Ball-sort levels from A to B, one JSON object per line");
    wsp->add_option("--from", o->from, "First level (1 to 1,000,000,000)")->required()->check(CLI::Range(1, 1'000'000'000));
    wsp->add_option("--to", o->to, "Last level (1 to 1,000,000,000)")->required()->check(CLI::Range(1, 1'000'000'000));
    wsp->callback([o, &run] {
        run = [o]() -> int {
            if (o->to < o->from) {
                std::fprintf(stderr, "kelvo: --to %d is before --from %d\n", o->to, o->from);
                return 2;
            }
            return RunLevelsWsp(o->from, o->to);
        };
    });
    AddLevelsSspCommand(*levels, run);
}

} // namespace kelvo::cli
