/*
 * Checks that a pick from a list is close to uniform and copes with lists of one and no entries;
 * the engine's random state is set first, so the hit counts repeat from run to run.
 */
#include "wsp/gen/RandomUtils.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Kelvo::RandomUtils;

TEST(RandomUtils, SampleReachesEveryElementAndNothingElse) {
    engine::Random::InitState(7);
    const std::vector<std::string> texts{"a", "b", "c"};
    std::map<std::string, int> hits;
    for (int i = 0; i < 3000; ++i) ++hits[RandomUtils::Sample(texts)];
    ASSERT_EQ(hits.size(), 3u);
    for (auto& [text, count] : hits) {
        SCOPED_TRACE(text);
        EXPECT_GT(count, 800); // uniform: about 1000 each
        EXPECT_LT(count, 1200);
    }
    EXPECT_EQ(RandomUtils::Sample(std::vector<int>{5}), 5);
    EXPECT_EQ(RandomUtils::Sample(std::vector<std::string>{}), "");
}
