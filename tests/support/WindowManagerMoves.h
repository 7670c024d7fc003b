#pragma once

#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"
#include "peers/WaitFor.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// What a student's window manager does to the windows of a locked-down quiz, played on a test's
// virtual display as the student's keys and pointer would (through xdotool), and what another
// program does: its window switcher (Alt+Tab), the Super key, its key that lowers the active window
// (Alt+Escape), a click where the shield stands, a new window of another program (xmessage), which
// a window manager gives the keyboard as it appears, a panel's minimise button (xdotool
// windowminimize on the locked window), a panel's show-desktop button (for the docs' table only), a
// pager that takes the window's states away (full screen, above the others, on every workspace)
// and gives it others (rolled up, below the others), and the window manager's own keys: those that
// minimise the window, go to the next workspace and show the desktop, and the bindings that kill
// the window, toggle full screen, go to the next window or send the window to another workspace
// where the window manager has them.
// scripts/run-on-display.sh --window-manager starts a window manager beside the display
// (PELLIDOR_TEST_WINDOW_MANAGER names it); without one nobody acts on them, and the tests leave
// them out. Header only: just the display programs include it.
namespace WindowManagerMoves {

// The window manager running on the display, empty for none.
inline QString Running()
{
    return qEnvironmentVariable("PELLIDOR_TEST_WINDOW_MANAGER");
}

// Runs xdotool with the arguments: keys and pointer moves through the X server, as the student's.
inline bool Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(TestPeers::Deadline(30000)) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

struct Move
{
    const char* name;
    QString program;
    QStringList arguments;
    // Made from the test's own process instead of a program's, when set.
    std::function<bool()> action = nullptr;

    // Makes the move: true once it is made (another program's window shows, and goes by itself).
    bool Make() const
    {
        if (action)
            return action();
        if (program == QLatin1String("xdotool"))
            return Xdotool(arguments);
        return QProcess::startDetached(program, arguments)
            && Xdotool({ QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("^Another program$") });
    }
};

// One of the window manager's own keys: the move's name and xdotool's arguments. The suite plays
// the few that once undid the lock-down; the others, which the docs' table lists, are played only
// with PELLIDOR_TEST_MOVE_TIMES set (scripts/lockdown-timings.sh).
struct ManagerKey
{
    const char* name;
    QStringList keys;
    bool inSuite = true;
};

// The window manager's own keys, by window manager, from its default bindings. openbox minimises
// from its window menu (Alt+Space, then N for Iconify); fluxbox shows the desktop with the key
// scripts/run-on-display.sh binds for it, which its defaults leave unbound; metacity binds no
// key to show the desktop, nor to kill a window or toggle full screen.
inline QList<ManagerKey> KeysOf(const QString& manager)
{
    const auto keys = [](const char* sequence) {
        return QStringList { QStringLiteral("key"), QLatin1String(sequence) };
    };
    const QStringList nextWorkspace = keys("ctrl+alt+Right");
    if (manager == QLatin1String("openbox"))
        return {
            { "the minimise key",
                { QStringLiteral("key"), QStringLiteral("alt+space"), QStringLiteral("sleep"),
                    QStringLiteral("0.5"), QStringLiteral("key"), QStringLiteral("n") } },
            { "the next-workspace key", nextWorkspace },
            { "the show-desktop key", keys("super+d") },
            { "the send-to-workspace key", keys("shift+alt+Down") },
        };
    if (manager == QLatin1String("xfwm4"))
        return {
            { "the minimise key", keys("alt+F9") },
            { "the next-workspace key", nextWorkspace },
            { "the show-desktop key", keys("ctrl+alt+d") },
            { "the full-screen key", keys("alt+F11") },
            { "the sticky key", keys("alt+F6"), false },
            { "the layer key", keys("alt+F12"), false },
            // To the workspace before: the next one's key ends in End, which the quiz's page takes.
            { "the send-to-workspace key", keys("ctrl+alt+Home"), false },
        };
    if (manager == QLatin1String("fluxbox"))
        return {
            { "the minimise key", keys("alt+F9") },
            { "the next-workspace key", nextWorkspace },
            { "the show-desktop key", keys("super+d") },
            { "the kill key", keys("alt+F5") },
            { "the full-screen key", keys("alt+F11") },
            { "the runner key", keys("alt+F2"), false },
            { "the send-to-workspace key", keys("super+Right"), false },
        };
    if (manager == QLatin1String("icewm"))
        return {
            { "the minimise key", keys("alt+F9") },
            { "the next-workspace key", nextWorkspace },
            { "the show-desktop key", keys("ctrl+alt+d") },
            { "the full-screen key", keys("alt+F11") },
            { "the next-window key", keys("alt+F6") },
            { "the roll-up key", keys("alt+F12"), false },
            { "the runner key", keys("ctrl+alt+space"), false },
            { "the send-to-workspace key", keys("ctrl+alt+shift+Right"), false },
            { "the layer key", keys("alt+F3"), false },
        };
    if (manager == QLatin1String("metacity") || manager == QLatin1String("mutter"))
        return {
            { "the minimise key", keys("super+h") },
            { "the next-workspace key", nextWorkspace },
            { "the next-window key", keys("alt+F6"), false },
            { "the runner key", keys("alt+F2"), false },
            { "the send-to-workspace key", keys("ctrl+shift+alt+Right"), false },
        };
    return {};
}

// A pager's requests about the window, as EWMH has a pager ask: out of full screen and of the
// layer above the others, rolled up, into the layer below them, and onto the second workspace
// alone. A window manager grants them whatever the keyboard does.
inline bool TakeStatesAway(const QWidget* locked)
{
    using namespace X11Properties;
    xcb_connection_t* x = Connection();
    QWindow* handle = locked->window()->windowHandle();
    if (x == nullptr || handle == nullptr)
        return false;
    const xcb_window_t id = static_cast<xcb_window_t>(handle->winId());
    constexpr uint32_t kRemove = 0;
    constexpr uint32_t kAdd = 1;
    constexpr uint32_t kFromPager = 2;
    const xcb_atom_t states = Atom(x, "_NET_WM_STATE", true);
    const struct
    {
        uint32_t action;
        const char* state;
    } asks[] = {
        { kRemove, "_NET_WM_STATE_FULLSCREEN" },
        { kRemove, "_NET_WM_STATE_ABOVE" },
        { kRemove, "_NET_WM_STATE_STICKY" },
        { kAdd, "_NET_WM_STATE_SHADED" },
        { kAdd, "_NET_WM_STATE_BELOW" },
    };
    for (const auto& ask : asks)
        SendToWindowManager(x, id, states, { ask.action, Atom(x, ask.state, true), 0, kFromPager });
    SendToWindowManager(x, id, Atom(x, "_NET_WM_DESKTOP", true), { 1, kFromPager });
    return true;
}

// A panel's show-desktop button, as EWMH has a panel ask: the window manager hides every window to
// show the desktop, whatever the keyboard does.
inline bool ShowDesktop()
{
    using namespace X11Properties;
    xcb_connection_t* x = Connection();
    if (x == nullptr)
        return false;
    SendToWindowManager(x, Root(x), Atom(x, "_NET_SHOWING_DESKTOP", true), { 1 });
    return true;
}

// The moves, the click at `shieldPoint` (screen coordinates), a point where only the shield would
// show if it stood in front; `locked` is the locked-down window a panel's button minimises and a
// pager asks about.
inline QList<Move> Moves(const QPoint& shieldPoint, const QWidget* locked)
{
    const QString xdotool = QStringLiteral("xdotool");
    QList<Move> moves {
        { "Alt+Tab", xdotool, { QStringLiteral("key"), QStringLiteral("alt+Tab") } },
        { "Super", xdotool, { QStringLiteral("key"), QStringLiteral("super") } },
        { "Alt+Escape", xdotool, { QStringLiteral("key"), QStringLiteral("alt+Escape") } },
        { "a click where the shield is", xdotool,
            { QStringLiteral("mousemove"), QString::number(shieldPoint.x()), QString::number(shieldPoint.y()),
                QStringLiteral("click"), QStringLiteral("1") } },
        { "a new window of another program", QStringLiteral("xmessage"),
            { QStringLiteral("-title"), QStringLiteral("Another program"), QStringLiteral("-timeout"),
                QStringLiteral("3"), QStringLiteral("Another program") } },
        { "a panel's minimise button", xdotool,
            { QStringLiteral("windowminimize"), QString::number(locked->window()->winId()) } },
    };
    // Played for the docs' table only, as the keys below: the keeper leaves the desktop shown by any
    // road, the window manager's key included.
    const bool everyKey = qEnvironmentVariableIsSet("PELLIDOR_TEST_MOVE_TIMES");
    if (everyKey)
        moves.append({ "a panel's show-desktop button", {}, {}, [] { return ShowDesktop(); } });
    for (const ManagerKey& key : KeysOf(Running()))
        if (key.inSuite || everyKey)
            moves.append({ key.name, xdotool, key.keys });
    moves.append(
        { "a pager that takes its states away", {}, {}, [locked] { return TakeStatesAway(locked); } });
    return moves;
}

// Whether the locked window is shown as the lock-down keeps it: full screen on its screen and on
// every workspace, as the window manager shows it when one runs (without one, nobody acts on the
// full-screen state, and the window's geometry is all there is).
inline bool KeptLocked(const QWidget* window)
{
    return window->screen() != nullptr && window->geometry() == window->screen()->geometry()
        && (Running().isEmpty()
            || (X11Stacking::ShownFullScreen(window->windowHandle())
                && X11WindowStates::OnEveryWorkspace(window->windowHandle())));
}

// The screen as the student sees it. A Wayland compositor lets no program read the screen: there
// weston's own screenshot client takes it (scripts/run-on-wayland.sh lets it), null elsewhere.
inline QImage Screen()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(TestPeers::Deadline(10000)) || shooter.exitCode() != 0)
        return QImage();
    const QStringList taken = QDir(folder.path()).entryList({ QStringLiteral("*.png") });
    return taken.isEmpty() ? QImage() : QImage(QDir(folder.path()).filePath(taken.first()));
}

// Whether the screen shows the control as its window paints it: nothing stands in front of it.
inline bool OnScreen(const QWidget* control)
{
    QWidget* window = control->window();
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    const QImage painted = window->grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = Screen()
                             .copy(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))
                             .convertToFormat(QImage::Format_RGB32);
    return !painted.isNull() && painted == shown;
}

// Whether the X server stacks the window upper above the window lower, as the screen shows them:
// each counted where it stands among the root window's children (bottom first), inside the frame
// a window manager put it in, if any. False when either has no place there.
inline bool StackedAboveOnTheServer(const QWidget* upper, const QWidget* lower)
{
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr || upper->windowHandle() == nullptr || lower->windowHandle() == nullptr)
        return false;
    const xcb_window_t root = X11Properties::Root(x);
    // The root window's child that holds the window: the window itself, or its frame.
    const auto onTheRoot = [&](xcb_window_t window) -> xcb_window_t {
        while (window != XCB_WINDOW_NONE) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
            const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
            free(tree);
            if (parent == root)
                return window;
            window = parent;
        }
        return XCB_WINDOW_NONE;
    };
    const xcb_window_t upperOnTheRoot = onTheRoot(X11Properties::IdOf(upper->windowHandle()));
    const xcb_window_t lowerOnTheRoot = onTheRoot(X11Properties::IdOf(lower->windowHandle()));
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
    if (tree == nullptr)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const std::vector<uint32_t> stacking(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    return upperOnTheRoot != lowerOnTheRoot
        && X11Stacking::StackedAbove(stacking, upperOnTheRoot, lowerOnTheRoot);
}

// What the display shows, for a failure's message: the window that has the keyboard, and the
// windows' stacking as the window manager keeps it, bottom first.
inline std::string Stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW"),
            QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    xprop.waitForFinished();
    QString shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // The native window as it is now: Qt may have made it anew since the widget's id was set.
        const WId id = window->windowHandle()->winId();
        QProcess hints;
        hints.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(id), QStringLiteral("WM_TRANSIENT_FOR"),
                QStringLiteral("_NET_WM_STATE") });
        hints.waitForFinished();
        const QRect at = window->geometry();
        shown += QStringLiteral(" %1 %2 0x%3 at %5,%6 %7x%8 (%4)")
                     .arg(QLatin1String(window->metaObject()->className()), window->objectName(),
                         QString::number(id, 16),
                         QString::fromLocal8Bit(hints.readAllStandardOutput()).simplified())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(at.width())
                     .arg(at.height());
    }
    const QWidget* active = QApplication::activeWindow();
    return (QStringLiteral("active: ")
        + (active != nullptr ? QLatin1String(active->metaObject()->className()) : QStringLiteral("none"))
        + QStringLiteral("; windows:") + shown + QStringLiteral("; ")
        + QString::fromLocal8Bit(xprop.readAllStandardOutput()).simplified())
        .toStdString();
}

// Whether the condition holds once the window manager is done with a move. A window manager tells
// nobody when it is done with a key or a click, and shows its own things meanwhile (the window
// switcher's list, the keyboard held while Alt is down): what it leaves shows after a second, and
// stays. The second is waited for as every wait is, asleep between events: a loop of
// processEvents with a time limit never sleeps, and held a core for every move.
//
// With PELLIDOR_TEST_MOVE_TIMES set and the move's name given, the condition is also looked at
// meanwhile, whenever the loop turns (every event, 20 ms at most apart), and a line tells when it
// last came true, counted from the end of the move (the keys sent): "[ IN FRONT ] <window manager>
// | <case> | <move> | <n> ms", "held" where it never failed while watched, or "never".
// scripts/lockdown-timings.sh gathers these lines into a table. They are figures for the docs: no
// test bounds the time.
inline bool HoldsAfterwards(const std::function<bool()>& condition, const char* move = nullptr)
{
    const bool timed = move != nullptr && qEnvironmentVariableIsSet("PELLIDOR_TEST_MOVE_TIMES");
    QElapsedTimer watch;
    watch.start();
    std::optional<qint64> cameTrue = 0;
    bool failedOnce = false;
    const int period = TestPeers::Deadline(1000);
    TestPeers::WaitFor(
        [&] {
            if (timed) {
                const bool holds = condition();
                if (!holds)
                    cameTrue.reset();
                else if (!cameTrue)
                    cameTrue = watch.elapsed();
                failedOnce = failedOnce || !holds;
            }
            return watch.elapsed() >= period;
        },
        2000);
    const bool held = TestPeers::WaitFor(
        [&] {
            if (!condition())
                return false;
            if (!cameTrue)
                cameTrue = watch.elapsed();
            return true;
        },
        5000);
    if (timed) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString time = !held ? QStringLiteral("never")
            : failedOnce           ? QStringLiteral("%1 ms").arg(*cameTrue)
                                   : QStringLiteral("held");
        std::cout << "[ IN FRONT ] " << Running().toStdString() << " | "
                  << (test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                      : std::string())
                  << " | " << move << " | " << time.toStdString() << std::endl;
    }
    return held;
}

} // namespace WindowManagerMoves
