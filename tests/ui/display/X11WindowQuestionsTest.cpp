#include "platform/gui/X11Stacking.h"
#include "platform/gui/X11WindowStates.h"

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

} // namespace
