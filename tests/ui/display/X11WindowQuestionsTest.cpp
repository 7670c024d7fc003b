#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"
#include "peers/WaitFor.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// What the lock-down asks about a window (how the window manager stacks it, shows it, whether it
// hid it) is read from the X server, and for a window not made yet there is nothing to read: the
// question makes no native window for it, which would leave a window of the program on the
// display that nobody asked for.
TEST(X11WindowQuestionsTest, AskingAboutAWindowMakesNoNativeWindow)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    QWidget shown;
    shown.setGeometry(100, 100, 200, 100);
    shown.show();
    QWindow notMade;
    QWindow* window = &notMade;
    ASSERT_EQ(window->handle(), nullptr);

    EXPECT_FALSE(X11Stacking::StackedAbove(window, shown.windowHandle()));
    EXPECT_FALSE(X11Stacking::ShownFullScreen(window));
    EXPECT_EQ(X11Stacking::TransientFor(window), 0UL);
    EXPECT_FALSE(X11WindowStates::Hidden(window));
    EXPECT_FALSE(X11WindowStates::OnEveryWorkspace(window));
    EXPECT_FALSE(X11WindowStates::MinimiseOffered(window));
    EXPECT_FALSE(X11WindowStates::StatesOf(window).has_value());

    EXPECT_EQ(window->handle(), nullptr);
}

// A window lifted above the shields before it shows gets the stays-on-top hint on its native
// window, which Qt makes anew as it shows it; the widget still names the first one. The keyboard is
// found in the window by the id it has now, or the lock-down would take the keyboard back from the
// pop-up the student just opened.
TEST(X11WindowQuestionsTest, AWindowShownAnewIsNamedByTheNativeWindowItHasNow)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    QWidget popUp(nullptr, Qt::Tool);
    popUp.setGeometry(100, 100, 200, 100);
    popUp.winId(); // made before it shows, as a pop-up is
    QWindow* handle = popUp.windowHandle();
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
    popUp.show();
    popUp.activateWindow();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return popUp.isActiveWindow(); }));

    EXPECT_TRUE(X11Properties::HasInputFocus(handle))
        << "focus " << std::hex << X11Properties::InputFocus(X11Properties::Connection()) << ", widget "
        << popUp.internalWinId() << ", window " << X11Properties::IdOf(handle);
    QWidget other;
    other.winId();
    EXPECT_FALSE(X11Properties::HasInputFocus(other.windowHandle()));
    EXPECT_FALSE(X11Properties::HasInputFocus(nullptr));
}

} // namespace
