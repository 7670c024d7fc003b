#include "util/SteppedStableSort.h"

#include "platform/PlantedFaults.h"

#include <QList>
#include <QPair>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Lists of every length around the run and merge sizes, with many equal keys: the steps sort as
// std::stable_sort does, equal keys in their first order.
TEST(SteppedStableSort, SortsAsTheStandardStableSortDoes)
{
    using Item = QPair<int, int>; // key, position
    const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
    quint32 state = 7;
    for (const int count : { 0, 1, 2, 31, 32, 33, 64, 100, 1023, 1024, 1025, 5000, 70001 }) {
        QList<Item> items;
        for (int i = 0; i < count; ++i) {
            state = state * 1103515245 + 12345;
            items.append({ static_cast<int>((state >> 16) % 97), i });
        }
        QList<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        SteppedWork::ResetForTesting();
        CooperativeSteps steps = SteppedStableSort(items, byKey, SteppedWork::Kind::kWordBank);
        int turns = 0;
        while (steps.Step())
            ++turns;
        EXPECT_EQ(items, expected) << count;
        // A thousand items or so a turn, over a pass for the runs and one for each merge.
        if (count >= 5000) {
            EXPECT_GE(turns, count / 1024) << count;
        }
        // Each turn's items counted as a step of their own, of a thousand or so.
        if (PlantedFaults::SeamsCompiledIn() && count >= 2) {
            const SteppedWork::Tally tally = SteppedWork::TallyOf(SteppedWork::Kind::kWordBank);
            EXPECT_EQ(tally.steps, turns + 1) << count;
            EXPECT_LE(tally.largest, 1024 + 32) << count;
        }
    }
}

} // namespace
