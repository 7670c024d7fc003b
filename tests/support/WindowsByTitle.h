#pragma once

#include "peers/WaitFor.h"

#include <QLatin1Char>
#include <QProcess>
#include <QString>
#include <QStringList>

// Another program's windows on the test's display, found by their titles as xdotool finds them,
// and the keys typed into the window that has the keyboard focus, as the student's keyboard types
// them (through the X server). Header only: just the display programs include it.
namespace WindowsByTitle {

// xdotool with those arguments; whether it succeeded.
inline bool Xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// What xdotool answers (trimmed); empty when it fails.
inline QString XdotoolAnswer(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(TestPeers::Deadline(10000)) || xdotool.exitStatus() != QProcess::NormalExit
        || xdotool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// The title of the display's window that has the keyboard focus, where the keys typed with
// xdotool go; empty when none has it.
inline QString FocusedWindowTitle()
{
    return XdotoolAnswer({ QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname") });
}

// The display's window that has the keyboard focus (its X window number); empty when none has it.
inline QString FocusedWindow()
{
    return XdotoolAnswer({ QStringLiteral("getwindowfocus") });
}

// Waits until the window of that title has the keyboard focus.
inline bool FocusedOn(const QString& title)
{
    return TestPeers::WaitFor([&] { return FocusedWindowTitle() == title; });
}

// The windows of that title mapped on the display now (their X window numbers).
inline QStringList ShownNow(const QString& title)
{
    return XdotoolAnswer({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$') })
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether a window of that title is mapped on the display now.
inline bool OnDisplay(const QString& title)
{
    return !ShownNow(title).isEmpty();
}

// Waits until a window of that title is mapped on the display.
inline bool ShownOnDisplay(const QString& title)
{
    return TestPeers::WaitFor([&] { return OnDisplay(title); });
}

// Brings the visible window of that title to the front and gives it the keyboard, as a window
// manager does when the student clicks the window.
inline bool FocusWindow(const QString& title)
{
    return Xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
               QLatin1Char('^') + title + QLatin1Char('$'), QStringLiteral("windowraise"),
               QStringLiteral("windowfocus"), QStringLiteral("--sync") })
        && FocusedOn(title);
}

} // namespace WindowsByTitle
