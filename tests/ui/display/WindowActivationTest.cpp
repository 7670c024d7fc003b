// A window the program opens for the student (the start window, the Internet quiz's window, a
// link's browser window; the test window's own road is tests/testwindow/display's) is the active
// window, with the keyboard on its first control, on an X display without a window manager (and,
// in the entries beside one, with it), whatever had the keyboard just before: nothing but the
// program asks for it. Without a window manager nothing made a window active as it showed, and a
// reader said nothing on it; and where Qt misses the X server's word that the window has the
// keyboard, the X server says no more, however often the keyboard is put there again. A window
// asked for again gets the keyboard back from no window, where a window manager's move of it came
// to nothing.
#include "ui/WindowActivation.h"

#include "lockdown/X11Properties.h"
#include "peers/WaitFor.h"
#include "support/FocusInKeptFromQt.h"
#include "support/KeyboardState.h"
#include "ui/FrameworkWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using TestPeers::WaitFor;

// A window of the program's kind with two fields, the first first in the keyboard's order.
class TwoFieldsWindow : public FrameworkWindow
{
public:
    TwoFieldsWindow(FrameType frame, const QString& title)
        : FrameworkWindow(frame, DefaultPlacement)
    {
        setWindowTitle(title);
        setGeometry(200, 150, 320, 120);
        first = new QLineEdit(this);
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 10, 200, 24);
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("second"));
        second->setGeometry(10, 50, 200, 24);
    }

    QLineEdit* first;
    QLineEdit* second;
};

// What had the keyboard before the window opened, and what Qt hears of it.
enum class Before
{
    Nothing,
    AnotherWindowClosed,
    BoxAnswered,
    QtMissesItsFirstFocusIn,
    AWindowBelowHasTheKeyboard,
};

struct Opening
{
    const char* name;
    Before before;
    FrameworkWindow::FrameType frame;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

class WindowActivationTest : public ::testing::TestWithParam<Opening>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the X server's focus: on X11 only";
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
    }

    // A window of the program shown with the keyboard, as the test gives it.
    static std::unique_ptr<TwoFieldsWindow> ShownWithTheKeyboard(const QString& title)
    {
        auto window = std::make_unique<TwoFieldsWindow>(FrameworkWindow::DocumentWindow, title);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        return window;
    }
};

TEST_P(WindowActivationTest, AWindowTheProgramOpensTakesTheKeyboardOnItsFirstControl)
{
    const Opening opening = GetParam();
    std::unique_ptr<TwoFieldsWindow> below;
    switch (opening.before) {
    case Before::Nothing:
    case Before::QtMissesItsFirstFocusIn:
        break;
    case Before::AnotherWindowClosed:
        ShownWithTheKeyboard(QStringLiteral("Closing"))->close();
        break;
    case Before::BoxAnswered: {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Brelvox"), QStringLiteral("Connected."),
            QMessageBox::Ok);
        box.open();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &box; }));
        box.accept();
        break;
    }
    case Before::AWindowBelowHasTheKeyboard:
        below = ShownWithTheKeyboard(QStringLiteral("Below"));
        break;
    }

    TwoFieldsWindow window(opening.frame, QStringLiteral("Opening"));
    // The window is made (not shown) first, so that its first word of the keyboard can be kept
    // from Qt.
    window.winId();
    std::optional<FocusInKeptFromQt> unheard;
    if (opening.before == Before::QtMissesItsFirstFocusIn)
        unheard.emplace(static_cast<xcb_window_t>(window.winId()), FocusInKeptFromQt::First);
    window.show();

    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; })) << KeyboardState();
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == window.first; })) << KeyboardState();
    // The keys go where the X server's input focus is: a window manager may refuse or still be
    // about it, while Qt, which hears its own request to it, already takes the window for the
    // active one.
    EXPECT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(window.windowHandle()); }))
        << KeyboardState();
    if (unheard) {
        EXPECT_TRUE(WaitFor([&] { return unheard->Kept() == 1; }))
            << "the X server's first word was not kept from Qt";
    }
    window.close();
    if (below)
        below->close();
}

constexpr Opening kOpenings[] = {
    { "AfterNothing", Before::Nothing, FrameworkWindow::DocumentWindow },
    { "AfterAnotherWindowClosed", Before::AnotherWindowClosed, FrameworkWindow::DocumentWindow },
    { "AfterABoxWasAnswered", Before::BoxAnswered, FrameworkWindow::DocumentWindow },
    { "WhileQtMissesItsFirstFocusIn", Before::QtMissesItsFirstFocusIn, FrameworkWindow::DocumentWindow },
    { "OverAWindowWithTheKeyboard", Before::AWindowBelowHasTheKeyboard, FrameworkWindow::DocumentWindow },
    { "AsAFloatingWindowOverAWindowWithTheKeyboard", Before::AWindowBelowHasTheKeyboard,
        FrameworkWindow::FloatingWindow },
};

INSTANTIATE_TEST_SUITE_P(Before, WindowActivationTest, ::testing::ValuesIn(kOpenings),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

// The X server's input focus on no window while the window manager, and Qt, still take the
// program's window for the active one: so it stands when a window that had the keyboard went (the
// loading window over the test window) and the manager's move to the window below, made at the
// time of the last event it had read, was older than the X server's own move and ignored. Keys
// then reach whichever window the pointer is over, and asking the manager again does nothing: it
// has the window active already.
TEST(KeyboardOnNoWindowTest, TheWindowAskedForGetsItBack)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the X server's focus: on X11 only";
    ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
    TwoFieldsWindow window(FrameworkWindow::DocumentWindow, QStringLiteral("Asked for"));
    window.show();
    ASSERT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(window.windowHandle()); }))
        << KeyboardState();

    xcb_connection_t* x = X11Properties::Connection();
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    ASSERT_EQ(X11Properties::InputFocus(x), static_cast<xcb_window_t>(XCB_INPUT_FOCUS_POINTER_ROOT));

    WindowActivation::Activate(window.windowHandle());
    EXPECT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(window.windowHandle()); }))
        << KeyboardState();
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; })) << KeyboardState();
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == window.first; })) << KeyboardState();
    window.close();
}

} // namespace
