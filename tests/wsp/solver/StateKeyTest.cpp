#include "SolverTestSupport.h"

#include "wsp/solver/StateKey.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Kelvo::WSP::Solver;

namespace {

std::vector<Tube> Position(const std::vector<std::vector<int>>& bottomFirst, int size = 4) {
    std::vector<Tube> tubes;
    for (const auto& balls : bottomFirst) tubes.push_back(Tube{static_cast<int>(tubes.size()), size, balls});
    return tubes;
}

std::string TextKey(const std::vector<Tube>& tubes) {
    std::vector<std::string> parts;
    for (const Tube& t : tubes) parts.push_back(t.GetInfoString());
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const auto& p : parts) key += p + " ";
    return key;
}

} // namespace

TEST(SolverStateKey, ReorderedTubesShareOneKey) {
    const auto a = Position({{0, 1}, {}, {2, 0}, {1, 1, 2}, {0}});
    const auto b = Position({{1, 1, 2}, {0}, {2, 0}, {}, {0, 1}});
    StateKeys keys(a);
    EXPECT_EQ(keys.Of(a), keys.Of(b));

    // Capacity is not part of a position's key, only what the tubes hold.
    auto c = b;
    c[3].size = 6;
    EXPECT_EQ(keys.Of(a), keys.Of(c));
}

TEST(SolverStateKey, PositionsThatDifferHaveDifferentKeys) {
    const std::pair<std::vector<std::vector<int>>, std::vector<std::vector<int>>> cases[] = {
        {{{0, 1}, {1}}, {{1, 0}, {1}}},         // order inside a tube
        {{{0, 1}, {}}, {{0}, {1}}},             // where one tube ends and the next begins
        {{{0, 0, 1}, {1}}, {{0, 1}, {0, 1}}},   // same balls, other stacks
        {{{}, {0, 1, 1}}, {{1}, {0, 1}}},
    };
    for (const auto& [x, y] : cases) {
        SCOPED_TRACE(TextKey(Position(x)) + "| " + TextKey(Position(y)));
        StateKeys keys(Position(x));
        EXPECT_NE(keys.Of(Position(x)), keys.Of(Position(y)));
    }
}

// Walks random legal moves through a 12-colour level and checks that keys and
// the sorted texts of the tubes tell exactly the same positions apart.
TEST(SolverStateKey, AgreesWithTheSortedTextOverManyPositions) {
    auto tubes = BuildTubes(SolverTest::Deal(3, 12, 4, 2));
    StateKeys packed(tubes);
    std::mt19937 rng(11);
    std::map<std::string, std::vector<uint32_t>> byText;
    std::set<std::vector<uint32_t>> keys;
    for (int step = 0; step < 20000; ++step) {
        const auto from = rng() % tubes.size(), to = rng() % tubes.size();
        if (from == to || tubes[from].IsEmpty() || !tubes[to].IsHaveSlot()) continue;
        tubes[to].AddBallAtTop(tubes[from].GetTopColor());
        tubes[from].RemoveBallAtTop();
        auto [it, added] = byText.emplace(TextKey(tubes), packed.Of(tubes));
        if (added)
            ASSERT_TRUE(keys.insert(it->second).second) << "two positions share a key: " << it->first;
        else
            ASSERT_EQ(it->second, packed.Of(tubes)) << "one position has two keys: " << it->first;
    }
    EXPECT_GT(byText.size(), 5000u);
}

// The search derives each key from its parent's by replacing two tube codes
// and drops it on the way back; every key must be the sorted codes of its
// position, with a hash that does not depend on which tube holds what. Sizes
// cover the unrolled lengths and the general one; codes repeat often.
TEST(SolverSortedCodes, DerivedKeysAreTheSortedCodesOfTheirPosition) {
    std::mt19937 rng(5);
    for (size_t length : {2u, 5u, 8u, 14u, 16u, 23u}) {
        SCOPED_TRACE(length);
        std::vector<uint32_t> codes(length);
        for (auto& c : codes) c = rng() % 6;
        SortedCodes keys(codes);
        std::vector<std::vector<uint32_t>> path{codes};
        for (int step = 0; step < 3000; ++step) {
            if (path.size() > 1 && rng() % 3 == 0) {
                keys.Pop();
                path.pop_back();
            } else {
                auto next = path.back();
                const size_t a = rng() % length;
                size_t b = rng() % (length - 1);
                b += b >= a ? 1 : 0;
                const uint32_t newA = rng() % 6, newB = rng() % 6;
                const uint64_t change = SortedCodes::Mix(newA) - SortedCodes::Mix(next[a]) + SortedCodes::Mix(newB) -
                                        SortedCodes::Mix(next[b]);
                keys.PushReplaced(next[a], newA, next[b], newB, change);
                next[a] = newA;
                next[b] = newB;
                path.push_back(next);
            }
            auto expected = path.back();
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(std::vector<uint32_t>(keys.Data(), keys.Data() + keys.Size()), expected);
            auto shuffled = path.back();
            std::shuffle(shuffled.begin(), shuffled.end(), rng);
            ASSERT_EQ(keys.Hash(), SortedCodes(shuffled).Hash());
        }
    }
}

TEST(SolverStateSet, KeepsTheShortestPathAtWhichAPositionWasExpanded) {
    StateSet set(2);
    const uint32_t a[2] = {1, 2}, b[2] = {2, 1};
    // Both under one hash: told apart by the key itself.
    EXPECT_TRUE(set.Visit(a, 42, 5));
    EXPECT_FALSE(set.Visit(a, 42, 5));
    EXPECT_FALSE(set.Visit(a, 42, 7));
    EXPECT_TRUE(set.Visit(b, 42, 7));
    EXPECT_TRUE(set.Visit(a, 42, 3));
    EXPECT_FALSE(set.Visit(a, 42, 4));
    EXPECT_FALSE(set.Visit(b, 42, 7));
    EXPECT_EQ(set.Size(), 2u);
}

TEST(SolverStateSet, FindsEveryKeyAgainAfterGrowing) {
    StateSet set(3);
    const uint32_t count = 200000;
    // Four keys to every hash, so equal hashes must be told apart by the keys.
    auto hash = [](uint32_t i) { return uint64_t{i % 50000} * 0x9E3779B97F4A7C15ull; };
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key[3] = {i, i * 7, ~i};
        ASSERT_TRUE(set.Visit(key, hash(i), i % 50 + 10));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key[3] = {i, i * 7, ~i};
        ASSERT_FALSE(set.Visit(key, hash(i), i % 50 + 10)) << i;
    }
    EXPECT_EQ(set.Size(), count);
}
