/*
 * Works out a list's row height, column widths, hit cell and type-select row from the values
 * passed in, keeping nothing between calls. ColumnWidths yields pixel widths in the form HitTest
 * adds up to find a column. InsertTypeSelectEntry builds the parallel lists that TypeSelectRow
 * scans, which gives the right row only while the texts stay sorted.
 */
#include "ui/CellEventsListboxRules.h"

#include "util/Val.h"

#include <algorithm>
#include <cmath>

namespace CellEventsListboxRules {

namespace {

int32_t saturatedWidth(double value)
{
    return ToInt32(std::floor(value));
}

int32_t addSaturated(int32_t width, int64_t pixels)
{
    return ToInt32(static_cast<double>(static_cast<int64_t>(width) + pixels));
}

} // namespace

int32_t RowHeightFor(int32_t defaultRowHeight, bool hierarchical, int32_t textHeight)
{
    // Only -1 means automatic; any other value, 0 included, is taken as given and then raised to
    // textHeight.
    const int32_t design = defaultRowHeight == -1 ? (hierarchical ? 18 : 15) : defaultRowHeight;
    return std::max(design, textHeight);
}

QList<int32_t> ColumnWidths(
    const QString& widthsText, int32_t columnCount, int32_t listWidth, QList<int32_t> previous)
{
    const qsizetype count = std::max(columnCount, 0);
    QString text = widthsText;
    text.remove(QLatin1Char(' '));
    QStringList entries = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    // The loop below reads count entries, so a short text is padded; entries beyond count are
    // ignored.
    while (entries.size() < count)
        entries.append(QStringLiteral("1*"));

    // Columns new since previous start at 0. Star columns keep these values when totalShares ends
    // at 0, as for "0*".
    QList<int32_t> widths = std::move(previous);
    widths.resize(count);
    QList<double> shares(count, 0.0);
    QList<bool> isStar(count, false);

    const int32_t avail = listWidth - kScrollBarWidth;
    double remaining = avail;
    double totalShares = 0;
    qsizetype lastStar = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& entry = entries[i];
        if (entry.endsWith(QLatin1Char('%'))) {
            // The added 0.5 makes the floor round to the nearest pixel: 33% of 50 is 16.5 and
            // gives 17.
            const int32_t w = saturatedWidth(Val(QStringView(entry).chopped(1)) * avail / 100 + 0.5);
            widths[i] = w;
            remaining -= w;
        } else if (entry.endsWith(QLatin1Char('*'))) {
            const double share = entry.size() == 1 ? 1 : std::floor(Val(QStringView(entry).chopped(1)));
            shares[i] = share;
            isStar[i] = true;
            totalShares += share;
            lastStar = i;
        } else {
            widths[i] = ToInt32(Val(entry));
            remaining -= widths[i];
        }
    }

    if (count > 0 && lastStar != count - 1) {
        widths[count - 1] = addSaturated(widths[count - 1], -1);
        remaining += 1;
    }

    // For "40,*,2*" in a list 216 wide, 200 is usable and 160 is left for 3 shares: the stars get
    // 53 and 106, and the one pixel still over makes the first 54.
    if (totalShares > 0) {
        const double perShare = remaining > 0 ? remaining / totalShares : 0;
        qsizetype firstStar = -1;
        for (qsizetype j = 0; j < count; ++j) {
            if (!isStar[j])
                continue;
            widths[j] = saturatedWidth(shares[j] * perShare);
            remaining -= widths[j];
            if (firstStar < 0)
                firstStar = j;
        }
        // One pixel at a time to the first and the last star column in turn, beginning with the
        // first: the first gets the larger half.
        if (remaining > 0) {
            const int64_t leftOver = static_cast<int64_t>(std::ceil(std::min(remaining, 4.0e9)));
            if (firstStar == lastStar) {
                widths[firstStar] = addSaturated(widths[firstStar], leftOver);
            } else {
                widths[firstStar] = addSaturated(widths[firstStar], (leftOver + 1) / 2);
                widths[lastStar] = addSaturated(widths[lastStar], leftOver / 2);
            }
        }
    }
    return widths;
}

CellHit HitTest(const ListGeometry& list, int32_t x, int32_t y)
{
    if (x >= list.width - kScrollBarWidth)
        return {};
    const int64_t rowY = static_cast<int64_t>(y) - kBorder - (list.hasHeading ? kHeadingHeight : 0);
    // Tested before the division, which truncates toward zero and would count -1 as part of the
    // first visible row.
    if (rowY < 0 || list.rowHeight <= 0)
        return {};
    const int64_t row = list.scrollPosition + rowY / list.rowHeight;
    if (row >= list.listCount)
        return {};
    const int64_t columnX = static_cast<int64_t>(x) + list.scrollPositionX - kBorder;
    // A column whose width was never computed (the list gained columns after it opened) is not hit.
    const qsizetype columns = std::min<qsizetype>(std::max(list.columnCount, 0), list.columnWidths.size());
    int64_t right = 0;
    for (qsizetype column = 0; column < columns; ++column) {
        // right is the column's right edge. With widths 40 and 60, a columnX of 50 passes 40,
        // stops at 100 and gives column 1, x 10.
        right += list.columnWidths[column];
        if (columnX < right) {
            CellHit hit;
            hit.inCell = true;
            hit.row = static_cast<int32_t>(row);
            hit.column = static_cast<int32_t>(column);
            hit.x = static_cast<int32_t>(columnX - (right - list.columnWidths[column]));
            hit.y = static_cast<int32_t>(rowY % list.rowHeight);
            return hit;
        }
    }
    return {};
}

bool IsTypeSelectKey(const QString& key, Qt::KeyboardModifiers modifiers)
{
    if (key.isEmpty() || (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const char16_t code = key.at(0).unicode();
    return code >= 32 && code <= 126;
}

void InsertTypeSelectEntry(QStringList& texts, QList<int32_t>& rows, const QString& text, int32_t row)
{
    qsizetype lo = 0;
    qsizetype hi = texts.size() - 1;
    qsizetype mid = hi / 2;
    while (lo <= hi) {
        const int order = QString::compare(text, texts[mid], Qt::CaseInsensitive);
        if (order < 0)
            hi = mid - 1;
        else if (order > 0)
            lo = mid + 1;
        else
            break;
        // Once lo has passed hi this gives lo, the place to insert: "fig" between "apple" and
        // "pear" ends with lo 1, hi 0 and mid 1. An empty cache skips the loop with mid 0.
        mid = lo + (hi - lo) / 2;
    }
    texts.insert(mid, text);
    rows.insert(mid, row);
}

int32_t TypeSelectRow(const QStringList& texts, const QList<int32_t>& rows, const QString& typed)
{
    const qsizetype n = typed.size();
    // The texts ascend, so the first match is the nearest: "c" finds "dog" after "apple". An empty
    // typed matches the first entry.
    for (qsizetype i = 0; i < texts.size() && i < rows.size(); ++i)
        if (QString::compare(texts[i].left(n), typed, Qt::CaseInsensitive) >= 0)
            return rows[i];
    return -1;
}

} // namespace CellEventsListboxRules
