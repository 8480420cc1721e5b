#include "wsp/solver/Hint.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace Kelvo::WSP::Solver {
namespace {

struct Slot {
    size_t tube;
    size_t index;
};

/// Hidden balls are the bottom `hidden` entries of a tube (top first).
std::vector<Slot> HiddenSlots(const ExactPosition& p) {
    std::vector<Slot> slots;
    for (size_t t = 0; t < p.tubes.size(); ++t) {
        const ExactTube& tube = p.tubes[t];
        const size_t n = tube.liquids.size();
        const size_t hidden = std::min(n, static_cast<size_t>(std::max(0, tube.hidden)));
        for (size_t i = n - hidden; i < n; ++i) slots.push_back({t, i});
    }
    return slots;
}

/// Distinct arrangements of a sorted multiset, or `cap + 1` once there are more.
size_t CountArrangements(const std::vector<int>& sorted, size_t cap) {
    std::map<int, int> counts;
    for (int c : sorted) ++counts[c];
    // n! / prod(k!) built up one factor at a time, so it stays exact while small.
    double total = 1;
    int placed = 0;
    for (const auto& [colour, k] : counts)
        for (int i = 1; i <= k; ++i) {
            ++placed;
            total = total * placed / i;
            if (total > static_cast<double>(cap)) return cap + 1;
        }
    return static_cast<size_t>(total + 0.5);
}

/// Every colouring of the hidden slots, up to the colours nobody has seen:
/// those are alike to the player, so only the order they first appear in counts.
/// Empty when there are more than `cap`.
std::vector<ExactPosition> Colourings(const ExactPosition& position, size_t cap, bool& tooMany) {
    tooMany = false;
    const std::vector<Slot> slots = HiddenSlots(position);
    std::vector<int> colours;
    for (const Slot& s : slots) colours.push_back(position.tubes[s.tube].liquids[s.index]);
    std::sort(colours.begin(), colours.end());

    std::set<int> seen;
    for (size_t t = 0; t < position.tubes.size(); ++t) {
        const ExactTube& tube = position.tubes[t];
        const size_t visible = tube.liquids.size() - std::min(tube.liquids.size(), static_cast<size_t>(std::max(0, tube.hidden)));
        for (size_t i = 0; i < visible; ++i) seen.insert(tube.liquids[i]);
    }
    std::vector<int> unseen;
    for (int c : colours)
        if (!seen.count(c) && std::find(unseen.begin(), unseen.end(), c) == unseen.end()) unseen.push_back(c);

    // Arrangements before folding the unseen colours together; the fold can
    // only shrink them by the unseen colours' orderings.
    double fold = 1;
    for (size_t i = 2; i <= unseen.size(); ++i) fold *= static_cast<double>(i);
    const double rawCap = std::min(static_cast<double>(cap) * fold, 200'000.0);
    if (static_cast<double>(CountArrangements(colours, static_cast<size_t>(rawCap))) > rawCap) {
        tooMany = true;
        return {};
    }

    std::set<std::vector<int>> distinct;
    std::vector<ExactPosition> out;
    do {
        std::vector<int> key = colours;
        // Unseen colours renamed in order of first appearance.
        std::map<int, int> rename;
        size_t next = 0;
        for (size_t i = 0; i < key.size(); ++i) {
            if (std::find(unseen.begin(), unseen.end(), key[i]) == unseen.end()) continue;
            auto it = rename.find(key[i]);
            if (it == rename.end()) it = rename.emplace(key[i], unseen[next++]).first;
            key[i] = it->second;
        }
        if (!distinct.insert(key).second) continue;
        if (distinct.size() > cap) {
            tooMany = true;
            return {};
        }
        ExactPosition p = position;
        for (size_t i = 0; i < slots.size(); ++i) p.tubes[slots[i].tube].liquids[slots[i].index] = key[i];
        out.push_back(std::move(p));
    } while (std::next_permutation(colours.begin(), colours.end()));
    return out;
}

} // namespace

HintResult FindHint(const ExactPosition& position, MoveCount count, const HintLimits& limits, std::stop_token stop) {
    HintResult result;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Each solve gets what is left of the search's time; none left reads as Unknown.
    auto solve = [&](const ExactPosition& p) {
        ExactBudget budget = limits.budget;
        if (limits.budget.maxSeconds > 0) {
            budget.maxSeconds = limits.budget.maxSeconds - std::chrono::duration<double>(Clock::now() - start).count();
            if (budget.maxSeconds <= 0) return ExactResult{};
        }
        return SolveExact(p, count, budget, stop);
    };
    if (IsWon(position)) {
        result.outcome = HintOutcome::Won;
        return result;
    }
    bool tooMany = false;
    const std::vector<ExactPosition> colourings = Colourings(position, limits.maxColourings, tooMany);
    if (tooMany) return result;
    result.colourings = colourings.size();

    // Which colourings can still be won, and the longest of their optima: no
    // move can promise better than that.
    std::vector<const ExactPosition*> winnable;
    int bound = 0;
    Move firstOfPlan;
    for (const ExactPosition& p : colourings) {
        // The game ends on a won board, so the player knows this is not one.
        if (IsWon(p)) continue;
        const ExactResult r = solve(p);
        if (r.outcome == ExactOutcome::Unknown) return result;
        if (r.outcome != ExactOutcome::Solved) continue;
        winnable.push_back(&p);
        bound = std::max(bound, r.count);
        if (!r.moves.empty()) firstOfPlan = r.moves.front();
    }
    if (winnable.empty()) {
        result.outcome = HintOutcome::NoWin;
        return result;
    }
    if (colourings.size() == 1) {
        result.outcome = HintOutcome::Move;
        result.move = firstOfPlan;
        result.worst = bound;
        return result;
    }

    const int n = static_cast<int>(position.tubes.size());
    int best = -1;
    for (int from = 0; from < n && best != bound; ++from)
        for (int to = 0; to < n && best != bound; ++to) {
            const Move m{from, to};
            ExactPosition probe = *winnable.front();
            // Whether a move is legal, and what it carries, shows on the visible balls alone.
            if (!ApplyMove(probe, m, count)) continue;
            int worst = 0;
            bool safe = true;
            for (const ExactPosition* p : winnable) {
                ExactPosition after = *p;
                ApplyMove(after, m, count);
                int left = 0;
                if (!IsWon(after)) {
                    const ExactResult r = solve(after);
                    if (r.outcome == ExactOutcome::Unknown && r.stop != ExactStop::StateLimit &&
                        r.stop != ExactStop::MemoryLimit)
                        return HintResult{}; // stopped or out of time
                    if (r.outcome != ExactOutcome::Solved) {
                        safe = false;
                        break;
                    }
                    left = r.count;
                }
                worst = std::max(worst, left + 1);
                if (best >= 0 && worst >= best) {
                    safe = false;
                    break;
                }
            }
            if (!safe || (best >= 0 && worst >= best)) continue;
            best = worst;
            result.move = m;
        }
    if (best < 0) {
        // Some colourings can be won, but no one move keeps them all in reach:
        // what to do next depends on a ball nobody can see yet.
        return result;
    }
    result.outcome = HintOutcome::Move;
    result.worst = best;
    return result;
}

} // namespace Kelvo::WSP::Solver
