#pragma once

#include <QList>
#include <cstdint>
#include <utility>
#include <vector>

// The column of question panels on the test page, known without the panels: where each question's
// panel stands (its page top, from the running top the column starts at) and how high it is, for
// the questions placed so far, in page order, and whether that height is exact (measured, or its
// panel's) or an estimate still to be measured; and the orders each panel drew for its choices and
// right-column entries, kept so that a panel made again shows them as it did before.
//
// Page positions are 64-bit: a hostile quiz's page may be taller than a 32-bit coordinate holds.
class QuestionColumn
{
public:
    // Forgets the questions placed (their tops and heights); the first placed again will stand at
    // top. The orders the panels drew are kept, so that a question placed again shows them as
    // before.
    void Restart(int64_t top);

    // The number of questions placed.
    int32_t Count() const { return static_cast<int32_t>(myHeights.size()); }
    // Places the next question below the last one placed, at its exact height or an estimate.
    void Append(int32_t height, bool exact = true);
    int64_t Top(int32_t index) const { return myTops.at(static_cast<size_t>(index)); }
    int32_t Height(int32_t index) const { return myHeights.at(static_cast<size_t>(index)); }
    bool IsExact(int32_t index) const { return myExact.at(static_cast<size_t>(index)) != 0; }
    // The questions placed at an estimate of their height.
    int32_t EstimatedCount() const { return myEstimatedCount; }
    // The estimates replaced by exact heights that differ from them, so far: how many, by how many
    // pixels in all, and by how many at most.
    struct Corrections
    {
        int64_t count = 0;
        int64_t pixels = 0;
        int32_t largest = 0;
    };
    const Corrections& EstimateCorrections() const { return myCorrections; }
    // The column's top, and the page position below its last panel.
    int64_t Start() const { return myStart; }
    int64_t Bottom() const;
    // A question's exact height (its panel's, or measured), which may differ from the estimate or
    // from its panel's when first made: the panels below it move.
    void SetHeight(int32_t index, int32_t height);
    // The same for many questions at once, in one pass over the panels below the first of them:
    // each pair a question's index and its exact height. With exact false the heights are better
    // estimates of questions still estimated (placed for now at a height of no measure), which
    // stay to be measured.
    void SetHeights(const std::vector<std::pair<int32_t, int32_t>>& heights, bool exact = true);
    // What stands above the column changed its height: the whole column moves.
    void MoveBy(int64_t change);
    // The placed question whose panel holds page position y: the first one for a position above
    // the column, Count() below it.
    int32_t IndexAt(int64_t y) const;

    // The orders a question's panel drew (choice numbers, right-column entries), or empty lists
    // while it has drawn none.
    struct Orders
    {
        QList<int32_t> choices;
        QList<int32_t> matches;
    };
    Orders OrdersOf(int32_t index) const;
    // Keeps the orders of a question's panel; a question keeps the first orders it was given.
    void KeepOrders(int32_t index, const QList<int32_t>& choices, const QList<int32_t>& matches);

private:
    int64_t myStart = 0;
    std::vector<int64_t> myTops;
    std::vector<int32_t> myHeights;
    std::vector<uint8_t> myExact;
    int32_t myEstimatedCount = 0;
    Corrections myCorrections;
    // Marks a question's height exact, counting the correction of its estimate.
    void MakeExact(size_t at, int32_t height);
    // Every question's orders in one pool: the choices' count and numbers, then the entries' count
    // and numbers, from the question's start in it (-1: none kept).
    std::vector<int32_t> myOrderStarts;
    std::vector<int32_t> myOrderPool;
};
