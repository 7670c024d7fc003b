/*
 * Drives a real list with synthetic mouse and key events and compares the signals it raises, its
 * selection, its sorting and its painting with expected values. The fixture puts a 300 pixel wide
 * list in a window and writes each mouse signal as one line of text, so a test can check names,
 * positions and order together. Points are given in the list's own coordinates and mapped to the
 * widget that would receive them. Setup ends before the list is shown, so a test can still change
 * it before it opens. Type-select tests also set the list's clock by hand, which makes the gap
 * between keys exact.
 */
#include "ui/CellEventsListbox.h"

#include "platform/MacCollationServices.h"
#include "platform/RuntimeException.h"
#include "support/QtPrinters.h"
#include "ui/CPListbox.h"
#include "ui/CPListboxSmall.h"
#include "ui/UnicodeCollator.h"
#include "util/General.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Opens the list's protected handlers and its shared collator to the test.
class ProbeList : public CPListbox
{
public:
    using CellEventsListbox::Event_MouseMove;
    using CellEventsListbox::SharedCollator;
};

// A shown list in a window, and the events it raised, each as one readable line.
class CellEventsListboxTest : public ::testing::Test
{
protected:
    // The list becomes a child of the window, which deletes it. The clock reads the now field at
    // each call, so a test moves time by assigning to that field.
    void SetUp() override
    {
        window.resize(400, 300);
        list = new ProbeList;
        list->setParent(&window);
        list->setGeometry(10, 10, 300, 200);
        list->SetColumnCount(3);
        // Of the 300 pixels, 16 go to the scroll bar and the right border. The star column gets
        // what the other two leave: 284 - 100 - 50 = 134.
        list->SetColumnWidths(QStringLiteral("100,50,*"));
        list->SetHasHeading(true);
        for (int row = 0; row < 30; ++row)
            list->AddRow(
                { QStringLiteral("Row %1").arg(row), QStringLiteral("b%1").arg(row), QStringLiteral("c") });
        list->SetClock([this] { return now; });
        Record();
    }

    // Showing the window is what opens the list. Row height and column widths are fixed then, so
    // handlers for Open and early settings have to come before this call.
    void Show()
    {
        window.show();
        QApplication::processEvents();
    }

    // Connects a recorder to each mouse signal. The two press signals carry a flag by reference,
    // and the recorder answers it from a field, so a test decides who takes the press by setting
    // that field before Press.
    void Record()
    {
        auto* l = list;
        // Builds a recorder for signals that carry a cell. The name is kept as a bare pointer in
        // the returned function, so it has to be a string literal.
        auto cell = [this](const char* name) {
            return [this, name](int32_t r, int32_t c, int32_t x, int32_t y) {
                seen.append(
                    QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(r).arg(c).arg(x).arg(y));
            };
        };
        auto plain = [this](const char* name) {
            return [this, name](int32_t x, int32_t y) {
                seen.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(x).arg(y));
            };
        };
        QObject::connect(l, &CellEventsListbox::CellMouseDown, l,
            [this](int32_t r, int32_t c, int32_t x, int32_t y, bool& f) {
                seen.append(QStringLiteral("CellMouseDown %1 %2 %3 %4").arg(r).arg(c).arg(x).arg(y));
                f = cellDownAnswer;
            });
        QObject::connect(l, &CellEventsListbox::MouseDown, l, [this](int32_t x, int32_t y, bool& f) {
            seen.append(QStringLiteral("MouseDown %1 %2").arg(x).arg(y));
            f = mouseDownAnswer;
        });
        QObject::connect(l, &CellEventsListbox::CellMouseUp, l, cell("CellMouseUp"));
        QObject::connect(l, &CellEventsListbox::CellMouseDrag, l, cell("CellMouseDrag"));
        QObject::connect(l, &CellEventsListbox::CellMouseMove, l, cell("CellMouseMove"));
        QObject::connect(l, &CellEventsListbox::MouseUp, l, plain("MouseUp"));
        QObject::connect(l, &CellEventsListbox::MouseDrag, l, plain("MouseDrag"));
        QObject::connect(l, &CellEventsListbox::MouseMove, l, plain("MouseMove"));
    }

    // The widget under a point of the list: its rows, its heading or the list itself.
    QWidget* WidgetAt(QPoint at) const
    {
        // Both parts are compared in the list's coordinates, so one point serves for rows and
        // heading alike. A point on the border or in the scroll bar's strip belongs to neither
        // part and goes to the list.
        for (QWidget* part : { list->viewport(), list->header()->viewport() })
            if (part->isVisible() && QRect(part->mapTo(list, QPoint(0, 0)), part->size()).contains(at))
                return part;
        return list;
    }

    // The point is in the list's coordinates and is mapped to the target here, so callers pass it
    // unmapped. The event is delivered before sendEvent returns, so seen is complete right after
    // the call.
    void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local = target->mapFrom(list, at);
        QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Remembers the widget pressed, because Qt sends the rest of a drag to that widget even when
    // the pointer has left it. Drag and Release use the remembered widget and so need a Press
    // first.
    void Press(QPoint at)
    {
        grabber = WidgetAt(at);
        Send(grabber, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void Drag(QPoint at) { Send(grabber, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Send(grabber, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    // With no button held, the event goes to whatever lies under the point, not to the widget
    // pressed last.
    void Move(QPoint at) { Send(WidgetAt(at), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

    // Returns the recorded lines that start with the prefix, in order; an empty prefix matches
    // them all. "CellMouseD" picks both CellMouseDown and CellMouseDrag.
    QStringList Seen(const QString& prefix = QString()) const
    {
        QStringList kept;
        for (const QString& line : seen)
            if (line.startsWith(prefix))
                kept.append(line);
        return kept;
    }

    QWidget window;
    ProbeList* list = nullptr;
    // Null until the first Press.
    QWidget* grabber = nullptr;
    QStringList seen;
    // The answer to CellMouseDown: true means the owner takes the press and follows it cell by
    // cell.
    bool cellDownAnswer = false;
    // The answer to MouseDown: true means the owner follows the press in list coordinates.
    bool mouseDownAnswer = false;
    // The tick the list's clock reports.
    int32_t now = 1000;
};

TEST_F(CellEventsListboxTest, OpeningFixesRowHeightAndColumnWidthsBeforeTheOwnerOpens)
{
    QList<int32_t> widthsAtOpen;
    // The widths are read inside the handler, which shows that they are already computed when the
    // owner hears Open. Outside it they could have been filled in later.
    QObject::connect(list, &CellEventsListbox::Open, list, [&] {
        widthsAtOpen = { list->ColumnWidth(0), list->ColumnWidth(1), list->ColumnWidth(2) };
    });
    EXPECT_THROW(list->ColumnWidth(0), OutOfBoundsException); // nothing computed before opening
    Show();
    EXPECT_EQ(list->RowHeight(), 15);
    EXPECT_EQ(widthsAtOpen, (QList<int32_t> { 100, 50, 134 }));
    EXPECT_THROW(list->ColumnWidth(3), OutOfBoundsException);
    EXPECT_THROW(list->ColumnWidth(-1), OutOfBoundsException);

    // A later change of width keeps the widths the hit test uses; the columns on screen follow.
    list->resize(400, 200);
    EXPECT_EQ(list->ColumnWidth(2), 134);
    // The star column on screen takes the new room: 400 - 16 - 150 = 234. ColumnWidth still gives
    // 134 from the opening.
    EXPECT_EQ(list->header()->sectionSize(2), 234);

    const struct
    {
        int32_t defaultRowHeight;
        bool hierarchical;
        int32_t rowHeight;
    } heights[] = { { -1, false, 15 }, { -1, true, 18 }, { 18, false, 18 }, { 22, true, 22 } };
    for (const auto& h : heights) {
        CellEventsListbox other;
        other.SetDefaultRowHeight(h.defaultRowHeight);
        other.SetHierarchical(h.hierarchical);
        // Opens the list directly, without a window, so each pair of settings is tested on a fresh
        // list.
        other.OpenControl();
        EXPECT_EQ(other.RowHeight(), h.rowHeight);
    }
}

TEST_F(CellEventsListboxTest, RowsAreDrawnWhereTheHitTestFindsThem)
{
    Show();
    // One pixel of border on the left and on top, then 16 pixels of heading: the first row starts
    // at y 17.
    EXPECT_EQ(list->viewport()->geometry().topLeft(), QPoint(1, 17));
    // The scroll bar and the right border take the rightmost 16 pixels.
    EXPECT_EQ(list->verticalScrollBar()->width(), 15);
    // QRect::right is the last pixel inside, hence the extra 1: the rows cover x 1 to 283.
    EXPECT_EQ(list->viewport()->geometry().right(), 300 - 16 - 1);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list->header()->sectionSize(column), list->ColumnWidth(column));

    list->SetScrollPosition(4);
    // The points sit on edges where an error of one pixel shows: y 31 and 32 are the last pixel of
    // one row and the first of the next, x 100 and 101 the same for the first two columns, and 283
    // is the last pixel of the rows.
    const QPoint points[] = { { 1, 17 }, { 50, 31 }, { 100, 32 }, { 101, 100 }, { 151, 190 }, { 283, 60 } };
    for (const QPoint at : points) {
        seen.clear();
        Move(at);
        ASSERT_EQ(Seen(QStringLiteral("CellMouseMove")).size(), 1);
        // The parts are the name, row, column, x and y. With the list scrolled to 4, the point
        // 151, 190 lies 173 pixels below the first row's top: 11 rows and 8 pixels, so row 15 at y
        // 8.
        const QStringList parts = Seen(QStringLiteral("CellMouseMove")).first().split(QLatin1Char(' '));
        const int row = parts[1].toInt();
        const int column = parts[2].toInt();
        const QPoint inViewport = list->viewport()->mapFrom(list, at);
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        // Qt's own layout is asked for the same point. The hit test computes its answer from
        // stored widths and heights, so the two could drift apart.
        EXPECT_EQ(list->itemAt(inViewport), list->topLevelItem(row));
        EXPECT_EQ(list->header()->logicalIndexAt(inViewport.x()), column);
        const QRect drawn = list->visualItemRect(list->topLevelItem(row));
        EXPECT_EQ(inViewport.y() - drawn.top(), parts[4].toInt());
    }
}

TEST_F(CellEventsListboxTest, AScrollPositionSetBeforeTheListIsShownHolds)
{
    list->SetScrollPosition(5);
    Show();
    // The position may need several passes of the event loop to settle. The limit of 20 lets a
    // list that never gets there fail the check below instead of hanging.
    for (int pass = 0; pass < 20 && list->ScrollPosition() != 5; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(list->ScrollPosition(), 5);
    Move({ 1, 17 });
    EXPECT_EQ(Seen(QStringLiteral("CellMouseMove")), QStringList { QStringLiteral("CellMouseMove 5 0 0 0") });
}

TEST_F(CellEventsListboxTest, CellMouseMoveReportsTheCellOrMinusOnes)
{
    list->SetScrollPosition(0);
    Show();
    Move({ 1, 17 });
    // 48 - 17 = 31 is two rows of 15 and 1 pixel, and 120 - 1 - 100 = 19 pixels into the second
    // column.
    Move({ 120, 48 });
    // The cell signal comes before the plain one for the same move.
    EXPECT_EQ(Seen(),
        (QStringList { QStringLiteral("CellMouseMove 0 0 0 0"), QStringLiteral("MouseMove 1 17"),
            QStringLiteral("CellMouseMove 2 1 19 1"), QStringLiteral("MouseMove 120 48") }));

    seen.clear();
    Move({ 20, 8 }); // the heading
    QEvent leave(QEvent::Leave);
    // Leaving the rows reports -1 for the cell, so an owner can drop a hover effect. No MouseMove
    // goes with it.
    QApplication::sendEvent(list->viewport(), &leave);
    EXPECT_EQ(Seen(),
        (QStringList { QStringLiteral("CellMouseMove -1 -1 -1 -1"), QStringLiteral("MouseMove 20 8"),
            QStringLiteral("CellMouseMove -1 -1 -1 -1") }));

    // A short list: no scroll bar, yet its strip is no cell; below the last row is none either.
    list->DeleteAllRows();
    list->AddRow(QStringLiteral("only row"));
    // The scroll bar goes after a few passes of the event loop.
    for (int pass = 0; pass < 20 && list->verticalScrollBar()->isVisible(); ++pass)
        QApplication::processEvents();
    ASSERT_FALSE(list->verticalScrollBar()->isVisible());
    seen.clear();
    // x 284 is the first pixel of the strip kept for the scroll bar. One pixel to the left is the
    // last of the third column: 282 - 150 = 132.
    Move({ 300 - 16, 20 });
    Move({ 300 - 17, 20 });
    // y 32 would be the top of a second row, and the list has one.
    Move({ 10, 17 + 15 });
    EXPECT_EQ(Seen(QStringLiteral("CellMouseMove")),
        (QStringList { QStringLiteral("CellMouseMove -1 -1 -1 -1"), QStringLiteral("CellMouseMove 0 2 132 3"),
            QStringLiteral("CellMouseMove -1 -1 -1 -1") }));
}

TEST_F(CellEventsListboxTest, ACellDragReportsPositionsRelativeToThePressedCell)
{
    Show();
    cellDownAnswer = true;
    Press({ 110, 50 }); // row 2, column 1, at 9, 3
    // The pressed cell's corner is at 101, 47, so the drag reports 320 - 101 = 219 and 5 - 47 =
    // -42. Row and column stay those of the press, wherever the pointer goes.
    Drag({ 320, 5 }); // outside the list
    Release({ 112, 51 });
    // MouseDown is raised even though CellMouseDown was answered true. From then on the cell
    // signals alone follow the press: no MouseDrag or MouseUp is recorded.
    EXPECT_EQ(Seen(),
        (QStringList { QStringLiteral("CellMouseDown 2 1 9 3"), QStringLiteral("MouseDown 110 50"),
            QStringLiteral("CellMouseDrag 2 1 219 -42"), QStringLiteral("CellMouseUp 2 1 11 4") }));
    EXPECT_EQ(list->ListIndex(), -1); // a press the owner takes selects nothing

    // The same from a list scrolled down.
    seen.clear();
    list->SetScrollPosition(10);
    Press({ 1, 17 });
    Drag({ 1, 47 });
    // Row 10 is now drawn at y 17, so the drag to y 47 is 30 pixels below its top. Positions are
    // measured from where the cell is on screen.
    EXPECT_EQ(Seen(QStringLiteral("CellMouseD")),
        (QStringList {
            QStringLiteral("CellMouseDown 10 0 0 0"), QStringLiteral("CellMouseDrag 10 0 0 30") }));
    Release({ 1, 47 });
}

TEST_F(CellEventsListboxTest, APressFollowedOnlyByTheOwnersMouseDownHasNoCell)
{
    Show();
    mouseDownAnswer = true;
    Press({ 110, 50 });
    Drag({ 130, 70 });
    Release({ 131, 71 });
    // CellMouseDown is offered first and declined, then MouseDown is taken. Drag and release then
    // come in list coordinates, with no cell.
    EXPECT_EQ(Seen(),
        (QStringList { QStringLiteral("CellMouseDown 2 1 9 3"), QStringLiteral("MouseDown 110 50"),
            QStringLiteral("MouseDrag 130 70"), QStringLiteral("MouseUp 131 71") }));
    EXPECT_EQ(list->ListIndex(), -1);

    // A press on the heading is outside the cells.
    seen.clear();
    Press({ 30, 5 });
    Release({ 30, 5 });
    // No CellMouseDown is raised for the heading, while MouseDown still reaches the owner.
    EXPECT_EQ(Seen(), (QStringList { QStringLiteral("MouseDown 30 5"), QStringLiteral("MouseUp 30 5") }));
}

TEST_F(CellEventsListboxTest, APressNobodyFollowsIsTheFrameworksAndSelectsTheRow)
{
    Show();
    int changes = 0;
    QObject::connect(list, &CellEventsListbox::Change, list, [&] { ++changes; });
    Press({ 110, 50 });
    Drag({ 110, 65 });
    Release({ 110, 65 });
    EXPECT_EQ(Seen(),
        (QStringList { QStringLiteral("CellMouseDown 2 1 9 3"), QStringLiteral("MouseDown 110 50") }));
    // The press selects row 2, and the drag ends at y 65, in row 3. Either row is accepted, as the
    // framework decides whether a drag moves the selection.
    EXPECT_GE(list->ListIndex(), 2);
    EXPECT_GE(changes, 1);
}

TEST_F(CellEventsListboxTest, DoubleClicksAndHeadingClicksAreTheFrameworks)
{
    list->DeleteAllRows();
    for (const char* server : { "10.0.0.12", "10.0.0.3", "10.0.0.7" })
        list->AddRow({ QStringLiteral("quiz"), QString::fromLatin1(server), QString() });
    Show();
    int doubleClicks = 0;
    QObject::connect(list, &CellEventsListbox::DoubleClick, list, [&] { ++doubleClicks; });
    Press({ 10, 20 });
    Release({ 10, 20 });
    Send(list->viewport(), QEvent::MouseButtonDblClick, list->viewport()->mapFrom(list, QPoint(10, 20)),
        Qt::LeftButton, Qt::LeftButton);
    Release({ 10, 20 });
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(list->ListIndex(), 0);

    // A click on a heading sorts by its column; a second one the other way.
    const QPoint serverHeading(120, 8);
    // x 120 is in the second column, which covers 101 to 150, and y 8 is in the heading.
    Press(serverHeading);
    Release(serverHeading);
    EXPECT_EQ(list->SortedColumn(), 1);
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("10.0.0.3"));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("10.0.0.12"));
    // The selected row was the first one before sorting and is the last one now: the selection
    // belongs to the row, not to the position.
    EXPECT_EQ(list->Cell(list->ListIndex(), 1), QStringLiteral("10.0.0.12"));
    Press(serverHeading);
    Release(serverHeading);
    EXPECT_FALSE(list->SortAscending());
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("10.0.0.12"));
}

TEST_F(CellEventsListboxTest, AFailingMoveHandlerStillLetsTheOwnerSeeMouseMove)
{
    Show();
    int moves = 0;
    bool cellHandlerFails = false;
    int moveFailures = 0;
    QObject::connect(list, &CellEventsListbox::CellMouseMove, list, [&](int32_t, int32_t, int32_t, int32_t) {
        if (cellHandlerFails)
            throw RuntimeException(QStringLiteral("cell handler failed"));
    });
    const auto moveConnection
        = QObject::connect(list, &CellEventsListbox::MouseMove, list, [&](int32_t, int32_t) {
              ++moves;
              // The counter goes down before the throw, so a value of 1 makes one raise fail and
              // the next one succeed.
              if (moveFailures > 0) {
                  --moveFailures;
                  throw RuntimeException(QStringLiteral("move handler failed"));
              }
          });
    cellHandlerFails = true; // the cell handler fails: MouseMove is raised once
    // The handler is called directly rather than through sendEvent, since Qt does not support
    // exceptions passing through its event delivery.
    list->Event_MouseMove(20, 30);
    EXPECT_EQ(moves, 1);
    cellHandlerFails = false;
    moveFailures = 1; // MouseMove fails: it is raised again
    list->Event_MouseMove(20, 30);
    // One from before, the raise that failed and the one that followed it make 3.
    EXPECT_EQ(moves, 3);
    // A failure of the raise after the dropped one goes to the framework.
    QObject::disconnect(moveConnection);
    QObject::connect(list, &CellEventsListbox::MouseMove, list,
        [&](int32_t, int32_t) { throw RuntimeException(QStringLiteral("always")); });
    // The first failure is dropped and the signal raised again; the second failure reaches the
    // caller.
    EXPECT_THROW(list->Event_MouseMove(20, 30), RuntimeException);
}

// Builds a key press whose key code fits its text: "b" and "B" both give Key_B, as on a keyboard,
// and the text keeps the case. Letters have to be a to z; other text gets key code 0.
QKeyEvent keyOf(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const int key
        = text.size() == 1 && text.at(0).isLetter() ? Qt::Key_A + (text.at(0).toLower().unicode() - 'a') : 0;
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// A shown list of four words in an order that is not alphabetical, so row numbers differ from
// places in the sorted order: Apple 0, Banana 2, Bread 3, brown 1.
class TypeSelectTest : public CellEventsListboxTest
{
protected:
    void SetUp() override
    {
        CellEventsListboxTest::SetUp();
        list->DeleteAllRows();
        for (const char* word : { "Apple", "brown", "Banana", "Bread" })
            list->AddRow(QString::fromLatin1(word));
        Show();
    }

    // Types the key at the given tick; true when the list took it.
    bool Type(int32_t tick, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        now = tick;
        QKeyEvent event = keyOf(text, modifiers);
        // Qt creates key events as accepted. With the flag cleared first, a true result means that
        // a handler took the key.
        event.setAccepted(false);
        QApplication::sendEvent(list, &event);
        return event.isAccepted();
    }
};

TEST_F(TypeSelectTest, TypingSelectsTheFirstRowFromWhatWasTyped)
{
    EXPECT_TRUE(Type(1000, QStringLiteral("b")));
    EXPECT_EQ(list->ListIndex(), 2); // Banana
    EXPECT_TRUE(Type(1010, QStringLiteral("r")));
    EXPECT_EQ(list->ListIndex(), 3); // Bread
    // The text searched is now "brz", since each key came less than 30 ticks after the one before.
    // A search that finds nothing leaves the selection alone.
    EXPECT_TRUE(Type(1020, QStringLiteral("z")));
    EXPECT_EQ(list->ListIndex(), 3); // "brz" comes after every text: nothing new, yet handled
    // 30 ticks after the last key: a new search with that key alone.
    EXPECT_TRUE(Type(1050, QStringLiteral("A")));
    EXPECT_EQ(list->ListIndex(), 0);
    // 29 ticks after the last key is still the same burst, so the search is for "AB", not for "B",
    // which would select Banana.
    EXPECT_TRUE(Type(1079, QStringLiteral("B"), Qt::ShiftModifier));
    EXPECT_EQ(list->ListIndex(), 0); // "Ap" comes after "AB": Apple stays
}

TEST_F(TypeSelectTest, CommandKeysAndOwnerKeysAreTheFrameworks)
{
    list->SetListIndex(0);
    EXPECT_FALSE(Type(1000, QStringLiteral("b"), Qt::ControlModifier));
    EXPECT_FALSE(Type(1001, QStringLiteral("b"), Qt::AltModifier));
    EXPECT_EQ(list->ListIndex(), 0);

    // An owner that handles a key restarts type-select; the list still passes the key on.
    QStringList keys;
    QObject::connect(list, &CellEventsListbox::KeyDown, list, [&](const QString& key, bool& handled) {
        keys.append(key);
        handled = key == QStringLiteral("x");
    });
    EXPECT_TRUE(Type(2000, QStringLiteral("b")));
    EXPECT_EQ(list->ListIndex(), 2);
    // The result is not checked, because the list passes on a key its owner handled.
    Type(2001, QStringLiteral("x"));
    EXPECT_TRUE(Type(2002, QStringLiteral("r"))); // searched alone, not as "br"
    // Nothing starts with "r" or comes after it, so Banana stays selected. Had the burst gone on,
    // "br" would have selected Bread in row 3.
    EXPECT_EQ(list->ListIndex(), 2);
    // The owner hears a key before type-select uses it and can claim it; "b" and "r" were reported
    // and still searched.
    EXPECT_EQ(keys, (QStringList { QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("r") }));

    // Keys that are no text go to the framework: Down moves the selection.
    now = 3000;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    EXPECT_EQ(list->ListIndex(), 3);
    // The event carries no text, yet the owner is told of the Down key as character 31.
    EXPECT_EQ(keys.last(), QString(QChar(31)));
}

TEST_F(TypeSelectTest, TheCacheFollowsRowsAddedDuringABurstAndKeepsEqualTexts)
{
    EXPECT_TRUE(Type(1000, QStringLiteral("c")));
    EXPECT_EQ(list->ListIndex(), -1); // no text begins with "c" or comes after it
    list->AddRow(QStringLiteral("Cherry"));
    // Still the same burst, now "ch". Finding Cherry in row 4 needs the row added since the first
    // key, so a cache built at "c" and left alone would fail here.
    EXPECT_TRUE(Type(1005, QStringLiteral("h")));
    EXPECT_EQ(list->ListIndex(), 4);

    list->DeleteAllRows();
    list->AddRow(QStringLiteral("same"));
    list->AddRow(QStringLiteral("Same"));
    EXPECT_TRUE(Type(2000, QStringLiteral("s")));
    // Equal texts are found by the row added last, here row 1.
    EXPECT_EQ(list->ListIndex(), 1);
}

// Rows its owner keeps in order are searched without a copy: the same rows are found as with the
// copy sorted from them, over a burst and from a new key.
TEST_F(TypeSelectTest, RowsKeptInOrderAreFoundAsTheSortedCopyFindsThem)
{
    const auto typeAll = [this](const QStringList& keys, int32_t tick) {
        QList<int32_t> rows;
        for (const QString& key : keys) {
            // A blank is not typed. It moves the clock on by 100 ticks, past the 30 that end a
            // burst, so the next key starts a new search; other keys follow at 5 ticks.
            tick += key == QLatin1String(" ") ? 100 : 5;
            if (key != QLatin1String(" ")) {
                Type(tick, key);
                rows.append(list->ListIndex());
            }
        }
        return rows;
    };
    list->DeleteAllRows();
    for (const char* word : { "apple", "Banana", "bread", "Brown", "cherry", "Date" })
        list->AddRow(QString::fromLatin1(word));
    // The bursts are "bro", "c", "z", "BA" and "a". They cover a text that narrows key by key, one
    // after every row, capital letters and a return to the first row.
    const QStringList keys { "b", "r", "o", " ", "c", " ", "z", " ", "B", "A", " ", "a" };
    list->SetListIndex(-1);
    const QList<int32_t> copied = typeAll(keys, 1000);
    // Clears the selection so that the second run cannot pass on rows left selected by the first.
    // Its start at tick 5000 is also far beyond the first run's last key.
    list->SetListIndex(-1);
    list->RowsInTypeSelectOrder = true;
    EXPECT_EQ(typeAll(keys, 5000), copied);
    // "b", "br" and "bro" give 1, 2 and 3, and "c" gives 4. "z" finds nothing and keeps 4, "B" and
    // "BA" give 1, and "a" gives 0. Fixed values are needed too, as both ways could agree on a
    // wrong row.
    EXPECT_EQ(copied, (QList<int32_t> { 1, 2, 3, 4, 4, 1, 1, 0 }));
}

TEST_F(CellEventsListboxTest, SortingIsNaturalUnlessTheOwnerDecides)
{
    MacCollationServices::ResetForTesting();
    list->DeleteAllRows();
    for (const char* name : { "Item 10", "item 9", "Pinned", "Item 2", "apple" })
        list->AddRow(QString::fromLatin1(name));
    list->SetSortedColumn(0);
    list->Sort();
    auto column0 = [this] {
        QStringList texts;
        for (int row = 0; row < list->ListCount(); ++row)
            texts.append(list->Cell(row, 0));
        return texts;
    };
    // Case is ignored and digits count as numbers: "item 9" comes before "Item 10", which plain
    // text order would reverse.
    EXPECT_EQ(column0(),
        (QStringList { QStringLiteral("apple"), QStringLiteral("Item 2"), QStringLiteral("item 9"),
            QStringLiteral("Item 10"), QStringLiteral("Pinned") }));
    UnicodeCollator* shared = ProbeList::SharedCollator();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->DigitsAsNumber());
    EXPECT_TRUE(shared->DigitsOverride());

    // The owner decides the comparisons with "Pinned", the shared collator the rest.
    QObject::connect(list, &CellEventsListbox::CompareRows, list,
        [this](int32_t row1, int32_t row2, int32_t column, int32_t& result, bool& handled) {
            const bool pinned1 = list->Cell(row1, column) == QLatin1String("Pinned");
            const bool pinned2 = list->Cell(row2, column) == QLatin1String("Pinned");
            // Both or neither are "Pinned": handled stays false and the collator compares the two
            // rows.
            if (pinned1 == pinned2)
                return;
            result = pinned1 ? -1 : 1;
            handled = true;
        });
    list->SetListIndex(1);
    list->SetSortAscending(false);
    list->Sort();
    // The owner's result is for ascending order and is turned round with the rest, so "Pinned"
    // goes last here although the handler puts it first.
    EXPECT_EQ(column0(),
        (QStringList { QStringLiteral("Item 10"), QStringLiteral("item 9"), QStringLiteral("Item 2"),
            QStringLiteral("apple"), QStringLiteral("Pinned") }));
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), QStringLiteral("Item 2")); // the selection moves with its row

    // Another list sorts with the same collator, made once.
    CellEventsListbox other;
    other.AddRow(QStringLiteral("b"));
    other.AddRow(QStringLiteral("a"));
    other.SetSortedColumn(0);
    other.Sort();
    EXPECT_EQ(other.Cell(0, 0), QStringLiteral("a"));
    EXPECT_EQ(ProbeList::SharedCollator(), shared);
    // At most one rather than exactly one, because an earlier test in the same process may already
    // have had the shared collator made.
    EXPECT_LE(MacCollationServices::CallNames().count(QStringLiteral("UCCreateCollator")), 1);
}

TEST_F(CellEventsListboxTest, WithoutTheCollationServiceRowsKeepTheirOrder)
{
    MacCollationServices::SetServiceAvailable(false);
    list->DeleteAllRows();
    for (const char* name : { "c", "a", "b" })
        list->AddRow(QString::fromLatin1(name));
    list->SetSortedColumn(0);
    list->Sort();
    // The switch is shared by the whole process, so it is put back before later tests sort.
    MacCollationServices::SetServiceAvailable(true);
    // A working sort would put "a" first and "c" last; without the service the rows stay as added.
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("c"));
    EXPECT_EQ(list->Cell(2, 0), QStringLiteral("b"));
}

TEST_F(CellEventsListboxTest, OwnersPaintCellsThroughTheListsGraphics)
{
    Show();
    QList<QPoint> textOrigins;
    // The painter's origin is the cell's top-left corner, so the owner draws without knowing where
    // the row is on screen. Setting handled marks the cell's background as painted by the owner.
    QObject::connect(list, &CellEventsListbox::CellBackgroundPaint, list,
        [](QPainter* g, int32_t row, int32_t column, bool& handled) {
            if (row == 1 && column == 0) {
                g->fillRect(0, 0, 10, 10, Qt::red); // at the cell's top-left corner
                handled = true;
            }
        });
    QObject::connect(list, &CellEventsListbox::CellTextPaint, list,
        [&](QPainter*, int32_t row, int32_t column, int32_t x, int32_t y, bool&) {
            if (row == 1 && column == 0)
                textOrigins.append({ x, y });
        });
    QImage picture(list->size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    list->render(&picture);
    // Row 1 starts at y 17 + 15 = 32, so this pixel is 2 pixels inside the red square. The same
    // place in row 0, checked next, has to stay free of red.
    EXPECT_EQ(picture.pixelColor(1 + 2, 17 + 15 + 2), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(1 + 2, 17 + 2), QColor(Qt::red));
    ASSERT_FALSE(textOrigins.isEmpty());
    EXPECT_EQ(textOrigins.first().x(), 3);
    // The text's y depends on the font of the machine, so a range in the lower half of the 15
    // pixel row is checked rather than one value.
    EXPECT_GT(textOrigins.first().y(), 7);
    EXPECT_LT(textOrigins.first().y(), 15);
}

TEST_F(CellEventsListboxTest, RowsCellsAndTags)
{
    list->DeleteAllRows();
    list->AddRow(QStringLiteral("one"));
    // Four texts for three columns: the row is added all the same, and column 3 stays out of
    // bounds below.
    list->AddRow(
        { QStringLiteral("two"), QStringLiteral("10.0.0.2"), QStringLiteral("q2"), QStringLiteral("extra") });
    EXPECT_EQ(list->ListCount(), 2);
    // A row given fewer texts than there are columns reads as empty in the others.
    EXPECT_EQ(list->Cell(0, 1), QString());
    EXPECT_EQ(list->Cell(1, 2), QStringLiteral("q2"));
    list->SetCell(0, 2, QStringLiteral("q1"));
    list->SetCellTag(0, 1, 42);
    list->SetRowTag(1, QStringLiteral("tag"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("q1"));
    EXPECT_EQ(list->CellTag(0, 1).toInt(), 42);
    EXPECT_EQ(list->RowTag(1).toString(), QStringLiteral("tag"));
    EXPECT_THROW(list->Cell(2, 0), OutOfBoundsException);
    EXPECT_THROW(list->Cell(0, 3), OutOfBoundsException);
    EXPECT_THROW(list->SetListIndex(5), OutOfBoundsException);
    list->SetHeading(1, QStringLiteral("Server"));
    EXPECT_EQ(list->Heading(1), QStringLiteral("Server"));

    list->SetListIndex(1);
    EXPECT_EQ(list->ListIndex(), 1);
    list->SetListIndex(-1);
    EXPECT_EQ(list->ListIndex(), -1);
    list->RemoveRow(0);
    // Removing row 0 moves the rows after it up by one.
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("two"));
}

// A screen reader meets the list as a list of its rows, each named by the columns the list shows:
// a column of no width (data kept out of sight, as a quiz's server) is not read. (The events a
// reader hears name the rows too: tests/accessibility/display.)
TEST_F(CellEventsListboxTest, AScreenReaderReadsTheRowsByTheColumnsShown)
{
    list->DeleteAllRows();
    list->SetColumnWidths(QStringLiteral("100,0,*"));
    list->AddRow({ QStringLiteral("Algebra"), QStringLiteral("10.0.0.2"), QStringLiteral("Ms. Okafor") });
    list->AddRow({ QStringLiteral("Biology"), QStringLiteral("10.0.0.3"), QString() });
    Show();
    // Qt keeps ownership of the interface, so the test does not delete it.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::List);
    // The two rows are the only children: neither the heading nor the scroll bar counts as one.
    ASSERT_EQ(reader->childCount(), 2);
    QStringList rows;
    for (int row = 0; row < reader->childCount(); ++row) {
        QAccessibleInterface* item = reader->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), reader);
        EXPECT_EQ(reader->indexOfChild(item), row);
        rows.append(item->text(QAccessible::Name));
    }
    // The server column has no width and is left out. The empty third text of the second row adds
    // no separator either.
    EXPECT_EQ(rows, (QStringList { QStringLiteral("Algebra, Ms. Okafor"), QStringLiteral("Biology") }));

    list->SetListIndex(1);
    EXPECT_TRUE(reader->child(1)->state().selected);
}

TEST_F(CellEventsListboxTest, TheSmallAndPlainListsTakeTheirFontsAfterTheirOwnOpening)
{
    // The flag is global to the process. It is kept here and put back at the end so that other
    // tests see the value they started with.
    const bool wasMacOSX = General::IsMacOSX;
    General::IsMacOSX = false;
    CPListboxSmall small;
    small.resize(150, 100);
    small.SetDefaultRowHeight(18);
    int32_t rowHeightAtOpen = 0;
    // Inside the handler the row height is already the 18 set above, so the owner can rely on it
    // at Open.
    QObject::connect(&small, &CellEventsListbox::Open, &small, [&] { rowHeightAtOpen = small.RowHeight(); });
    small.OpenControl();
    EXPECT_EQ(rowHeightAtOpen, 18);
    EXPECT_EQ(small.font().family(), QStringLiteral("Geneva"));
    EXPECT_EQ(small.font().pixelSize(), 10);
    // With no widths set, the single column takes the whole usable width, 134.
    EXPECT_EQ(small.ColumnWidth(0), 150 - 16);

    CPListbox plain;
    QFont layout = plain.font();
    layout.setPointSizeF(13);
    plain.setFont(layout);
    plain.OpenControl();
    // Without the flag, opening replaces the 13 point font set before with the application's size.
    EXPECT_EQ(plain.font().pointSizeF(), QApplication::font().pointSizeF());
    General::IsMacOSX = true;
    CPListbox current;
    current.setFont(layout);
    current.OpenControl();
    // With the flag set, the same steps leave the 13 point font in place.
    EXPECT_EQ(current.font().pointSizeF(), 13);
    General::IsMacOSX = wasMacOSX;
}

} // namespace
