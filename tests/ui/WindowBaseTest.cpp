#include "ui/WindowBase.h"

#include "platform/RuntimeException.h"
#include "support/QtPrinters.h"
#include "ui/CPPushButton.h"
#include "ui/EdgeLocks.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window of the program's kind with the protected steps opened up for the tests.
class TestWindow : public WindowBase
{
public:
    TestWindow(FrameType frame, Placement placement, QRect geometry = QRect(0, 0, 300, 254))
        : WindowBase(frame, placement)
    {
        setGeometry(geometry);
    }
    using WindowBase::GetParentWindow;
    using WindowBase::PositionWindow;
};

// A window made straight on the framework's window, as the browser window is.
class PlainWindow : public FrameworkWindow
{
public:
    PlainWindow(FrameType frame, QRect geometry)
        : FrameworkWindow(frame, DefaultPlacement)
    {
        setGeometry(geometry);
    }
    int opens = 0;
    int closes = 0;
    bool refuseClose = false;

protected:
    void Event_Open() override { ++opens; }
    bool Event_CancelClose() override { return refuseClose; }
    void Event_Close() override { ++closes; }
};

class WindowBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
        // A desktop's screen: the main screen's available area starts below a 22-pixel menu bar.
        FrameworkWindow::SetAvailableAreaForTesting(QRect(0, 22, 1280, 778));
    }
    void TearDown() override { FrameworkWindow::SetAvailableAreaForTesting(std::nullopt); }
};

TEST_F(WindowBaseTest, WindowListRunsFrontToBackFromMakingToClosing)
{
    auto first = std::make_unique<PlainWindow>(FrameworkWindow::DocumentWindow, QRect(10, 40, 200, 100));
    auto second = std::make_unique<PlainWindow>(FrameworkWindow::DocumentWindow, QRect(20, 50, 200, 100));
    ASSERT_EQ(FrameworkWindow::WindowCount(), 2);
    EXPECT_EQ(FrameworkWindow::Window(0), second.get());
    EXPECT_EQ(FrameworkWindow::Window(1), first.get());
    EXPECT_EQ(FrameworkWindow::Window(2), nullptr);

    // Showing brings a window to the front; the window opens once, before it appears.
    first->show();
    EXPECT_EQ(FrameworkWindow::Window(0), first.get());
    EXPECT_EQ(first->opens, 1);
    first->hide();
    first->show();
    EXPECT_EQ(first->opens, 1);

    // A refused close keeps the window; an accepted one runs Close once and leaves the list.
    first->refuseClose = true;
    EXPECT_FALSE(first->close());
    EXPECT_EQ(first->closes, 0);
    EXPECT_EQ(FrameworkWindow::WindowCount(), 2);
    first->refuseClose = false;
    EXPECT_TRUE(first->close());
    EXPECT_EQ(first->closes, 1);
    EXPECT_EQ(FrameworkWindow::WindowCount(), 1);
    EXPECT_EQ(FrameworkWindow::Window(0), second.get());

    second.reset();
    EXPECT_EQ(FrameworkWindow::WindowCount(), 0);
}

TEST_F(WindowBaseTest, OpenRunsBeforeThePlacementAndCloseOnce)
{
    TestWindow parent(
        FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement, QRect(100, 100, 425, 342));
    parent.show();
    TestWindow window(FrameworkWindow::MovableModalDialog, FrameworkWindow::ParentWindowPlacement);
    QStringList events;
    QObject::connect(&window, &WindowBase::Open, &window, [&] {
        events << QStringLiteral("Open");
        // The placement works with the size the handler leaves.
        window.resize(301, 254);
    });
    QObject::connect(&window, &WindowBase::Close, &window, [&] { events << QStringLiteral("Close"); });
    window.show();
    EXPECT_EQ(events, QStringList { QStringLiteral("Open") });
    EXPECT_EQ(window.geometry(), QRect(161, 144, 301, 254));
    window.close();
    window.close();
    EXPECT_EQ(events, (QStringList { QStringLiteral("Open"), QStringLiteral("Close") }));
}

TEST_F(WindowBaseTest, AFailingOpenHandlerEndsTheOpeningBeforeThePlacement)
{
    TestWindow parent(
        FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement, QRect(100, 100, 425, 342));
    parent.show();
    TestWindow window(
        FrameworkWindow::DocumentWindow, FrameworkWindow::ParentWindowPlacement, QRect(900, 500, 300, 254));
    QObject::connect(
        &window, &WindowBase::Open, &window, [] { throw RuntimeException(QStringLiteral("no")); });
    EXPECT_THROW(window.OpenWindow(), RuntimeException);
    // The framework's own placement (centred over the parent) ran; PositionWindow did not.
    EXPECT_EQ(window.geometry(), QRect(162, 144, 300, 254));
    window.PositionWindow();
    EXPECT_EQ(window.geometry(), QRect(162, 144, 300, 254));
}

TEST_F(WindowBaseTest, PositionWindowCentresOverTheParentWithinTheLeftAndTopMargins)
{
    const struct
    {
        QRect parent;
        QSize size;
        QPoint expected;
    } cases[] = {
        // Centred over its parent: 312 - 150.5 = 161.5, the fraction dropped; one pixel wider, one
        // to the left.
        { QRect(100, 100, 425, 342), QSize(300, 254), QPoint(162, 144) },
        { QRect(100, 100, 425, 342), QSize(301, 254), QPoint(161, 144) },
        // 100 + 170.5 = 270.5 gives 270, and 270 - 127.5 = 142.5 gives 142.
        { QRect(100, 100, 425, 341), QSize(300, 255), QPoint(162, 142) },
        // Near the top-left corner: stopped at the available left + 4 and top + 48.
        { QRect(0, 22, 100, 80), QSize(300, 254), QPoint(4, 70) },
        // Near the right edge and the bottom: nothing holds the window inside the screen.
        { QRect(1100, 600, 425, 342), QSize(300, 254), QPoint(1162, 644) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parent.x() << "," << c.parent.y() << " size "
                                        << c.size.width() << "x" << c.size.height());
        TestWindow parent(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement, c.parent);
        parent.show();
        TestWindow window(FrameworkWindow::DocumentWindow, FrameworkWindow::ParentWindowPlacement,
            QRect(QPoint(700, 700), c.size));
        window.show();
        EXPECT_EQ(window.geometry().topLeft(), c.expected);
        EXPECT_EQ(window.geometry().size(), c.size);
    }
}

TEST_F(WindowBaseTest, PositionWindowActsOnlyForTheParentPlacementWithAnotherWindowOpen)
{
    // Alone: nothing moves it.
    {
        TestWindow window(FrameworkWindow::DocumentWindow, FrameworkWindow::ParentWindowPlacement,
            QRect(700, 600, 300, 254));
        window.show();
        window.PositionWindow();
        EXPECT_EQ(window.geometry(), QRect(700, 600, 300, 254));
    }
    // Any other placement: PositionWindow leaves it where the framework put it.
    TestWindow parent(
        FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement, QRect(100, 100, 425, 342));
    parent.show();
    for (const auto placement : { FrameworkWindow::DefaultPlacement, FrameworkWindow::MainScreenPlacement }) {
        TestWindow window(FrameworkWindow::DocumentWindow, placement, QRect(900, 500, 300, 254));
        window.show();
        const QRect placed = window.geometry();
        window.PositionWindow();
        EXPECT_EQ(window.geometry(), placed);
    }
}

TEST_F(WindowBaseTest, FloatingWindowsAreNoParent)
{
    // The window behind the opening one is floating: there is no parent, and the window stays
    // where the framework put it (over the floating window, inside the screen), not pushed to
    // the margins.
    PlainWindow floating(FrameworkWindow::FloatingWindow, QRect(0, 22, 100, 80));
    floating.show();
    TestWindow window(
        FrameworkWindow::DocumentWindow, FrameworkWindow::ParentWindowPlacement, QRect(700, 600, 300, 254));
    window.show();
    EXPECT_EQ(window.GetParentWindow(), nullptr);
    EXPECT_EQ(window.geometry(), QRect(0, 22, 300, 254));

    window.close();
}

TEST_F(WindowBaseTest, TheParentIsTheFirstNonFloatingWindowBehind)
{
    TestWindow document(
        FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement, QRect(100, 100, 425, 342));
    document.show();
    PlainWindow floating(FrameworkWindow::FloatingWindow, QRect(0, 22, 100, 80));
    floating.show();
    TestWindow window(
        FrameworkWindow::DocumentWindow, FrameworkWindow::ParentWindowPlacement, QRect(700, 600, 300, 254));
    window.show();
    ASSERT_EQ(FrameworkWindow::Window(1), &floating);
    EXPECT_EQ(window.GetParentWindow(), &document);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(162, 144));
}

TEST_F(WindowBaseTest, ASheetHidesTheFloatingWindowsUntilItsObjectIsDestroyed)
{
    PlainWindow shown(FrameworkWindow::FloatingWindow, QRect(10, 30, 100, 100));
    shown.show();
    PlainWindow alreadyHidden(FrameworkWindow::FloatingWindow, QRect(10, 30, 100, 100));
    TestWindow exempt(FrameworkWindow::FloatingWindow, FrameworkWindow::DefaultPlacement);
    exempt.fExemptFromFloatingSheetWorkaround = true;
    exempt.show();
    PlainWindow document(FrameworkWindow::DocumentWindow, QRect(100, 100, 425, 342));
    document.show();

    {
        // Not a sheet: hides nothing.
        TestWindow dialog(FrameworkWindow::MovableModalDialog, FrameworkWindow::DefaultPlacement);
        EXPECT_TRUE(shown.isVisible());
    }
    EXPECT_FALSE(alreadyHidden.isVisible()) << "the dialog's end shows nothing";

    auto sheet
        = std::make_unique<TestWindow>(FrameworkWindow::SheetWindow, FrameworkWindow::DefaultPlacement);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(exempt.isVisible());
    EXPECT_FALSE(alreadyHidden.isVisible());

    // Closing the sheet shows nothing again; destroying it shows both, the one that was already
    // hidden included.
    sheet->show();
    sheet->close();
    EXPECT_FALSE(shown.isVisible());
    sheet.reset();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(alreadyHidden.isVisible());
    EXPECT_TRUE(document.isVisible());

    // A floating window gone before the sheet is passed over.
    auto gone = std::make_unique<PlainWindow>(FrameworkWindow::FloatingWindow, QRect(10, 30, 100, 100));
    gone->show();
    sheet = std::make_unique<TestWindow>(FrameworkWindow::SheetWindow, FrameworkWindow::DefaultPlacement);
    gone.reset();
    EXPECT_NO_THROW(sheet.reset());
    EXPECT_TRUE(shown.isVisible());
}

TEST_F(WindowBaseTest, ASheetShownWithinItsParentIsWindowModalOverIt)
{
    PlainWindow parent(FrameworkWindow::DocumentWindow, QRect(100, 100, 425, 342));
    parent.show();
    TestWindow sheet(FrameworkWindow::SheetWindow, FrameworkWindow::MainScreenPlacement);
    bool wasModal = false;
    QRect shownAt;
    QObject::connect(&sheet, &WindowBase::Open, &sheet, [&] {
        QMetaObject::invokeMethod(
            &sheet,
            [&] {
                wasModal = sheet.isModal() && sheet.windowModality() == Qt::WindowModal;
                shownAt = sheet.geometry();
                sheet.close();
            },
            Qt::QueuedConnection);
    });
    sheet.ShowModalWithin(&parent);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(sheet.parentWidget(), &parent);
    EXPECT_TRUE(sheet.isWindow());
    // Hung from the parent's top, centred across it.
    EXPECT_EQ(shownAt, QRect(162, 100, 300, 254));
}

TEST_F(WindowBaseTest, MenuItemsGoToTheFrontmostWindowThatHandlesThem)
{
    PlainWindow back(FrameworkWindow::DocumentWindow, QRect(10, 30, 100, 100));
    PlainWindow front(FrameworkWindow::DocumentWindow, QRect(10, 30, 100, 100));
    QStringList handled;
    back.AddMenuHandler(QStringLiteral("EditCopy"), [&] { handled << QStringLiteral("back copy"); });
    back.AddMenuHandler(QStringLiteral("EditPaste"), [&] { handled << QStringLiteral("back paste"); });
    front.AddMenuHandler(QStringLiteral("EditCopy"), [&] { handled << QStringLiteral("front copy"); });
    EXPECT_TRUE(FrameworkWindow::DispatchMenuItem(QStringLiteral("EditCopy")));
    EXPECT_TRUE(FrameworkWindow::DispatchMenuItem(QStringLiteral("EditPaste")));
    EXPECT_FALSE(FrameworkWindow::DispatchMenuItem(QStringLiteral("EditUndo")));
    EXPECT_FALSE(front.HandleMenuItem(QStringLiteral("EditPaste")));
    EXPECT_EQ(handled, (QStringList { QStringLiteral("front copy"), QStringLiteral("back paste") }));
}

// A window for DoWindowsAdjust: 400 x 200, limits 64 x 64 to 32000 x 32000.
class AdjustedWindow : public TestWindow
{
public:
    AdjustedWindow()
        : TestWindow(DocumentWindow, DefaultPlacement, QRect(50, 60, 400, 200))
    {
        setMinimumSize(64, 64);
        setMaximumSize(32000, 32000);
    }
    QPushButton* AddButton(int left, int width)
    {
        auto* button = new CPPushButton(this);
        button->setGeometry(left, 170, width, 20);
        return button;
    }
};

TEST_F(WindowBaseTest, DoWindowsAdjustNarrowsTheWindowAndShiftsItsControls)
{
    AdjustedWindow window;
    auto* leftOnly = new QWidget(&window);
    leftOnly->setGeometry(20, 10, 100, 20);
    auto* rightOnly = new QWidget(&window);
    rightOnly->setGeometry(300, 10, 80, 20);
    EdgeLocks::SetLocks(rightOnly, EdgeLocks::LockRight | EdgeLocks::LockTop);
    auto* stretched = new QWidget(&window);
    stretched->setGeometry(20, 40, 360, 100);
    EdgeLocks::SetLocks(stretched, EdgeLocks::LockLeft | EdgeLocks::LockRight | EdgeLocks::LockTop);
    auto* bottom = new QWidget(&window);
    bottom->setGeometry(20, 150, 100, 10);
    EdgeLocks::SetLocks(bottom, EdgeLocks::LockLeft | EdgeLocks::LockBottom);
    auto* inner = new QWidget(stretched);
    inner->setGeometry(5, 5, 50, 20);

    window.DoWindowsAdjust(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(window.size(), QSize(388, 197));
    EXPECT_EQ(window.minimumSize(), QSize(52, 61));
    EXPECT_EQ(window.maximumSize(), QSize(31988, 31997));
    // The window's own locks take 12 from the right and 3 from the bottom first; the shifts
    // centre every control in the narrower window.
    EXPECT_EQ(leftOnly->geometry(), QRect(14, 10, 100, 20));
    EXPECT_EQ(rightOnly->geometry(), QRect(294, 10, 80, 20));
    EXPECT_EQ(stretched->geometry(), QRect(14, 40, 360, 100));
    EXPECT_EQ(bottom->geometry(), QRect(14, 147, 100, 10));
    // Controls inside another control stay.
    EXPECT_EQ(inner->geometry(), QRect(5, 5, 50, 20));

    // Shown later, the window keeps what the adjustment made.
    window.show();
    EXPECT_EQ(rightOnly->geometry(), QRect(294, 10, 80, 20));
}

TEST_F(WindowBaseTest, DoWindowsAdjustSwapsTheFirstTwoButtonsAndMovesTheOthersRight)
{
    const struct
    {
        int buttons; // how many of the four are given
        QList<int> expectedLefts;
    } cases[] = {
        // Button 1 at 220, button 2 at 130 (80 wide each) when the buttons' step begins; they change
        // places.
        { 2, { 134, 220 } },
        { 3, { 66, 152, 240 } },
        { 4, { 8, 94, 182, 250 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        AdjustedWindow window;
        // Placed 6 pixels right of the lefts the buttons' step sees.
        QPushButton* b1 = window.AddButton(226, 80);
        QPushButton* b2 = window.AddButton(136, 80);
        QPushButton* b3 = c.buttons >= 3 ? window.AddButton(46, 60) : nullptr;
        QPushButton* b4 = c.buttons >= 4 ? window.AddButton(16, 50) : nullptr;
        window.DoWindowsAdjust(b1, b2, b3, b4);
        QList<int> lefts { b1->x(), b2->x() };
        if (b3 != nullptr)
            lefts << b3->x();
        if (b4 != nullptr)
            lefts << b4->x();
        EXPECT_EQ(lefts, c.expectedLefts);
    }

    // Without button 1 or button 2 no button moves beyond the shift; a button 4 without a
    // button 3 is passed over.
    AdjustedWindow window;
    QPushButton* b1 = window.AddButton(226, 80);
    QPushButton* b4 = window.AddButton(16, 50);
    window.DoWindowsAdjust(b1, nullptr, nullptr, b4);
    EXPECT_EQ(b1->x(), 220);
    EXPECT_EQ(b4->x(), 10);
    EXPECT_EQ(window.width(), 388);
    AdjustedWindow other;
    QPushButton* c1 = other.AddButton(226, 80);
    QPushButton* c2 = other.AddButton(136, 80);
    QPushButton* c4 = other.AddButton(16, 50);
    other.DoWindowsAdjust(c1, c2, nullptr, c4);
    EXPECT_EQ(c1->x(), 134);
    EXPECT_EQ(c2->x(), 220);
    EXPECT_EQ(c4->x(), 10);
}

TEST_F(WindowBaseTest, LockedControlsFollowTheirHolder)
{
    QWidget holder;
    holder.resize(300, 200);
    auto* fixed = new QWidget(&holder);
    fixed->setGeometry(10, 10, 50, 20);
    auto* right = new QWidget(&holder);
    right->setGeometry(240, 10, 50, 20);
    EdgeLocks::SetLocks(right, EdgeLocks::LockRight | EdgeLocks::LockTop);
    auto* all = new QWidget(&holder);
    all->setGeometry(0, 0, 300, 200);
    EdgeLocks::SetLocks(
        all, EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    EXPECT_EQ(EdgeLocks::Locks(fixed), EdgeLocks::LockLeft | EdgeLocks::LockTop);

    // Hidden: the holder's resizes are applied when it shows, all at once.
    holder.resize(400, 250);
    holder.resize(64, 64);
    holder.show();
    EXPECT_EQ(fixed->geometry(), QRect(10, 10, 50, 20));
    EXPECT_EQ(right->geometry(), QRect(4, 10, 50, 20));
    EXPECT_EQ(all->geometry(), QRect(0, 0, 64, 64));
    // Shown: at once.
    holder.resize(500, 300);
    EXPECT_EQ(right->geometry(), QRect(440, 10, 50, 20));
    EXPECT_EQ(all->geometry(), QRect(0, 0, 500, 300));

    // A control locked later counts from the holder's size at that time.
    holder.hide();
    holder.resize(450, 300);
    auto* late = new QWidget(&holder);
    late->setGeometry(400, 250, 40, 40);
    EdgeLocks::SetLocks(late, EdgeLocks::LockRight | EdgeLocks::LockBottom);
    EXPECT_EQ(right->geometry(), QRect(390, 10, 50, 20));
    holder.resize(500, 320);
    EdgeLocks::ApplyLocks(&holder);
    EXPECT_EQ(late->geometry(), QRect(450, 270, 40, 40));
    EXPECT_EQ(all->geometry(), QRect(0, 0, 500, 320));
}

} // namespace
