#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>

// The arithmetic of CellEventsListbox, apart from the widget so it can be checked on its own:
// the row height, the column widths from the column-widths text, the cell under a point and the
// sorted cache that type-select searches.
namespace CellEventsListboxRules {

// The rows begin below a border of one pixel and, when the list has one, a heading of 16 pixels;
// the rightmost 16 pixels belong to the vertical scroll bar, whether or not one is shown.
inline constexpr int32_t kBorder = 1;
inline constexpr int32_t kHeadingHeight = 16;
inline constexpr int32_t kScrollBarWidth = 16;
// Type-select keys typed less than this many ticks (1/60 s) apart make one search text.
inline constexpr int32_t kTypeSelectTicks = 30;

// The default row height, or for the automatic one (-1) 18 for a hierarchical list and 15
// otherwise; never lower than textHeight, the height of a line of text in the list's font (a
// desktop's larger font makes the rows taller rather than cut their text).
int32_t RowHeightFor(int32_t defaultRowHeight, bool hierarchical, int32_t textHeight = 0);

// Each column's width in pixels from the column-widths text: comma-separated entries of pixels
// ("40"), percentages of the usable width ("50%") and star shares of what is left ("*", "2*");
// missing entries count as "1*", spaces are ignored and an entry that is not a number counts as
// 0. The usable width is the list's width less the scroll bar. When the last column is not a star
// column it gives up one pixel; the star columns share what is left, rounded down, and the pixels
// left over go one at a time to the first and the last star column in turn. previous holds the
// widths of an earlier computation, which star columns keep when there are no shares to hand out.
QList<int32_t> ColumnWidths(
    const QString& widthsText, int32_t columnCount, int32_t listWidth, QList<int32_t> previous = {});

// What the hit test needs of a list.
struct ListGeometry
{
    int32_t width = 0;
    bool hasHeading = false;
    int32_t rowHeight = 15;
    int32_t scrollPosition = 0; // the first visible row
    int32_t scrollPositionX = 0; // the horizontal scroll offset in pixels
    int32_t listCount = 0;
    int32_t columnCount = 0;
    QList<int32_t> columnWidths;
};

// A point of the list: a cell and the position inside it, or outside the cells.
struct CellHit
{
    bool inCell = false;
    int32_t row = -1;
    int32_t column = -1;
    int32_t x = -1;
    int32_t y = -1;

    friend bool operator==(const CellHit&, const CellHit&) = default;
};

// The cell under the point x, y of the list's own coordinates. Outside the cells: the scroll bar's
// strip, the border and the heading, below the last row, and right of the last column.
CellHit HitTest(const ListGeometry& list, int32_t x, int32_t y);

// A key that type-select takes: its first character is printable ASCII (32 to 126) and neither
// Alt (Option), Control (Command) nor Meta is held; Shift may be.
bool IsTypeSelectKey(const QString& key, Qt::KeyboardModifiers modifiers);

// Inserts a row's text into the type-select cache, kept in ascending order ignoring case, by
// binary search; a text equal to one present goes in front of the equal entry the search met.
void InsertTypeSelectEntry(QStringList& texts, QList<int32_t>& rows, const QString& text, int32_t row);

// The row of the first cache entry whose first characters (as many as typed has), compared
// ignoring case, equal typed or come after it; -1 when none does.
int32_t TypeSelectRow(const QStringList& texts, const QList<int32_t>& rows, const QString& typed);

} // namespace CellEventsListboxRules
