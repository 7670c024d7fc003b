// The column of question panels as the page knows it without the panels: where each stands, which
// one holds a page position, the panels below moving when one changes its height, and the orders
// kept from a panel's first showing.
#include "testwindow/QuestionColumn.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestionColumn, PlacesPanelsBelowEachOtherAndFindsThePanelAtAPosition)
{
    QuestionColumn column;
    column.Restart(132);
    EXPECT_EQ(column.Count(), 0);
    EXPECT_EQ(column.Bottom(), 132);
    EXPECT_EQ(column.IndexAt(500), 0);
    for (int32_t height : { 100, 250, 40 })
        column.Append(height);
    EXPECT_EQ(column.Top(0), 132);
    EXPECT_EQ(column.Top(1), 232);
    EXPECT_EQ(column.Top(2), 482);
    EXPECT_EQ(column.Bottom(), 522);
    const struct
    {
        int64_t y;
        int32_t index;
    } positions[] = { { -5, 0 }, { 131, 0 }, { 132, 0 }, { 231, 0 }, { 232, 1 }, { 481, 1 }, { 482, 2 },
        { 521, 2 }, { 522, 3 }, { 1000000, 3 } };
    for (const auto& p : positions)
        EXPECT_EQ(column.IndexAt(p.y), p.index) << p.y;

    // A panel made again at another height moves the ones below it.
    column.SetHeight(1, 300);
    EXPECT_EQ(column.Top(1), 232);
    EXPECT_EQ(column.Top(2), 532);
    EXPECT_EQ(column.Bottom(), 572);
    EXPECT_EQ(column.IndexAt(531), 1);

    // Positions beyond 32-bit coordinates.
    column.Restart(0);
    for (int i = 0; i < 3; ++i)
        column.Append(2'000'000'000);
    EXPECT_EQ(column.Top(2), 4'000'000'000LL);
    EXPECT_EQ(column.IndexAt(5'000'000'000LL), 2);
}

// Questions placed at estimated heights take their exact heights later, one at a time or many at
// once: the panels below move, and the column counts what is still estimated and how much the
// estimates were corrected by.
TEST(QuestionColumn, EstimatedHeightsTakeTheirExactHeights)
{
    QuestionColumn column;
    column.Restart(100);
    column.Append(50);
    for (int32_t height : { 80, 80, 80, 80 })
        column.Append(height, false);
    EXPECT_EQ(column.EstimatedCount(), 4);
    EXPECT_TRUE(column.IsExact(0));
    EXPECT_FALSE(column.IsExact(1));

    column.SetHeights({ { 3, 60 }, { 1, 90 }, { 4, 80 } });
    EXPECT_EQ(column.EstimatedCount(), 1);
    EXPECT_FALSE(column.IsExact(2));
    EXPECT_TRUE(column.IsExact(4));
    const int64_t tops[] = { 100, 150, 240, 320, 380 };
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(column.Top(i), tops[i]) << i;
    EXPECT_EQ(column.Bottom(), 460);
    // An estimate that was right is no correction.
    EXPECT_EQ(column.EstimateCorrections().count, 2);
    EXPECT_EQ(column.EstimateCorrections().pixels, 30);
    EXPECT_EQ(column.EstimateCorrections().largest, 20);

    column.SetHeight(2, 20);
    EXPECT_EQ(column.EstimatedCount(), 0);
    EXPECT_EQ(column.Top(3), 260);
    EXPECT_EQ(column.EstimateCorrections().largest, 60);
    // An exact height changing again (a panel made again) is no estimate's correction.
    column.SetHeight(2, 30);
    EXPECT_EQ(column.EstimateCorrections().count, 3);
    EXPECT_EQ(column.Bottom(), 410);
    column.Restart(0);
    EXPECT_EQ(column.EstimatedCount(), 0);
}

// Questions placed for now at a height of no measure take better estimates later: the panels
// below move, but the questions stay estimated, to be measured, and no estimate counts as
// corrected until its exact height comes.
TEST(QuestionColumn, BetterEstimatesMoveThePanelsBelowAndStayToBeMeasured)
{
    QuestionColumn column;
    column.Restart(0);
    column.Append(40);
    for (int i = 0; i < 4; ++i)
        column.Append(40, false);
    column.SetHeights({ { 2, 70 }, { 1, 40 }, { 4, 10 } }, false);
    EXPECT_EQ(column.EstimatedCount(), 4);
    EXPECT_FALSE(column.IsExact(2));
    const int64_t tops[] = { 0, 40, 80, 150, 190 };
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(column.Top(i), tops[i]) << i;
    EXPECT_EQ(column.Bottom(), 200);
    EXPECT_EQ(column.EstimateCorrections().count, 0);
    // Measured, a question's correction is counted from its better estimate.
    column.SetHeights({ { 2, 60 } });
    EXPECT_EQ(column.EstimatedCount(), 3);
    EXPECT_EQ(column.EstimateCorrections().count, 1);
    EXPECT_EQ(column.EstimateCorrections().pixels, 10);
    EXPECT_EQ(column.Top(3), 140);
}

TEST(QuestionColumn, KeepsTheFirstOrdersOfEachPanelAcrossARestart)
{
    QuestionColumn column;
    column.Restart(0);
    column.Append(10);
    column.Append(10);
    EXPECT_TRUE(column.OrdersOf(1).choices.isEmpty());
    column.KeepOrders(1, { 3, 1, 2 }, {});
    column.KeepOrders(0, {}, { 2, 0, 1, 3 });
    // A panel made again draws nothing new; whatever it brings, the first orders stay.
    column.KeepOrders(1, { 1, 2, 3 }, { 0 });
    column.Restart(50);
    EXPECT_EQ(column.OrdersOf(1).choices, (QList<int32_t> { 3, 1, 2 }));
    EXPECT_TRUE(column.OrdersOf(1).matches.isEmpty());
    EXPECT_TRUE(column.OrdersOf(0).choices.isEmpty());
    EXPECT_EQ(column.OrdersOf(0).matches, (QList<int32_t> { 2, 0, 1, 3 }));
    EXPECT_TRUE(column.OrdersOf(7).choices.isEmpty());
}

} // namespace
