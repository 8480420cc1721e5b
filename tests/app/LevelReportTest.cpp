// The level report's figures: moves counted up to tube order, forced moves
// along a plan, the rolling median and the par bands.
#include "LevelReport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Kelvo::WSP::Solver;
using namespace kelvo::cli;

namespace {

ExactPosition Board(std::vector<std::vector<int>> tubes, int capacity = 4) {
    ExactPosition p;
    for (auto& t : tubes) p.tubes.push_back({capacity, std::move(t), 0});
    p.completeSize = capacity;
    return p;
}

LevelReportRow Solved(int level, int par) {
    LevelReportRow r;
    r.level = level;
    r.status = par >= 0 ? ParStatus::Solved : ParStatus::NoWin;
    r.par = par;
    return r;
}

} // namespace

TEST(LevelReport, MovesAreCountedUpToTubeOrder) {
    struct Case {
        const char* name;
        ExactPosition board;
        int moves;
    };
    // A one-coloured tube with three hidden balls: a tap carries its top ball alone, a new position.
    ExactPosition blind = Board({{0, 0, 0, 0}, {}});
    blind.tubes[0].hidden = 3;
    ExactPosition partFull = Board({{0, 1, 1, 1}, {0, 0, 0}, {1}});
    const Case cases[] = {
        // Both tops into either empty tube: two moves, not four.
        {"two empty tubes are one target", Board({{0, 1, 0, 1}, {1, 0, 1, 0}, {}, {}}), 2},
        // Pouring a one-coloured tube whole into the empty one is no move at all.
        {"a whole tube into an empty one", Board({{0, 0, 0, 0}, {1, 1, 1, 1}, {}}), 0},
        // The first tube's 0 onto the 0s; the lone 1 finds no 1 on top anywhere.
        {"one way on", partFull, 1},
        {"locked", Board({{1, 0, 1, 0}, {0, 1, 0, 1}}), 0},
        {"a tap stops at a hidden ball", blind, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DistinctMoves(c.board), c.moves);
    }
}

TEST(LevelReport, ForcedMovesAreCountedAlongThePlan) {
    // Crossed colours, one spare: every position of the optimal plan but the deal leaves one way on.
    const ExactPosition start = Board({{1, 1, 0, 0}, {0, 0, 1, 1}, {}});
    const ExactResult best = SolveExact(start, MoveCount::Taps);
    ASSERT_EQ(best.outcome, ExactOutcome::Solved);
    ASSERT_EQ(best.count, 3);
    // The deal has two ways on; after the first pour only the other colour's pour
    // changes anything, and then only joining the two halves is left.
    EXPECT_EQ(DistinctMoves(start), 2);
    EXPECT_EQ(ForcedAlongPlan(start, best.moves), 2);
}

TEST(LevelReport, RollingMedianSkipsUnsolvedLevelsAndStaysCentredAtTheEnds) {
    // Pars 1 5 2 (no win) 9 4.
    const std::vector<LevelReportRow> rows{Solved(1, 1), Solved(2, 5), Solved(3, 2), Solved(4, -1), Solved(5, 9),
                                           Solved(6, 4)};
    const auto m = RollingMedianPar(rows, 3);
    ASSERT_EQ(m.size(), rows.size());
    // The ends are windows of one; the no-win level 4 is left out of its neighbours' windows.
    const std::optional<double> want[] = {1.0, 2.0, 3.5, 5.5, 6.5, 4.0};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i], want[i]);
    }
    const auto none = RollingMedianPar({Solved(1, -1), Solved(2, -1)}, 1);
    EXPECT_FALSE(none[0] || none[1]) << "no solved level, no median";
    EXPECT_EQ(RollingMedianPar(rows, 1)[4], 9.0) << "a window of one is the level itself";
}

TEST(LevelReport, CsvLinesAndParBands) {
    LevelReportRow r = Solved(7, 12);
    r.colors = 4;
    r.tubes = 6;
    r.emptyTubes = 2;
    r.blind = true;
    r.forced = 3;
    EXPECT_EQ(ReportCsvLine(r, 11.5), "7,generated,4,6,2,1,solved,12,11.5,3,0.2500");
    EXPECT_EQ(ReportCsvLine(Solved(8, -1), std::nullopt), "8,generated,0,0,0,0,nowin,,,,");

    std::ostringstream out;
    WriteParBands(out, {Solved(10, 3), Solved(11, 5), Solved(12, 5), Solved(13, -1), Solved(14, 4)}, 3);
    EXPECT_EQ(out.str(),
              "par,10-12,13-14\n"
              "3,33.333,0.000\n"
              "4,0.000,100.000\n"
              "5,66.667,0.000\n");
}
