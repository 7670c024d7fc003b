#pragma once

// The student's side of the benchmarks that start this program again as a fresh process: its
// memory and processor time as Linux counts them, the session's windows shown as the program
// shows them, and the figures it prints for the benchmark that started it.
#include "FirstScreenWatch.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "session/ConnectionSocket.h"
#include "signin/winConnecting.h"
#include "testwindow/TestSession.h"
#include "testwindow/TestWindowAhead.h"
#include "testwindow/winTest.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>

// A line of /proc/self/status in kilobytes: "VmRSS" the resident set now, "VmHWM" the most it
// has been. (Not getrusage's ru_maxrss: Linux carries into it the resident set the process had
// before it started this program, which for a process the benchmark forked is the benchmark's
// own, quiz and all.)
inline long StatusKb(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLong();
    return 0;
}

// The processor time of every thread of the process so far.
inline double ProcessCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The session's windows as the scripts answer them (the quiz and the name), but shown as the
// program shows them: the real connecting window with its progress while the quiz downloads (and
// the test window's needs prepared meanwhile, then the window made ahead), and the test in a real
// test window.
class WindowsWithTheTestWindow : public TestPeers::ScriptedWindows
{
public:
    void ConnectingConnected() override
    {
        ScriptedWindows::ConnectingConnected();
        if (winConnecting* window = Connecting.data())
            window->Connected();
    }
    void ConnectingDownloading(int32_t byteCount) override
    {
        ScriptedWindows::ConnectingDownloading(byteCount);
        if (winConnecting* window = Connecting.data())
            window->Downloading(byteCount);
    }
    void ConnectingDownloadProgress(int32_t bytesReceived) override
    {
        ScriptedWindows::ConnectingDownloadProgress(bytesReceived);
        if (winConnecting* window = Connecting.data())
            window->DownloadProgress(bytesReceived);
    }
    void ConnectingOpening() override
    {
        ScriptedWindows::ConnectingOpening();
        if (winConnecting* window = Connecting.data())
            window->Opening();
    }
    ProgressSink* ConnectingProgressBar() override
    {
        winConnecting* window = Connecting.data();
        return window != nullptr ? window->ProgressBar1Sink() : nullptr;
    }
    void ConnectingClose() override
    {
        ScriptedWindows::ConnectingClose();
        if (winConnecting* window = Connecting.data())
            window->close();
    }
    void TestArriving(const Quiz& quiz) override
    {
        if (!Ahead)
            Ahead = std::make_unique<TestWindowAhead>();
        Ahead->Step(quiz);
    }
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override
    {
        ScriptedWindows::ShowTest(quiz, student);
        OpenedNs = SteadyNs();
        Window = Ahead ? Ahead->TakeShown() : nullptr;
        Ahead.reset();
        if (!Window)
            Window = new winTest;
        Watch = std::make_unique<FirstScreenWatch>(Window);
        Window->ShowFor(quiz, student, false, nullptr, Session);
    }

    // The connecting window, shown before the session connects, as the program shows it.
    QPointer<winConnecting> Connecting;
    // What the test window needs, prepared while the quiz downloads, then the window itself, as
    // the program does.
    std::unique_ptr<TestWindowAhead> Ahead;
    qint64 OpenedNs = 0;
    // What the test window sends its results through; none: the window sends nothing.
    std::shared_ptr<TestSession> Session;
    QPointer<winTest> Window;
    std::unique_ptr<FirstScreenWatch> Watch;
};

// One line "name value" of the student's output, or 0.
inline qint64 Field(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (const QByteArray& line : lines)
        if (line.startsWith(name + ' '))
            return line.mid(name.size() + 1).toLongLong();
    return 0;
}

// The student's session: the quiz and the name the scripts answer, the teacher's server on
// loopback at port.
inline void AimSession(WindowsWithTheTestWindow& windows, ConnectionSocket& session, quint16 port)
{
    windows.QuizChoices = { QStringLiteral("Q1") };
    windows.Names = { { QStringLiteral("Ann"), QString() } };
    session.SetAddress(QStringLiteral("127.0.0.1"));
    session.SetPort(port);
}

// The "QSTR" line and compressed block of the records that makeRecords gives, made once for each
// key in the program's run; rawSize is the records' size.
inline const QByteArray& AnnouncementOnce(
    int key, const std::function<QByteArray()>& makeRecords, qint64& rawSize)
{
    static std::map<int, std::pair<QByteArray, qint64>> made;
    auto found = made.find(key);
    if (found == made.end()) {
        const QByteArray raw = makeRecords();
        const QByteArray block = TestPeers::Compress(raw);
        found = made.emplace(key,
                        std::make_pair("QSTR:" + QByteArray::number(block.size()) + ","
                                + QByteArray::number(raw.size()) + "\r\n" + block,
                            qint64(raw.size())))
                    .first;
    }
    rawSize = found->second.second;
    return found->second.first;
}

// Starts this program again as the student's side with the given arguments. Nothing of this
// process's settings reaches it: malloc at its defaults, offscreen unless a display was named.
// PELLIDOR_BENCH_STUDENT_WRAPPER names a command to run it under (a profiler: "heaptrack -o
// /tmp/student").
inline void StartStudentSide(QProcess& student, const QStringList& arguments)
{
    QStringList command = QStringList { QCoreApplication::applicationFilePath() } + arguments;
    const QString wrapper = qEnvironmentVariable("PELLIDOR_BENCH_STUDENT_WRAPPER");
    if (!wrapper.isEmpty())
        command = QProcess::splitCommand(wrapper) + command;
    student.setProgram(command.takeFirst());
    student.setArguments(command);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QStringLiteral("MALLOC_")) || name.startsWith(QStringLiteral("GLIBC_TUNABLES")))
            environment.remove(name);
    }
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    student.setProcessEnvironment(environment);
    student.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    student.start();
}
