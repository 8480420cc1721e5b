// The hint from a board as the player sees it: with nothing hidden it is the
// first move of an optimal plan; with hidden balls it never depends on where
// they lie and never gives away a win any colouring of them still had.
#include "wsp/solver/Hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Kelvo::WSP::Solver;

namespace {

ExactTube T(std::vector<int> liquids, int capacity = 4, int hidden = 0) { return {capacity, std::move(liquids), hidden}; }
ExactPosition P(std::vector<ExactTube> tubes) { return {std::move(tubes), 0}; }

int Optimum(const ExactPosition& p, MoveCount count) {
    if (IsWon(p)) return 0;
    ExactResult r = SolveExact(p, count);
    EXPECT_NE(r.outcome, ExactOutcome::Unknown);
    return r.outcome == ExactOutcome::Solved ? r.count : -1;
}

/// Every arrangement of the hidden balls (no folding of alike colours).
std::vector<ExactPosition> AllColourings(const ExactPosition& p) {
    std::vector<std::pair<size_t, size_t>> slots;
    std::vector<int> colours;
    for (size_t t = 0; t < p.tubes.size(); ++t)
        for (size_t i = p.tubes[t].liquids.size() - static_cast<size_t>(p.tubes[t].hidden); i < p.tubes[t].liquids.size(); ++i) {
            slots.push_back({t, i});
            colours.push_back(p.tubes[t].liquids[i]);
        }
    std::sort(colours.begin(), colours.end());
    std::vector<ExactPosition> out;
    do {
        ExactPosition q = p;
        for (size_t k = 0; k < slots.size(); ++k) q.tubes[slots[k].first].liquids[slots[k].second] = colours[k];
        out.push_back(q);
    } while (std::next_permutation(colours.begin(), colours.end()));
    return out;
}

/// C colours of `size` balls dealt into C tubes, two empty tubes, all but the top ball hidden.
ExactPosition BlindDeal(int colours, int size, unsigned seed) {
    std::vector<int> balls;
    for (int c = 0; c < colours; ++c) balls.insert(balls.end(), static_cast<size_t>(size), c);
    std::mt19937 rng(seed);
    std::shuffle(balls.begin(), balls.end(), rng);
    ExactPosition p;
    for (int t = 0; t < colours; ++t)
        p.tubes.push_back(T({balls.begin() + t * size, balls.begin() + (t + 1) * size}, size, size - 1));
    p.tubes.push_back(T({}, size));
    p.tubes.push_back(T({}, size));
    return p;
}

} // namespace

TEST(Hint, WithNothingHiddenItIsTheFirstMoveOfAnOptimalPlan) {
    struct Case {
        const char* name;
        ExactPosition position;
    } cases[] = {
        {"one move", P({T({0}), T({0, 0, 0}), T({1, 1, 1, 1})})},
        {"a forced detour", P({T({0, 1, 1, 1}), T({1, 0, 0, 0}), T({})})},
        {"a run that must split", P({T({0, 0, 1, 1}), T({1, 1, 0, 0}), T({}, 2), T({}, 2)})},
    };
    for (MoveCount count : {MoveCount::Taps, MoveCount::Balls})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (count == MoveCount::Taps ? " taps" : " balls"));
            const int optimum = Optimum(c.position, count);
            ASSERT_GT(optimum, 0);
            HintResult h = FindHint(c.position, count);
            ASSERT_EQ(h.outcome, HintOutcome::Move);
            EXPECT_EQ(h.worst, optimum);
            ExactPosition after = c.position;
            ASSERT_TRUE(ApplyMove(after, h.move, count));
            EXPECT_EQ(Optimum(after, count), optimum - 1) << "the hinted move is on an optimal path";
        }
}

TEST(Hint, AWonOrLostBoardGetsNoMove) {
    EXPECT_EQ(FindHint(P({T({0, 0, 0, 0}), T({})}), MoveCount::Taps).outcome, HintOutcome::Won);
    // Two colours, no room to move anything.
    HintResult lost = FindHint(P({T({0, 1, 0, 1}), T({1, 0, 1, 0})}), MoveCount::Taps);
    EXPECT_EQ(lost.outcome, HintOutcome::NoWin);
    // Hidden balls: every colouring is lost.
    EXPECT_EQ(FindHint(P({T({0, 1, 0, 1}, 4, 3), T({1, 0, 1, 0}, 4, 3)}), MoveCount::Taps).outcome, HintOutcome::NoWin);
}

TEST(Hint, HiddenBallsNeverDecideTheMoveAndTheMoveLosesNoColouring) {
    HintLimits limits;
    limits.maxColourings = 400;
    int moves = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const ExactPosition deal = BlindDeal(3, 3, seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<ExactPosition> colourings = AllColourings(deal);
        const HintResult h = FindHint(deal, MoveCount::Taps, limits);
        ASSERT_NE(h.outcome, HintOutcome::Unknown);
        // The same answer whichever way the hidden balls lie.
        for (size_t k : {size_t{0}, colourings.size() / 2, colourings.size() - 1}) {
            const ExactPosition& other = colourings[k];
            if (IsWon(other)) continue; // the level would be over
            HintResult o = FindHint(other, MoveCount::Taps, limits);
            ASSERT_EQ(o.outcome, h.outcome);
            if (h.outcome == HintOutcome::Move) {
                EXPECT_EQ(o.move, h.move);
            }
        }
        if (h.outcome != HintOutcome::Move) continue;
        ++moves;
        int worst = 0;
        for (const ExactPosition& c : colourings) {
            if (IsWon(c) || Optimum(c, MoveCount::Taps) < 0) continue;
            ExactPosition after = c;
            ASSERT_TRUE(ApplyMove(after, h.move, MoveCount::Taps));
            const int left = Optimum(after, MoveCount::Taps);
            EXPECT_GE(left, 0) << "the hint lost a colouring that could be won";
            worst = std::max(worst, left + 1);
        }
        EXPECT_EQ(h.worst, worst);
    }
    EXPECT_GT(moves, 6) << "most small deals get a hint";
}

TEST(Hint, TooManyHiddenBallsIsUnknownNotAGuess) {
    HintLimits limits;
    limits.maxColourings = 24;
    HintResult h = FindHint(BlindDeal(6, 4, 3), MoveCount::Taps, limits);
    EXPECT_EQ(h.outcome, HintOutcome::Unknown);
}
