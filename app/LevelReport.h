#pragma once
// The level report: what each level of the shipped catalogue asks of a player
// (colours, tubes, blind, par, how often the best plan leaves one move only),
// as plain functions, so the command and the tests read the same figures.
#include "wsp/LevelCatalogue.h"
#include "wsp/solver/Exact.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo::cli {

enum class ParStatus { Solved, NoWin, Unknown };

struct LevelReportRow {
    int level = 0;
    Kelvo::WSP::LevelSource source = Kelvo::WSP::LevelSource::Generated;
    int colors = 0;     ///< distinct colours dealt
    int tubes = 0;      ///< tubes on the board, empty ones included
    int emptyTubes = 0; ///< tubes dealt empty
    bool blind = false;
    ParStatus status = ParStatus::Unknown;
    int par = -1;       ///< proven fewest taps as dealt; -1 unless solved
    /// Positions along the optimal plan (the deal and every one before the last
    /// tap, `par` of them) that leave exactly one move; -1 unless solved.
    int forced = -1;
};

/// Distinct moves out of `position` by taps: the positions one tap reaches,
/// tube order ignored, the position itself left out. So dropping a run into
/// one empty tube or another counts once, and pouring a tube whole into an
/// empty one of its size (the same position) not at all.
int DistinctMoves(const Kelvo::WSP::Solver::ExactPosition& position);

/// How many positions along `plan` (from `start`, before each of its taps)
/// have exactly one distinct move.
int ForcedAlongPlan(Kelvo::WSP::Solver::ExactPosition start, const std::vector<Kelvo::WSP::Solver::Move>& plan);

/// One level's row: the deal described, then solved exactly as dealt (hidden
/// balls in place) within `budget`.
LevelReportRow ReportLevel(int level, const Kelvo::WSP::CatalogueLevel& dealt,
                           const Kelvo::WSP::Solver::ExactBudget& budget = {});

/// The median of the solved pars among the `window` rows centred on each row
/// (narrowed on both sides near the ends, so it stays centred); nothing where
/// the window holds no solved level.
std::vector<std::optional<double>> RollingMedianPar(const std::vector<LevelReportRow>& rows, int window);

/// The CSV header, and one row as a CSV line (no line break), `median` being
/// the rolling median at that row.
std::string ReportCsvHeader();
std::string ReportCsvLine(const LevelReportRow& row, const std::optional<double>& median);

/// Par counted per level band: a header "par,<first>-<last>,..." and one line
/// per par value from the smallest to the largest solved, each cell the share
/// (in %) of that band's solved levels with that par. Bands of `bandSize`
/// levels from the first row's level.
void WriteParBands(std::ostream& out, const std::vector<LevelReportRow>& rows, int bandSize);

/// "tutorial", "override", "handmade" or "generated".
const char* SourceName(Kelvo::WSP::LevelSource source);
const char* StatusName(ParStatus status);

} // namespace kelvo::cli
