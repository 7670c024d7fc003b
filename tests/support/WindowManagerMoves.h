#pragma once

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
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <string>

// What a student's window manager does to the windows of a locked-down quiz, played on a test's
// virtual display as the student's keys and pointer would (through xdotool), and what another
// program does: its window switcher (Alt+Tab), the Super key, its key that lowers the active window
// (Alt+Escape), a click where the shield stands, a new window of another program (xmessage), which
// a window manager gives the keyboard as it appears, a panel's minimise button (xdotool
// windowminimize on the locked window), and the window manager's own keys that minimise the
// window, go to the next workspace and show the desktop. scripts/run-on-display.sh
// --window-manager starts a window manager beside the display (PELLIDOR_TEST_WINDOW_MANAGER names
// it); without one nobody acts on them, and the tests leave them out. Header only: just the display
// programs include it.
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

    // Makes the move: true once it is made (another program's window shows, and goes by itself).
    bool Make() const
    {
        if (program == QLatin1String("xdotool"))
            return Xdotool(arguments);
        return QProcess::startDetached(program, arguments)
            && Xdotool({ QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("^Another program$") });
    }
};

// The window manager's own keys for a move, by window manager: each as xdotool's arguments, empty
// where the window manager has none. openbox minimises from its window menu (Alt+Space, then N
// for Iconify); fluxbox shows the desktop with the key scripts/run-on-display.sh binds for it,
// which its defaults leave unbound.
struct ManagerKeys
{
    QStringList minimise;
    QStringList nextWorkspace;
    QStringList showDesktop;
};

inline ManagerKeys KeysOf(const QString& manager)
{
    const QString key = QStringLiteral("key");
    const QStringList nextWorkspace { key, QStringLiteral("ctrl+alt+Right") };
    if (manager == QLatin1String("openbox"))
        return { { key, QStringLiteral("alt+space"), QStringLiteral("sleep"), QStringLiteral("0.5"), key,
                     QStringLiteral("n") },
            nextWorkspace, { key, QStringLiteral("super+d") } };
    if (manager == QLatin1String("xfwm4"))
        return { { key, QStringLiteral("alt+F9") }, nextWorkspace, { key, QStringLiteral("ctrl+alt+d") } };
    if (manager == QLatin1String("fluxbox"))
        return { { key, QStringLiteral("alt+F9") }, nextWorkspace, { key, QStringLiteral("super+d") } };
    // metacity binds no key to show the desktop.
    if (manager == QLatin1String("metacity"))
        return { { key, QStringLiteral("super+h") }, nextWorkspace, {} };
    return {};
}

// The moves, the click at `shieldPoint` (screen coordinates), a point where only the shield would
// show if it stood in front; `locked` is the locked-down window a panel's button minimises.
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
    const ManagerKeys keys = KeysOf(Running());
    if (!keys.minimise.isEmpty())
        moves.append({ "the minimise key", xdotool, keys.minimise });
    if (!keys.nextWorkspace.isEmpty())
        moves.append({ "the next-workspace key", xdotool, keys.nextWorkspace });
    if (!keys.showDesktop.isEmpty())
        moves.append({ "the show-desktop key", xdotool, keys.showDesktop });
    return moves;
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
        QProcess hints;
        hints.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("WM_TRANSIENT_FOR"),
                QStringLiteral("_NET_WM_STATE") });
        hints.waitForFinished();
        shown += QStringLiteral(" %1 %2 0x%3 (%4)")
                     .arg(QLatin1String(window->metaObject()->className()), window->objectName(),
                         QString::number(window->winId(), 16),
                         QString::fromLocal8Bit(hints.readAllStandardOutput()).simplified());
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
