/*
 * Keeps a running layout of stacked panels: each top is the previous top plus the previous height,
 * so a changed height shifts the tops after it. Appending builds parallel arrays of tops, heights
 * and exactness flags, and the two height setters restore the running sum. Position lookup relies
 * on the tops never decreasing, which clamping negative heights to 0 ensures. Drawn orders live in
 * a separate pool that a restart leaves alone.
 */
#include "testwindow/QuestionColumn.h"

#include <algorithm>
#include <cstdlib>

void QuestionColumn::Restart(int64_t top)
{
    myStart = top;
    myTops.clear();
    myHeights.clear();
    myExact.clear();
    // The correction totals are not reset here, so they add up across restarts.
    myEstimatedCount = 0;
}

void QuestionColumn::Append(int32_t height, bool exact)
{
    myTops.push_back(Bottom());
    myHeights.push_back(std::max(height, 0));
    myExact.push_back(exact ? 1 : 0);
    if (!exact)
        ++myEstimatedCount;
}

int64_t QuestionColumn::Bottom() const
{
    return myTops.empty() ? myStart : myTops.back() + myHeights.back();
}

void QuestionColumn::SetHeight(int32_t index, int32_t height)
{
    const auto at = static_cast<size_t>(index);
    // Must run before the height is overwritten, because it compares against the old estimate; its
    // checked access also rejects a bad index first. An estimate that proves right still becomes
    // exact, though nothing moves.
    MakeExact(at, height);
    const int64_t change = static_cast<int64_t>(std::max(height, 0)) - myHeights.at(at);
    if (change == 0)
        return;
    myHeights[at] = std::max(height, 0);
    for (size_t i = at + 1; i < myTops.size(); ++i)
        myTops[i] += change;
}

void QuestionColumn::SetHeights(const std::vector<std::pair<int32_t, int32_t>>& heights, bool exact)
{
    // Starts past the end, so when no height changes the loop below does nothing. The top at the
    // lowest changed index stays valid; only those after it are rebuilt.
    size_t first = myTops.size();
    for (const auto& [index, height] : heights) {
        const auto at = static_cast<size_t>(index);
        if (exact)
            MakeExact(at, height);
        if (myHeights[at] != std::max(height, 0)) {
            myHeights[at] = std::max(height, 0);
            first = std::min(first, at);
        }
    }
    for (size_t i = first + 1; i < myTops.size(); ++i)
        myTops[i] = myTops[i - 1] + myHeights[i - 1];
}

void QuestionColumn::MakeExact(size_t at, int32_t height)
{
    if (myExact.at(at) != 0)
        return;
    myExact[at] = 1;
    --myEstimatedCount;
    const int32_t change = std::abs(std::max(height, 0) - myHeights[at]);
    if (change == 0)
        return;
    ++myCorrections.count;
    myCorrections.pixels += change;
    myCorrections.largest = std::max(myCorrections.largest, change);
}

void QuestionColumn::MoveBy(int64_t change)
{
    myStart += change;
    for (int64_t& top : myTops)
        top += change;
}

int32_t QuestionColumn::IndexAt(int64_t y) const
{
    if (myTops.empty() || y < myTops.front())
        return 0;
    // The last panel whose top is at or above y.
    const auto after = std::upper_bound(myTops.begin(), myTops.end(), y);
    const auto index = static_cast<int32_t>(after - myTops.begin()) - 1;
    // With tops 10 and 40 and heights 30 and 20, y = 39 gives 0, y = 40 gives 1, and y = 60 gives
    // 2, the count.
    return y < myTops[static_cast<size_t>(index)] + myHeights[static_cast<size_t>(index)] ? index : index + 1;
}

QuestionColumn::Orders QuestionColumn::OrdersOf(int32_t index) const
{
    Orders orders;
    const auto at = static_cast<size_t>(index);
    if (at >= myOrderStarts.size() || myOrderStarts[at] < 0)
        return orders;
    auto p = static_cast<size_t>(myOrderStarts[at]);
    const int32_t choiceCount = myOrderPool[p++];
    orders.choices.reserve(choiceCount);
    for (int32_t i = 0; i < choiceCount; ++i)
        orders.choices.append(myOrderPool[p++]);
    const int32_t matchCount = myOrderPool[p++];
    orders.matches.reserve(matchCount);
    for (int32_t i = 0; i < matchCount; ++i)
        orders.matches.append(myOrderPool[p++]);
    return orders;
}

void QuestionColumn::KeepOrders(int32_t index, const QList<int32_t>& choices, const QList<int32_t>& matches)
{
    if (choices.isEmpty() && matches.isEmpty())
        return;
    const auto at = static_cast<size_t>(index);
    if (at >= myOrderStarts.size())
        myOrderStarts.resize(at + 1, -1);
    if (myOrderStarts[at] >= 0)
        return;
    // Choices 2, 0, 1 with no matches are stored as 3, 2, 0, 1, 0, the layout OrdersOf walks.
    myOrderStarts[at] = static_cast<int32_t>(myOrderPool.size());
    myOrderPool.push_back(static_cast<int32_t>(choices.size()));
    myOrderPool.insert(myOrderPool.end(), choices.cbegin(), choices.cend());
    myOrderPool.push_back(static_cast<int32_t>(matches.size()));
    myOrderPool.insert(myOrderPool.end(), matches.cbegin(), matches.cend());
}
