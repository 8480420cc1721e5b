#include "Commands.h"

#include "wsp/DailyDeal.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace kelvo::cli {

void AddDailyCommand(CLI::App& app, Runner& run) {
    auto date = std::make_shared<std::string>();
    CLI::App* daily = app.add_subcommand("daily", "Print the daily puzzle of a UTC date as JSON, with its par");
    daily->add_option("--date", *date, "The UTC date, YYYY-MM-DD (today's by this machine's clock when left out)");
    daily->callback([date, &run] {
        run = [date]() -> int {
            using Kelvo::WSP::DailyDeal;
            int day = 0;
            if (date->empty()) {
                day = DailyDeal::DayOf(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
            } else if (auto parsed = DailyDeal::ParseDate(*date)) {
                day = *parsed;
            } else {
                std::fprintf(stderr, "kelvo daily: --date wants a calendar date YYYY-MM-DD from 1970-01-01 to 9999-12-31, "
                                     "not '%s' (kelvo daily --help lists the options)\n",
                             date->substr(0, 40).c_str());
                return 2;
            }
            const Kelvo::WSP::DailyLevel level = DailyDeal::Deal(day);
            nlohmann::ordered_json out;
            out["date"] = DailyDeal::DateText(day);
            out["blind"] = false;
            nlohmann::ordered_json data = level.levelData;
            out.update(data);
            out["par"] = level.par ? nlohmann::ordered_json(*level.par) : nlohmann::ordered_json(nullptr);
            std::cout << out.dump() << '\n';
            std::cout.flush();
            return std::cout ? 0 : 1;
        };
    });
}

} // namespace kelvo::cli
