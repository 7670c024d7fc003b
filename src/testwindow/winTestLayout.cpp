// Layout and placement: the content area below the menu bar, the two layouts (full screen and
// screen height), control positions in window coordinates and the shadow frame around the page.
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/winTest.h"
#include "ui/CPListboxSmall.h"
#include "ui/Canvas.h"
#include "ui/Kiosk.h"
#include "ui/ShadowFrame.h"
#include "util/General.h"
#include "util/Val.h"
#include "util/gui/GeneralDesktopChecks.h"
#include "util/gui/GeneralWindows.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

// The screen a test gave (SetScreenForTesting) in place of the real one; none unless one did.
std::optional<winTest::ScreenArea>& testsScreen()
{
    static std::optional<winTest::ScreenArea> screen;
    return screen;
}

} // namespace

// ---- The content area below the menu bar ------------------------------------------------------------

void winTest::PlaceMenuBarAndContent()
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    myMenuBar->setGeometry(0, 0, width(), barHeight);
    myContent->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void winTest::resizeEvent(QResizeEvent* event)
{
    FrameworkWindow::resizeEvent(event);
    PlaceMenuBarAndContent();
}

int32_t winTest::ContentTop() const
{
    return geometry().top() + myContent->y();
}

int32_t winTest::ContentHeight() const
{
    return myContent->height();
}

void winTest::SetContentTop(int32_t top)
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    QRect r = geometry();
    r.moveTop(top - barHeight);
    setGeometry(r);
}

void winTest::SetContentHeight(int32_t height)
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    // The window cannot be resized by the student: its size is fixed at what the layout gives it.
    setFixedSize(kContentWidth, height + barHeight);
    PlaceMenuBarAndContent();
}

int32_t winTest::WindowLeft(const QWidget* control) const
{
    return control->mapTo(myContent, QPoint(0, 0)).x();
}

int32_t winTest::WindowTop(const QWidget* control) const
{
    return control->mapTo(myContent, QPoint(0, 0)).y();
}

void winTest::SetWindowPosition(QWidget* control, int32_t left, int32_t top)
{
    QWidget* parent = control->parentWidget();
    const QPoint origin = parent == myContent ? QPoint(0, 0) : parent->mapTo(myContent, QPoint(0, 0));
    control->move(left - origin.x(), top - origin.y());
}

void winTest::Reparent(QWidget* control, QWidget* newParent)
{
    const int32_t left = WindowLeft(control);
    const int32_t top = WindowTop(control);
    const bool hidden = control->isHidden();
    control->setParent(newParent);
    SetWindowPosition(control, left, top);
    control->setVisible(!hidden);
}

// ---- Placement and lock-down ----------------------------------------------------------------------

void winTest::SetScreenForTesting(std::optional<ScreenArea> screen)
{
    testsScreen() = screen;
}

winTest::ScreenArea winTest::MainScreen()
{
    if (testsScreen())
        return *testsScreen();
    ScreenArea area;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        area.height = screen->geometry().height();
    area.available = MainScreenAvailableArea();
    return area;
}

void winTest::ZoomFullScreen()
{
    StartingDesktopFiles = General::SecurityPreTest();
    Kiosk::EnterKioskMode();
    myLockedDown = true;
    // The whole screen: the menu bar is hidden as the system's is in kiosk mode; its shortcuts
    // still work.
    myMenuBar->hide();
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // A desktop without a window manager has nobody to act on the full-screen request: the
    // screen's geometry is asked for too. First: a window manager may take a geometry asked for
    // after the full-screen state as leaving it (xfwm4 does).
    if (const QScreen* screen = this->screen())
        setGeometry(screen->geometry());
    showFullScreen();
    PlaceMenuBarAndContent();

    const ScreenArea screen = MainScreen();
    const bool wordBank = !myLstWordBank->isHidden();
    // A screen narrower than the page with its scroll bar and word bank (a small screen at a large
    // scale): the page starts at the screen's left edge, the scroll bar and word bank stand at its
    // right edge, and a scroll bar along the bottom moves the page sideways to every part of it.
    const int32_t room = myContent->width();
    const int32_t besidePage = myScrollBar1->width() + (wordBank ? myLstWordBank->width() + 20 : 0);
    const bool narrow = myCanvas1->width() + besidePage > room;
    const int32_t acrossHeight = narrow ? myScrollBarAcross->sizeHint().height() : 0;
    mPageLeft = narrow ? 0 : ToInt32(screen.available.width() / 2.0 - myCanvas1->width() / 2.0);
    mPageLeftUnscrolled = mPageLeft;
    mLastTop = kFullScreenPageTop;
    const int32_t pageHeight
        = narrow ? std::max(0, myContent->height() - mLastTop - acrossHeight) : screen.height - mLastTop - 24;
    myCanvas1->setGeometry(mPageLeft, mLastTop, myCanvas1->width(), pageHeight);
    // The header stands on the page canvas: it follows the canvas to the page's top-left corner.
    SetWindowPosition(myQuizInfoBlock1, mPageLeft, mLastTop);

    const int32_t barLeft = narrow ? room - besidePage : mPageLeft + myCanvas1->width();
    myScrollBar1->setGeometry(barLeft, mLastTop, myScrollBar1->width(), myCanvas1->height());
    myScrollBar1->setPageStep(myScrollBar1->height());
    myScrollBar1->raise();
    if (wordBank)
        myLstWordBank->setGeometry(myScrollBar1->x() + myScrollBar1->width() + 10, mLastTop + 10,
            myLstWordBank->width(), myScrollBar1->height() - 20);
    int32_t r = myScrollBar1->x() + myScrollBar1->width();
    if (wordBank)
        r = myLstWordBank->x() + myLstWordBank->width() + 10;

    if (narrow) {
        myScrollBarAcross->setGeometry(0, myContent->height() - acrossHeight, room, acrossHeight);
        myScrollBarAcross->setRange(0, std::max(0, myCanvas1->width() - barLeft));
        myScrollBarAcross->setPageStep(std::max(1, barLeft));
        myScrollBarAcross->setValue(0);
        myScrollBarAcross->show();
        myScrollBarAcross->raise();
        if (wordBank)
            myLstWordBank->raise();
        // No room for the page's shadow beside it.
        return;
    }
    myScrollBarAcross->hide();
    myShadowFrame->PlaceAround(QRect(mPageLeft, mLastTop, r - mPageLeft, myCanvas1->height()));
}

void winTest::ZoomScreenHeight()
{
    const ScreenArea screen = MainScreen();
    SetContentHeight(screen.available.height() - 65);
    SetContentTop(screen.available.top() + 50);
    const int32_t height = ContentHeight();
    myCanvas1->resize(myCanvas1->width(), height);
    myScrollBar1->resize(myScrollBar1->width(), height);
    myScrollBar1->setPageStep(myScrollBar1->height());
    if (!myLstWordBank->isHidden())
        myLstWordBank->resize(myLstWordBank->width(), myScrollBar1->height() - 20);
}
