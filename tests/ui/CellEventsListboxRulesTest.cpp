#include "ui/CellEventsListboxRules.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace CellEventsListboxRules;

TEST(CellEventsListboxRules, RowHeightIsTheDefaultOrFifteenOrEighteen)
{
    EXPECT_EQ(RowHeightFor(-1, false), 15);
    EXPECT_EQ(RowHeightFor(-1, true), 18);
    EXPECT_EQ(RowHeightFor(18, false), 18);
    EXPECT_EQ(RowHeightFor(22, true), 22);
    // A line of text taller than the design's row (a desktop's larger font) makes the row taller.
    EXPECT_EQ(RowHeightFor(-1, false, 19), 19);
    EXPECT_EQ(RowHeightFor(18, false, 19), 19);
    EXPECT_EQ(RowHeightFor(22, true, 19), 22);
    EXPECT_EQ(RowHeightFor(-1, true, 15), 18);
}

TEST(CellEventsListboxRules, ColumnWidthsFromPixelsPercentagesAndStars)
{
    const struct
    {
        const char* text;
        int32_t columns;
        int32_t width;
        QList<int32_t> expected;
    } cases[] = {
        // A full-width first column; the last column is no star column and gives up a pixel.
        { "100%,0,0", 3, 300, { 284, 0, -1 } },
        { "50,*,2*", 3, 216, { 50, 50, 100 } },
        // 200 / 3 rounds down to 66; the two pixels left go to the first and the last star.
        { "*,*,*", 3, 216, { 67, 66, 67 } },
        { "100,50", 2, 216, { 100, 49 } },
        // Missing entries count as one share each.
        { "40", 3, 216, { 40, 80, 80 } },
        // Four pixels left: first, last, first, last.
        { "*,*,*,*,*", 5, 220, { 42, 40, 40, 40, 42 } },
        { "", 1, 216, { 200 } },
        { "", 1, 150, { 134 } },
        // Spaces are ignored; entries beyond the columns too.
        { " 50 , * ", 2, 216, { 50, 150 } },
        { "10,20,30", 2, 216, { 10, 19 } },
        // A percentage is of the usable width and rounds half up: 50% of 185 is 92.5.
        { "50%,*", 2, 201, { 93, 92 } },
        { "25%,25%,*", 3, 216, { 50, 50, 100 } },
        // Text that is no number counts as 0 pixels, 0 percent or 0 shares.
        { "abc,*", 2, 216, { 0, 200 } },
        { "x%,*", 2, 216, { 0, 200 } },
        { "abc*,*", 2, 216, { 0, 200 } },
        // Shares are whole numbers, rounded down.
        { "1.9*,*", 2, 216, { 100, 100 } },
        // Pixels and percentages beyond the usable width leave nothing for the stars.
        { "150%,*", 2, 216, { 300, 0 } },
        { "500,*,*", 3, 216, { 500, 0, 0 } },
        // The list narrower than the scroll bar.
        { "*", 1, 10, { 0 } },
        { "", 0, 216, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\" %2 columns, %3 wide")
                         .arg(QString::fromLatin1(c.text))
                         .arg(c.columns)
                         .arg(c.width)
                         .toStdString());
        EXPECT_EQ(ColumnWidths(QString::fromLatin1(c.text), c.columns, c.width), c.expected);
    }
}

TEST(CellEventsListboxRules, StarColumnsKeepEarlierWidthsWithoutShares)
{
    EXPECT_EQ(ColumnWidths(QStringLiteral("50,0*,0*"), 3, 216, { 7, 8, 9 }), (QList<int32_t> { 50, 8, 9 }));
    EXPECT_EQ(ColumnWidths(QStringLiteral("50,0*"), 3, 216, { 7 }), (QList<int32_t> { 50, 0, 150 }));
    // Huge numbers saturate instead of overflowing.
    const QList<int32_t> huge = ColumnWidths(QStringLiteral("1e300%,9e99,*"), 3, 216);
    EXPECT_EQ(huge[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(huge[2], 0);
}

ListGeometry listOf(int32_t width, bool heading, int32_t rows, QList<int32_t> widths = { 284 })
{
    ListGeometry list;
    list.width = width;
    list.hasHeading = heading;
    list.rowHeight = 15;
    list.listCount = rows;
    list.columnCount = static_cast<int32_t>(widths.size());
    list.columnWidths = widths;
    return list;
}

CellHit cell(int32_t row, int32_t column, int32_t x, int32_t y)
{
    return { true, row, column, x, y };
}

TEST(CellEventsListboxRules, HitTestFindsTheCellAndThePlaceInIt)
{
    const ListGeometry headed = listOf(300, true, 10, { 100, 50, 133 });
    const ListGeometry plain = listOf(300, false, 10, { 100, 50, 133 });
    ListGeometry scrolled = headed;
    scrolled.scrollPosition = 5;
    scrolled.scrollPositionX = 30;
    const struct
    {
        const char* what;
        const ListGeometry& list;
        int32_t x;
        int32_t y;
        CellHit expected;
    } cases[] = {
        { "top pixel of the first row below the heading", headed, 1, 17, cell(0, 0, 0, 0) },
        { "bottom pixel of the first row", headed, 1, 31, cell(0, 0, 0, 14) },
        { "top pixel of the second row", headed, 1, 32, cell(1, 0, 0, 0) },
        { "first row without a heading", plain, 1, 1, cell(0, 0, 0, 0) },
        { "second column", plain, 101, 20, cell(1, 1, 0, 4) },
        { "third column's last pixel", plain, 283, 1, cell(0, 2, 132, 0) },
        { "the heading", headed, 10, 16, {} },
        { "the top border", plain, 10, 0, {} },
        { "the left border", plain, 0, 5, cell(0, 0, -1, 4) },
        { "the scroll bar's strip", plain, 284, 5, {} },
        { "right of the list", plain, 400, 5, {} },
        { "below the last row", plain, 10, 1 + 10 * 15, {} },
        { "the last row's last pixel", plain, 10, 10 * 15, cell(9, 0, 9, 14) },
        { "the heading of a list scrolled down", scrolled, 10, 3, {} },
        { "a list scrolled down and sideways", scrolled, 1, 17, cell(5, 0, 30, 0) },
        { "scrolled sideways into the second column", scrolled, 71, 47, cell(7, 1, 0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HitTest(c.list, c.x, c.y), c.expected);
    }

    // Right of every column, and columns of no or negative width.
    EXPECT_EQ(HitTest(listOf(300, false, 3, { 50, 50 }), 150, 5), CellHit {});
    EXPECT_EQ(HitTest(listOf(300, false, 3, { 284, 0, -1 }), 283, 5), cell(0, 0, 282, 4));
    // A column added after the widths were computed is never hit.
    ListGeometry grown = listOf(300, false, 3, { 50 });
    grown.columnCount = 2;
    EXPECT_EQ(HitTest(grown, 60, 5), CellHit {});
}

TEST(CellEventsListboxRules, TypeSelectKeysArePrintableWithoutCommandKeys)
{
    EXPECT_TRUE(IsTypeSelectKey(QStringLiteral("b"), Qt::NoModifier));
    EXPECT_TRUE(IsTypeSelectKey(QStringLiteral("B"), Qt::ShiftModifier));
    EXPECT_TRUE(IsTypeSelectKey(QStringLiteral(" "), Qt::NoModifier));
    EXPECT_TRUE(IsTypeSelectKey(QStringLiteral("~"), Qt::KeypadModifier));
    EXPECT_FALSE(IsTypeSelectKey(QStringLiteral("b"), Qt::ControlModifier));
    EXPECT_FALSE(IsTypeSelectKey(QStringLiteral("b"), Qt::AltModifier));
    EXPECT_FALSE(IsTypeSelectKey(QStringLiteral("b"), Qt::MetaModifier));
    EXPECT_FALSE(IsTypeSelectKey(QString(QChar(13)), Qt::NoModifier));
    EXPECT_FALSE(IsTypeSelectKey(QString(QChar(30)), Qt::NoModifier)); // up arrow
    EXPECT_FALSE(IsTypeSelectKey(QString(QChar(127)), Qt::NoModifier));
    EXPECT_FALSE(IsTypeSelectKey(QString(QChar(0x00E9)), Qt::NoModifier));
    EXPECT_FALSE(IsTypeSelectKey(QString(), Qt::NoModifier));
}

struct Cache
{
    QStringList texts;
    QList<int32_t> rows;
};

Cache cacheOf(const QStringList& cells)
{
    Cache cache;
    for (qsizetype i = 0; i < cells.size(); ++i)
        InsertTypeSelectEntry(cache.texts, cache.rows, cells[i], static_cast<int32_t>(i));
    return cache;
}

TEST(CellEventsListboxRules, TypeSelectCacheIsSortedIgnoringCase)
{
    const Cache cache = cacheOf({ QStringLiteral("Apple"), QStringLiteral("brown"), QStringLiteral("Banana"),
        QStringLiteral("Bread") });
    EXPECT_EQ(cache.texts,
        (QStringList { QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Bread"),
            QStringLiteral("brown") }));
    EXPECT_EQ(cache.rows, (QList<int32_t> { 0, 2, 3, 1 }));

    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("b")), 2); // Banana
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("br")), 3); // Bread
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("BRO")), 1); // brown
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("c")), -1);
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("z")), -1);
    // A text between two entries selects the one after it.
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("ap")), 0);
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QStringLiteral("aq")), 2);
    EXPECT_EQ(TypeSelectRow(cache.texts, cache.rows, QString()), 0);
    EXPECT_EQ(TypeSelectRow({}, {}, QStringLiteral("a")), -1);
}

TEST(CellEventsListboxRules, EqualTextsGoInFrontOfTheEqualEntryTheSearchMeets)
{
    // Two rows with the same text: the later row is put in front.
    const Cache pair = cacheOf({ QStringLiteral("same"), QStringLiteral("Same") });
    EXPECT_EQ(pair.rows, (QList<int32_t> { 1, 0 }));
    EXPECT_EQ(TypeSelectRow(pair.texts, pair.rows, QStringLiteral("s")), 1);

    // Three equal texts: the binary search meets the middle entry first.
    const Cache three = cacheOf({ QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x") });
    EXPECT_EQ(three.rows, (QList<int32_t> { 2, 1, 0 }));
    const Cache mixed = cacheOf({ QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"),
        QStringLiteral("c"), QStringLiteral("b") });
    EXPECT_EQ(mixed.texts,
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b"),
            QStringLiteral("c") }));
    EXPECT_EQ(mixed.rows, (QList<int32_t> { 1, 4, 2, 0, 3 }));
}

} // namespace
