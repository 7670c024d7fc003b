#pragma once

// The program's windows as the desktop's accessibility bus carries them to a screen reader, read
// by a process of its own (tests/accessibility/display/read_accessible_tree.py) while this
// process's event loop answers, and what a reader found, saved for a reviewer beside the
// screenshots (build/test-screenshots/screen-reader-*.txt).

#include "peers/WaitFor.h"
#include "support/TestScreenshots.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace AccessibilityBus {

// Fails the test (fatally) unless it runs on the desktop's accessibility bus
// (scripts/run-on-accessibility-bus.sh) with Qt's accessibility bridge on, which reaches the bus in
// the event loop's first turns.
inline void RequireTheBridge()
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "run through scripts/run-on-accessibility-bus.sh";
    ASSERT_TRUE(TestPeers::WaitFor([] { return QAccessible::isActive(); }))
        << "Qt's accessibility bridge is off";
}

// What a reader found, saved beside the screenshots as screen-reader-<name>.txt.
inline void SaveReading(const QString& name, const QStringList& lines)
{
    QFile file(TestScreenshotPath(QStringLiteral("screen-reader-") + name + QStringLiteral(".txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// One object of the tree as the bus carries it.
struct BusObject
{
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
    // What a reader speaks after a combo box's name: its text; a password field's text.
    QString value;

    bool Has(const char* state) const { return states.contains(QLatin1String(state)); }
    QString Line() const
    {
        QString line
            = QStringLiteral("%1%2 '%3' %4")
                  .arg(QString(depth * 2, QLatin1Char(' ')), role, name, states.join(QLatin1Char(',')));
        if (!value.isEmpty())
            line += QStringLiteral(" value '%1'").arg(value);
        return line;
    }
};

// The AT-SPI roles a control the keyboard reaches may have: each a kind a reader can tell. A label
// takes the keyboard where it is a text to be read (the results' summary, a graded answer).
inline bool IsControlRole(const QString& role)
{
    static const QStringList roles { QStringLiteral("push button"), QStringLiteral("check box"),
        QStringLiteral("radio button"), QStringLiteral("combo box"), QStringLiteral("text"),
        QStringLiteral("entry"), QStringLiteral("password text"), QStringLiteral("list"),
        QStringLiteral("list item"), QStringLiteral("tree"), QStringLiteral("tree item"),
        QStringLiteral("tree table"), QStringLiteral("table"), QStringLiteral("table cell"),
        QStringLiteral("link"), QStringLiteral("slider"), QStringLiteral("scroll bar"),
        QStringLiteral("menu item"), QStringLiteral("page tab"), QStringLiteral("spin button"),
        QStringLiteral("label") };
    return roles.contains(role);
}

// The faults of what the bus carries: a window that shows must be a frame, dialog or alert with a
// title; a focusable object that shows must have a name and a control's role.
inline QStringList Faults(const QList<BusObject>& objects)
{
    QStringList faults;
    QString window;
    for (const BusObject& object : objects) {
        if (object.role == QLatin1String("error")) {
            faults.append(QStringLiteral("unreadable: ") + object.name);
            continue;
        }
        if (!object.Has("showing"))
            continue;
        const QString what = QStringLiteral("%1 '%2'").arg(object.role, object.name);
        if (object.depth == 1) {
            window = object.name;
            static const QStringList windowRoles { QStringLiteral("frame"), QStringLiteral("dialog"),
                QStringLiteral("alert") };
            if (!windowRoles.contains(object.role) || object.name.isEmpty())
                faults.append(QStringLiteral("window ") + what);
        } else if (object.depth > 1 && object.Has("focusable")) {
            if (object.name.trimmed().isEmpty() || !IsControlRole(object.role))
                faults.append(window + QStringLiteral(" > ") + what);
        }
    }
    return faults;
}

// The program's windows as the bus carries them, read by a process of its own while this one's
// event loop answers; each object's line as the reader found it. A reader leaves what does not
// show unwalked; everything reads the hidden objects and their insides too, as any program on
// the bus can.
inline QList<BusObject> ReadOverTheBus(bool everything = false)
{
    QString python
        = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (python.isEmpty())
        python = QStringLiteral("python3");
    QProcess reader;
    QStringList arguments { QStringLiteral(
                                PELLIDOR_SOURCE_DIR "/tests/accessibility/display/read_accessible_tree.py"),
        QString::number(QCoreApplication::applicationPid()) };
    if (everything)
        arguments.append(QStringLiteral("--everything"));
    reader.start(python, arguments);
    const bool ended = TestPeers::WaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000);
    EXPECT_TRUE(ended) << "the reader did not finish";
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QList<BusObject> objects;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 4)
            continue;
        objects.append({ fields.at(0).toInt(), fields.at(1), fields.at(2),
            fields.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts), fields.value(4) });
    }
    return objects;
}

// The objects of one window as the bus carried them (the window first), by its name.
inline QList<BusObject> WindowNamed(const QList<BusObject>& objects, const QString& name)
{
    QList<BusObject> window;
    for (const BusObject& object : objects) {
        if (object.depth <= 1) {
            if (!window.isEmpty())
                break;
            if (object.depth == 1 && object.name == name)
                window.append(object);
        } else if (!window.isEmpty()) {
            window.append(object);
        }
    }
    return window;
}

// The lines of the objects, for a failure's message or a saved reading.
inline QStringList Lines(const QList<BusObject>& objects)
{
    QStringList lines;
    for (const BusObject& object : objects)
        lines.append(object.Line());
    return lines;
}

} // namespace AccessibilityBus
