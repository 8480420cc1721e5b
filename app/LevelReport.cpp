#include "LevelReport.h"
#include "OptimalSolve.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace kelvo::cli {

using namespace Kelvo::WSP::Solver;

namespace {

/// The position with tube order ignored: each tube's capacity, hidden count
/// and balls, sorted.
std::vector<std::vector<int>> Unordered(const ExactPosition& position) {
    std::vector<std::vector<int>> tubes;
    tubes.reserve(position.tubes.size());
    for (const ExactTube& t : position.tubes) {
        std::vector<int> key{t.capacity, std::max(0, t.hidden)};
        key.insert(key.end(), t.liquids.begin(), t.liquids.end());
        tubes.push_back(std::move(key));
    }
    std::sort(tubes.begin(), tubes.end());
    return tubes;
}

} // namespace

int DistinctMoves(const ExactPosition& position) {
    const auto here = Unordered(position);
    std::set<std::vector<std::vector<int>>> reached;
    const int n = static_cast<int>(position.tubes.size());
    for (int from = 0; from < n; ++from)
        for (int to = 0; to < n; ++to) {
            ExactPosition next = position;
            if (!ApplyMove(next, {from, to}, MoveCount::Taps)) continue;
            auto key = Unordered(next);
            if (key != here) reached.insert(std::move(key));
        }
    return static_cast<int>(reached.size());
}

int ForcedAlongPlan(ExactPosition start, const std::vector<Move>& plan) {
    int forced = 0;
    for (const Move& m : plan) {
        if (DistinctMoves(start) == 1) ++forced;
        if (!ApplyMove(start, m, MoveCount::Taps)) break; // a plan of the solver always applies
    }
    return forced;
}

LevelReportRow ReportLevel(int level, const Kelvo::WSP::CatalogueLevel& dealt, const ExactBudget& budget) {
    LevelReportRow row;
    row.level = level;
    row.source = dealt.source;
    row.blind = dealt.isBlindMode;
    const LevelInput input = SolverInputOf(dealt.levelData);
    const ExactPosition position = PositionOfLevel(input, dealt.isBlindMode);
    std::set<int> colours;
    for (const ExactTube& t : position.tubes) {
        colours.insert(t.liquids.begin(), t.liquids.end());
        row.emptyTubes += t.liquids.empty();
    }
    row.colors = static_cast<int>(colours.size());
    row.tubes = static_cast<int>(position.tubes.size());

    const ExactResult r = SolveExact(position, MoveCount::Taps, budget);
    row.status = r.outcome == ExactOutcome::Solved ? ParStatus::Solved
                 : r.outcome == ExactOutcome::NoWin ? ParStatus::NoWin
                                                     : ParStatus::Unknown;
    if (row.status == ParStatus::Solved) {
        row.par = r.count;
        row.forced = ForcedAlongPlan(position, r.moves);
    }
    return row;
}

std::vector<std::optional<double>> RollingMedianPar(const std::vector<LevelReportRow>& rows, int window) {
    const long long n = static_cast<long long>(rows.size());
    const long long half = std::max(0, window - 1) / 2;
    std::vector<std::optional<double>> out(rows.size());
    // The window's solved pars as counts per par: a slide adds one and drops one.
    std::map<int, int> counts;
    long long inWindow = 0, lo = 0, hi = 0; // [lo, hi) is counted
    for (long long i = 0; i < n; ++i) {
        // Narrowed evenly at the ends, so the first levels' median is theirs, not pulled up by later ones.
        const long long h = std::min({half, i, n - 1 - i});
        const long long wantLo = i - h, wantHi = i + h + 1;
        for (; hi < wantHi; ++hi)
            if (rows[static_cast<size_t>(hi)].par >= 0) ++counts[rows[static_cast<size_t>(hi)].par], ++inWindow;
        for (; lo < wantLo; ++lo)
            if (const int p = rows[static_cast<size_t>(lo)].par; p >= 0) {
                if (--counts[p] == 0) counts.erase(p);
                --inWindow;
            }
        if (inWindow == 0) continue;
        // The middle one (odd) or the mean of the two middle ones (even).
        const long long a = (inWindow - 1) / 2, b = inWindow / 2;
        long long seen = 0;
        std::optional<int> atA, atB;
        for (const auto& [par, count] : counts) {
            if (!atA && a < seen + count) atA = par;
            if (!atB && b < seen + count) {
                atB = par;
                break;
            }
            seen += count;
        }
        out[static_cast<size_t>(i)] = (*atA + *atB) / 2.0;
    }
    return out;
}

const char* SourceName(Kelvo::WSP::LevelSource source) {
    switch (source) {
    case Kelvo::WSP::LevelSource::Tutorial: return "tutorial";
    case Kelvo::WSP::LevelSource::Override: return "override";
    case Kelvo::WSP::LevelSource::HandMade: return "handmade";
    case Kelvo::WSP::LevelSource::Generated: return "generated";
    }
    return "generated";
}

const char* StatusName(ParStatus status) {
    switch (status) {
    case ParStatus::Solved: return "solved";
    case ParStatus::NoWin: return "nowin";
    case ParStatus::Unknown: return "unknown";
    }
    return "unknown";
}

std::string ReportCsvHeader() {
    return "level,source,colors,tubes,empty_tubes,blind,status,par,par_median,forced,forced_share";
}

std::string ReportCsvLine(const LevelReportRow& row, const std::optional<double>& median) {
    char medianText[32] = "", forcedText[32] = "", shareText[32] = "", parText[32] = "";
    if (median) std::snprintf(medianText, sizeof medianText, "%g", *median);
    if (row.par >= 0) {
        std::snprintf(parText, sizeof parText, "%d", row.par);
        std::snprintf(forcedText, sizeof forcedText, "%d", row.forced);
        std::snprintf(shareText, sizeof shareText, "%.4f", row.par > 0 ? double(row.forced) / row.par : 0.0);
    }
    char line[256];
    std::snprintf(line, sizeof line, "%d,%s,%d,%d,%d,%d,%s,%s,%s,%s,%s", row.level, SourceName(row.source), row.colors,
                  row.tubes, row.emptyTubes, row.blind ? 1 : 0, StatusName(row.status), parText, medianText,
                  forcedText, shareText);
    return line;
}

void WriteParBands(std::ostream& out, const std::vector<LevelReportRow>& rows, int bandSize) {
    if (rows.empty() || bandSize <= 0) return;
    const int first = rows.front().level;
    const int last = rows.back().level;
    const int bands = static_cast<int>((static_cast<long long>(last) - first) / bandSize + 1);
    std::map<int, std::vector<int>> counts; // par -> levels per band
    std::vector<int> solved(static_cast<size_t>(bands));
    for (const LevelReportRow& r : rows) {
        if (r.par < 0) continue;
        const size_t band = static_cast<size_t>((static_cast<long long>(r.level) - first) / bandSize);
        auto& perBand = counts[r.par];
        perBand.resize(static_cast<size_t>(bands));
        ++perBand[band];
        ++solved[band];
    }
    out << "par";
    for (int b = 0; b < bands; ++b) {
        const long long lo = first + static_cast<long long>(b) * bandSize;
        out << ',' << lo << '-' << std::min<long long>(last, lo + bandSize - 1);
    }
    out << '\n';
    if (counts.empty()) return;
    for (int par = counts.begin()->first; par <= counts.rbegin()->first; ++par) {
        out << par;
        auto it = counts.find(par);
        for (size_t b = 0; b < static_cast<size_t>(bands); ++b) {
            const int c = it == counts.end() ? 0 : it->second[b];
            char cell[32];
            std::snprintf(cell, sizeof cell, ",%.3f", solved[b] ? 100.0 * c / solved[b] : 0.0);
            out << cell;
        }
        out << '\n';
    }
}

} // namespace kelvo::cli
