// `kelvo report levels`: the level report as files a person can open — the
// CSV of every level, par per level band, and the two pictures gnuplot draws
// from them with the script the report writes beside them.
#include "Commands.h"
#include "LevelReport.h"
#include "OptionChecks.h"
#include "PlotLevelsScript.h"

#include "wsp/LevelCatalogue.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace kelvo::cli {
namespace {

constexpr int EXIT_NO_PLOTS = 4;
constexpr const char* PLOTTER = "gnuplot";

struct ReportOptions {
    int from = 1, to = 1;
    std::string out;
    int band = 0;       ///< levels per band; 0: the range in ten bands
    int window = 1001;  ///< levels in the rolling median
};

/// Every level's row, made on every core: each worker takes the next level
/// number from one counter until the range is done.
std::vector<LevelReportRow> ReportRows(const Kelvo::WSP::LevelCatalogue& catalogue, int from, int to) {
    const long long count = static_cast<long long>(to) - from + 1;
    std::vector<LevelReportRow> rows(static_cast<size_t>(count));
    std::atomic<long long> next{0};
    auto work = [&] {
        for (long long i = next++; i < count; i = next++) {
            const int level = static_cast<int>(from + i);
            rows[static_cast<size_t>(i)] = ReportLevel(level, catalogue.GetLevel(level));
        }
    };
    const unsigned threads =
        static_cast<unsigned>(std::min<long long>(std::max(1u, std::thread::hardware_concurrency()), count));
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    workers.clear();
    return rows;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

/// Runs gnuplot on the script, its output kept in DIR/plot.log; whether it
/// drew. `why` says what went wrong.
bool DrawPlots(const std::string& dir, int bands, bool logLevels, std::string& why) {
    const std::string script = dir + "/plot_levels.gp";
    const std::string log = dir + "/plot.log";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    const std::string bandText = std::to_string(bands);
    std::vector<char*> argv{const_cast<char*>(PLOTTER), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                            const_cast<char*>(dir.c_str()), const_cast<char*>(bandText.c_str())};
    if (logLevels) argv.push_back(const_cast<char*>("log"));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, PLOTTER, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        why = std::string("gnuplot cannot be run (") + std::strerror(spawned) +
              "); install it (apt-get install gnuplot-nox) and run " + PLOTTER + " -c " + script + " " + dir + " " +
              bandText + (logLevels ? " log" : "");
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "gnuplot failed drawing the plots; its words are in " + log;
        return false;
    }
    return true;
}

int RunReportLevels(const ReportOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (!fs::is_directory(o.out)) {
        std::fprintf(stderr, "kelvo report levels: --out %s is not a folder that can be made (%s)\n", o.out.c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 2;
    }
    const std::string dir = o.out;
    const std::string csvPath = dir + "/levels.csv";
    if (!WriteFile(csvPath, ReportCsvHeader() + "\n")) {
        std::fprintf(stderr, "kelvo report levels: cannot write in --out %s\n", dir.c_str());
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    const Kelvo::WSP::LevelCatalogue catalogue = Kelvo::WSP::LevelCatalogue::LoadShipped();
    const std::vector<LevelReportRow> rows = ReportRows(catalogue, o.from, o.to);
    const auto medians = RollingMedianPar(rows, o.window);

    std::string csv = ReportCsvHeader() + "\n";
    nlohmann::ordered_json noWin = nlohmann::ordered_json::array(), unknown = nlohmann::ordered_json::array();
    int solved = 0, parMin = 0, parMax = 0, blind = 0;
    long long forced = 0, planPositions = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelReportRow& r = rows[i];
        csv += ReportCsvLine(r, medians[i]) + "\n";
        blind += r.blind;
        if (r.status == ParStatus::NoWin) noWin.push_back(r.level);
        if (r.status == ParStatus::Unknown) unknown.push_back(r.level);
        if (r.status != ParStatus::Solved) continue;
        parMin = solved ? std::min(parMin, r.par) : r.par;
        parMax = solved ? std::max(parMax, r.par) : r.par;
        ++solved;
        forced += r.forced;
        planPositions += r.par;
    }
    const long long count = static_cast<long long>(rows.size());
    const int bandSize = o.band > 0 ? o.band : static_cast<int>(std::max<long long>(1, (count + 9) / 10));
    const int bands = static_cast<int>((count - 1) / bandSize + 1);
    std::ostringstream bandText;
    WriteParBands(bandText, rows, bandSize);
    if (!WriteFile(csvPath, csv) || !WriteFile(dir + "/par_bands.csv", bandText.str()) ||
        !WriteFile(dir + "/plot_levels.gp", PLOT_LEVELS_SCRIPT)) {
        std::fprintf(stderr, "kelvo report levels: cannot write the report in %s\n", dir.c_str());
        return 1;
    }
    std::string why;
    // Over two decades of levels or more, the first levels' climb needs a log axis to show.
    const bool logLevels = static_cast<long long>(o.to) >= 100LL * o.from;
    const bool plotted = DrawPlots(dir, bands, logLevels, why);

    nlohmann::ordered_json summary;
    summary["from"] = o.from;
    summary["to"] = o.to;
    summary["levels"] = count;
    summary["blind"] = blind;
    summary["solved"] = solved;
    summary["noWin"] = noWin;
    summary["parUnknown"] = unknown;
    summary["parMin"] = solved ? nlohmann::ordered_json(parMin) : nlohmann::ordered_json(nullptr);
    summary["parMax"] = solved ? nlohmann::ordered_json(parMax) : nlohmann::ordered_json(nullptr);
    summary["forcedShare"] = planPositions ? nlohmann::ordered_json(double(forced) / planPositions)
                                           : nlohmann::ordered_json(nullptr);
    summary["bandSize"] = bandSize;
    summary["plots"] = plotted;
    summary["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << summary.dump() << std::endl;
    if (!plotted) {
        std::fprintf(stderr, "kelvo report levels: the CSV files are written, the plots are not: %s\n", why.c_str());
        return EXIT_NO_PLOTS;
    }
    return 0;
}

} // namespace

void AddReportCommand(CLI::App& app, Runner& run) {
    auto o = std::make_shared<ReportOptions>();
    CLI::App* report = app.add_subcommand("report", "Reports on what the game deals, as files to open");
    report->require_subcommand(1);
    CLI::App* levels = report->add_subcommand(
        "levels",
        "Ball-sort levels A to B of the shipped catalogue, solved exactly on every core: DIR/levels.csv (one row a "
        "level), DIR/par_bands.csv, and DIR/par.png, DIR/par_bands.png drawn by gnuplot. Prints a summary line");
    levels->add_option("--from", o->from, "First level (1 to 1,000,000,000)")->required()->check(WholeRange(1, 1'000'000'000));
    levels->add_option("--to", o->to, "Last level (1 to 1,000,000,000)")->required()->check(WholeRange(1, 1'000'000'000));
    levels->add_option("--out", o->out, "Folder of the report (made when missing)")->required()->check(FolderName());
    levels->add_option("--band", o->band, "Levels per band of the par histogram (default: the range in ten bands)")
        ->check(WholeRange(1, 1'000'000'000));
    levels->add_option("--window", o->window, "Levels in the rolling median of par (1 to 100001, default 1001)")
        ->check(WholeRange(1, 100'001));
    levels->callback([o, &run] {
        run = [o]() -> int {
            if (o->to < o->from) {
                std::fprintf(stderr, "kelvo report levels: --to %d is before --from %d\n", o->to, o->from);
                return 2;
            }
            return RunReportLevels(*o);
        };
    });
}

} // namespace kelvo::cli
