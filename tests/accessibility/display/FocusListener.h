#pragma once

#include "peers/WaitFor.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// What a screen reader hears from this process as it happens: a listener of its own on the
// desktop's accessibility bus (tests/accessibility/display/listen_for_focus.py) reports every
// object that gains the keyboard's focus and every window that becomes active, in the order the
// bus delivered them, while this process's event loop runs (TestPeers::WaitFor).
class FocusListener
{
public:
    // One thing heard: "focus" (an object gained the focus) or "window" (a window became active,
    // with the description a reader speaks after its name).
    struct Heard
    {
        QString kind;
        // The name of the top-level window that holds the object.
        QString window;
        QString role;
        QString name;
        QString description;

        bool IsFocus() const { return kind == QLatin1String("focus"); }
        // "push button 'Done'" with the window, as a failure reports it.
        QString Said() const
        {
            QString said = QStringLiteral("%1 %2 '%3'").arg(kind, role, name);
            if (!description.isEmpty())
                said += QStringLiteral(" (%1)").arg(description);
            return said + QStringLiteral(" in '%1'").arg(window);
        }
    };

    FocusListener() = default;
    FocusListener(const FocusListener&) = delete;
    FocusListener& operator=(const FocusListener&) = delete;

    ~FocusListener()
    {
        if (myProcess.state() != QProcess::NotRunning) {
            myProcess.kill();
            myProcess.waitForFinished(TestPeers::Deadline(5000));
        }
    }

    // Starts the listener and waits until it is registered with the bus. The program learns of a
    // new listener a moment later: ListenUntilHeard makes sure it has. With keys, the listener
    // also registers for every key, as a screen reader does, and lets each one through.
    bool Start(bool keys = false)
    {
        QString python
            = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
        if (python.isEmpty())
            python = QStringLiteral("python3");
        QStringList arguments { QStringLiteral(
                                    PELLIDOR_SOURCE_DIR "/tests/accessibility/display/listen_for_focus.py"),
            QString::number(QCoreApplication::applicationPid()) };
        if (keys)
            arguments.append(QStringLiteral("--keys"));
        myProcess.start(python, arguments);
        return TestPeers::WaitFor([this] {
            Read();
            return myReady || myProcess.state() == QProcess::NotRunning;
        }) && myReady;
    }

    // Pokes (moves the focus) until the listener hears a focus event: the program then sends it
    // what it hears.
    bool ListenUntilHeard(const std::function<void()>& poke)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const qsizetype mark = Count();
            poke();
            if (TestPeers::WaitFor(
                    [&] {
                        for (const Heard& heard : Since(mark)) {
                            if (heard.IsFocus())
                                return true;
                        }
                        return false;
                    },
                    200))
                return true;
        }
        return false;
    }

    // ListenUntilHeard, poking with two named fields that take the keyboard in turn in a window of
    // their own (window, shown here).
    bool ListenUntilHeardIn(QWidget& window)
    {
        auto* first = new QLineEdit(&window);
        first->setAccessibleName(QStringLiteral("First"));
        auto* second = new QLineEdit(&window);
        second->setAccessibleName(QStringLiteral("Second"));
        second->move(0, 30);
        window.show();
        window.activateWindow();
        bool flip = false;
        return ListenUntilHeard([&] {
            flip = !flip;
            (flip ? first : second)->setFocus();
        });
    }

    // How much was heard so far: a mark for Since.
    qsizetype Count()
    {
        Read();
        return myHeard.size();
    }

    // What was heard from the mark on.
    QList<Heard> Since(qsizetype mark)
    {
        Read();
        return myHeard.mid(mark);
    }

    // Waits until something heard from the mark on matches; the first that does, or nothing
    // (kind empty) when the time ran out.
    Heard WaitFor(qsizetype mark, const std::function<bool(const Heard&)>& matches, int milliseconds = 10000)
    {
        Heard found;
        TestPeers::WaitFor(
            [&] {
                for (const Heard& heard : Since(mark)) {
                    if (matches(heard)) {
                        found = heard;
                        return true;
                    }
                }
                return false;
            },
            milliseconds);
        return found;
    }

    // Whether something heard from the mark on matches, waiting for it as WaitFor does.
    bool Hears(qsizetype mark, const std::function<bool(const Heard&)>& matches, int milliseconds = 10000)
    {
        return !WaitFor(mark, matches, milliseconds).kind.isEmpty();
    }

    // What was heard from the mark on, one line each, for a failure's message.
    QString Transcript(qsizetype mark)
    {
        QStringList lines;
        for (const Heard& heard : Since(mark))
            lines.append(heard.Said());
        return lines.join(QLatin1Char('\n'));
    }

private:
    void Read()
    {
        myPending += myProcess.readAllStandardOutput();
        for (qsizetype end = myPending.indexOf('\n'); end >= 0; end = myPending.indexOf('\n')) {
            const QString line = QString::fromUtf8(myPending.left(end));
            myPending.remove(0, end + 1);
            if (line == QLatin1String("ready")) {
                myReady = true;
                continue;
            }
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.value(0) == QLatin1String("focus"))
                myHeard.append(
                    { fields.value(0), fields.value(1), fields.value(2), fields.value(3), fields.value(4) });
            else if (fields.value(0) == QLatin1String("window"))
                myHeard.append(
                    { fields.value(0), fields.value(1), fields.value(2), fields.value(1), fields.value(3) });
        }
    }

    QProcess myProcess;
    QByteArray myPending;
    bool myReady = false;
    QList<Heard> myHeard;
};
