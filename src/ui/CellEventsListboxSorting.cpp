// Sorting the rows: by the owner's CompareRows, else by the collator that all lists share.
#include "ui/CellEventsListbox.h"
#include "ui/UnicodeCollator.h"

#include <QHeaderView>
#include <algorithm>
#include <memory>

namespace {

// A merge sort that stays in bounds whatever the comparison answers (an owner's CompareRows need
// not be consistent) and keeps rows that compare equal in their order.
template <typename Less> void stableSortRows(QList<int32_t>& rows, Less less)
{
    // Merges neighbouring runs of 1, 2, 4 and so on rows until one run is left: 5 rows take three
    // passes, and 0 or 1 row none.
    const qsizetype n = rows.size();
    QList<int32_t> merged(n);
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            const qsizetype mid = std::min(lo + width, n);
            const qsizetype hi = std::min(lo + 2 * width, n);
            qsizetype i = lo;
            qsizetype j = mid;
            qsizetype k = lo;
            // The right run's row goes first only when strictly less, which keeps equal rows in
            // their order.
            while (i < mid && j < hi)
                merged[k++] = less(rows[j], rows[i]) ? rows[j++] : rows[i++];
            while (i < mid)
                merged[k++] = rows[i++];
            while (j < hi)
                merged[k++] = rows[j++];
        }
        rows.swap(merged);
    }
}

// The one collator of all lists, kept until the program ends.
std::unique_ptr<UnicodeCollator>& listboxCollator()
{
    static std::unique_ptr<UnicodeCollator> collator;
    return collator;
}

} // namespace

// Changes the column and the header's arrow only; the rows stay as they are until Sort. A negative
// column hides the arrow.
void CellEventsListbox::SetSortedColumn(int32_t column)
{
    mySortedColumn = column;
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header()->setSortIndicator(column, mySortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CellEventsListbox::SetSortAscending(bool ascending)
{
    mySortAscending = ascending;
    SetSortedColumn(mySortedColumn);
}

void CellEventsListbox::Sort()
{
    const int32_t column = mySortedColumn;
    if (column < 0 || column >= columnCount())
        return;
    // Row numbers are sorted first and the items moved afterwards, because each comparison reads
    // the cells by their present row.
    QList<int32_t> order(ListCount());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    stableSortRows(order, [this, column](int32_t a, int32_t b) {
        int32_t result = 0;
        Event_CompareRows(a, b, column, result);
        // Descending turns the test round instead of reversing the outcome, so equal rows keep
        // their order in both directions.
        return mySortAscending ? result < 0 : result > 0;
    });

    // Held as an item, since its row number may change in the sort.
    QTreeWidgetItem* selected = ListIndex() >= 0 ? topLevelItem(ListIndex()) : nullptr;
    myReordering = true;
    // The items belong to no list from here until addTopLevelItems takes them back; order must
    // have one entry for each.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(items.size());
    for (int32_t row : order)
        sorted.append(items[row]);
    addTopLevelItems(sorted);
    if (selected != nullptr) {
        setCurrentItem(selected);
        selected->setSelected(true);
    }
    myReordering = false;
}

bool CellEventsListbox::Event_CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result)
{
    bool handled = false;
    emit CompareRows(row1, row2, column, result, handled);
    if (handled)
        return true;
    // Made at the first comparison the owner leaves unhandled, then used by every list.
    std::unique_ptr<UnicodeCollator>& collator = listboxCollator();
    if (!collator) {
        collator = std::make_unique<UnicodeCollator>();
        collator->SetDigitsAsNumber(true);
        collator->SetDigitsOverride(true);
    }
    result = collator->Compare(Cell(row1, column), Cell(row2, column));
    return true;
}

UnicodeCollator* CellEventsListbox::SharedCollator()
{
    // Null until Event_CompareRows has made the collator; it stays owned here, so the caller must
    // not delete it.
    return listboxCollator().get();
}

// A second click on the same heading reverses the direction, and another column starts ascending.
// The direction is set before SetSortedColumn, which draws the arrow from it, and before Sort,
// which compares by it.
void CellEventsListbox::HeadingClicked(int column)
{
    if (column == mySortedColumn)
        mySortAscending = !mySortAscending;
    else
        mySortAscending = true;
    SetSortedColumn(column);
    Sort();
}
