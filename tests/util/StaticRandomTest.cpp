#include "util/StaticRandom.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(StaticRandom, DrawsBothBoundsAndNothingOutside)
{
    bool sawLow = false;
    bool sawHigh = false;
    // With 889 values, 20000 draws miss an end with a chance of about 1e-10.
    for (int i = 0; i < 20000; ++i) {
        const int32_t n = StaticRandom::InRange(111, 999);
        ASSERT_GE(n, 111);
        ASSERT_LE(n, 999);
        sawLow = sawLow || n == 111;
        sawHigh = sawHigh || n == 999;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(StaticRandom, EdgeBounds)
{
    EXPECT_EQ(StaticRandom::InRange(5, 5), 5);
    EXPECT_EQ(StaticRandom::InRange(-7, -7), -7);
    for (int i = 0; i < 100; ++i) {
        const int32_t swapped = StaticRandom::InRange(3, 1);
        EXPECT_GE(swapped, 1);
        EXPECT_LE(swapped, 3);
    }
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(StaticRandom::InRange(kMax, kMax), kMax);
    EXPECT_EQ(StaticRandom::InRange(kMin, kMin), kMin);
    StaticRandom::InRange(kMin, kMax); // the whole range: no overflow
}

TEST(StaticRandom, EveryNumberOfTheRangeIsEquallyLikely)
{
    // 60000 draws from six numbers: each is drawn 10000 times give or take about 90, so a count
    // off by 5% (over five standard deviations) means a skewed draw, such as a bound left out.
    constexpr int kDraws = 60000;
    int counts[6] = {};
    for (int i = 0; i < kDraws; ++i)
        ++counts[StaticRandom::InRange(-3, 2) + 3];
    for (int n = 0; n < 6; ++n) {
        EXPECT_GT(counts[n], kDraws / 6 * 95 / 100) << n - 3;
        EXPECT_LT(counts[n], kDraws / 6 * 105 / 100) << n - 3;
    }
}

TEST(StaticRandom, ShuffleGivesEveryOrderOfThePlacesAndRepeatsFromASeed)
{
    // 24 orders of four elements; 4800 shuffles miss one with a chance of about 1e-80.
    QSet<QList<int32_t>> seen;
    for (int i = 0; i < 4800; ++i) {
        QList<int32_t> order { 1, 2, 3, 4 };
        StaticRandom::Shuffle(order);
        QList<int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (QList<int32_t> { 1, 2, 3, 4 }));
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 24);

    QList<int32_t> empty;
    StaticRandom::Shuffle(empty);
    EXPECT_TRUE(empty.isEmpty());
    QList<int32_t> one { 7 };
    StaticRandom::Shuffle(one);
    EXPECT_EQ(one, QList<int32_t> { 7 });

    const auto* generator = StaticRandom::Generator();
    auto drawFromSeed = [] {
        StaticRandom::SeedForTesting(42);
        QList<int32_t> order { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        StaticRandom::Shuffle(order);
        return order;
    };
    const QList<int32_t> first = drawFromSeed();
    EXPECT_EQ(drawFromSeed(), first);
    EXPECT_EQ(StaticRandom::Generator(), generator);
}

} // namespace
