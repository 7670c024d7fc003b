// The ends of the pellidor program itself, started as a process on the virtual display and driven
// by the student's keys (sent through the X server with xdotool), after the windows a quiz brought
// and took away: a web quiz from the loopback quiz host that locks the desktop down, ended by
// Terminate Quiz (Ctrl+. and Terminate) or still open, and a local-network quiz from the test
// teacher's server, ended by Done. Each run then ends as a student's desktop ends it (TERM from the
// system or a session's end, HUP from a closed terminal, INT from a terminal's Ctrl+C) or as the
// student does (Quit in the start window), and ends by that signal or with status 0: whatever the
// windows left behind them, the end deletes each thing once (no crash, no core dump, no wrong
// status for whoever started the program).
#include "peers/LocalWebHost.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "quiz/Quiz.h"
#include "streams/SmartWriteBuffer.h"
#include "support/ProgramProcess.h"
#include "support/WindowsByTitle.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/types.h>

namespace {

using TestPeers::WaitFor;
using WindowsByTitle::FocusedOn;
using WindowsByTitle::FocusedWindowTitle;
using WindowsByTitle::FocusWindow;
using WindowsByTitle::OnDisplay;
using WindowsByTitle::ShownNow;
using WindowsByTitle::Xdotool;

// The windows' titles: the start window's (which the program's message boxes bear too), the test
// window's, and the web quiz window's, which names its page.
const QString kStartWindow = QStringLiteral("Brelvox Pellidor");
const QString kTestWindow = QStringLiteral("Brelvox");
const QString kWebQuizWindow = QStringLiteral("Brelvox - Locked Quiz");

// How long a page of the web engine, started cold in the program, may take to come on a busy
// machine (on a quiet one, scaled by the load): a stop for a hang only.
constexpr int kPageMs = 60000;

enum class QuizKind
{
    // No quiz: the start window only.
    None,
    // A web quiz whose page locks the desktop down.
    LockedWebQuiz,
    // A local-network quiz from the teacher's server.
    LocalNetworkQuiz,
};

struct Ending
{
    const char* name;
    QuizKind quiz;
    // Whether the student ends the quiz (Terminate Quiz, Done) before the program ends.
    bool quizEnded;
    // The signal that ends the program; 0 for Quit in the start window.
    int signal;
};

// A case as GoogleTest names it.
void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

// Where the keyboard is: the focused window's title, for a failure's message.
std::string keyboardAt()
{
    return "the keyboard is at \"" + FocusedWindowTitle().toStdString() + "\"";
}

// The geometry of the window (its X window number) as X11 has it, a line each: "X=..", "Y=..",
// "WIDTH=..", "HEIGHT=..".
QStringList geometryOf(const QString& window)
{
    return WindowsByTitle::XdotoolAnswer(
        { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window })
        .split(QLatin1Char('\n'));
}

// Whether the visible window of that title covers the whole screen.
bool coversTheScreen(const QString& title)
{
    const QStringList shown = ShownNow(title);
    if (shown.size() != 1)
        return false;
    const QStringList geometry = geometryOf(shown.first());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return geometry.contains(QStringLiteral("WIDTH=%1").arg(screen.width()))
        && geometry.contains(QStringLiteral("HEIGHT=%1").arg(screen.height()));
}

// The visible windows of that title and their geometries, for a failure's message.
std::string windowsTitled(const QString& title)
{
    QString told;
    for (const QString& window : ShownNow(title))
        told += window + QStringLiteral(": ") + geometryOf(window).join(QLatin1Char(' '))
            + QStringLiteral("; ");
    return "the windows titled \"" + title.toStdString() + "\": " + told.toStdString();
}

// A quiz without questions that shows no results: Done sends it at once and closes its window.
QByteArray quizWithoutResults()
{
    Quiz quiz;
    quiz.name = QStringLiteral("Nothing to Ask");
    quiz.hideDesktop = false;
    quiz.showStudentsResults = false;
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

class ProgramEndRoadTest : public ::testing::TestWithParam<Ending>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isValid());
        // The web quiz's host is the loopback one: its own address is the vendor's quiz host and
        // web domain, and its quiz page sends the web view on to a page that locks the desktop.
        host.AddRedirect(
            QStringLiteral("/quiz.php"), host.Address(QStringLiteral("/locked.html?hidedesktop=1")));
        host.AddPage(QStringLiteral("/locked.html"),
            "<html><head><title>Locked Quiz</title></head><body><p>Question 1</p></body></html>");
        server.Mode = 3;
        server.QuizRecords = quizWithoutResults();
    }

    // The program's settings: the loopback quiz host and teacher's server, and a desktop folder of
    // the test's own, whose new screenshots the end of a web quiz deletes.
    QProcessEnvironment Settings() const
    {
        QProcessEnvironment settings;
        settings.insert(
            QStringLiteral("PELLIDOR_QUIZ_HOST"), QStringLiteral("127.0.0.1:%1").arg(host.Port()));
        settings.insert(QStringLiteral("PELLIDOR_WEB_DOMAIN"), QStringLiteral("127.0.0.1"));
        settings.insert(QStringLiteral("PELLIDOR_SESSION_PORT"), QString::number(server.Port()));
        settings.insert(QStringLiteral("PELLIDOR_DESKTOP_FOLDER"), desktop.path());
        return settings;
    }

    // From the start window, the web quiz's identifier typed and Return: the quiz's page locks the
    // desktop down, its window over the whole screen.
    void StartTheLockedWebQuiz()
    {
        ASSERT_TRUE(WaitFor([&] { return FocusWindow(kStartWindow); })) << keyboardAt();
        ASSERT_TRUE(Xdotool({ QStringLiteral("type"), QStringLiteral("Abc12") }));
        ASSERT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
        const bool locked = WaitFor([&] { return coversTheScreen(kWebQuizWindow); }, kPageMs);
        ASSERT_TRUE(locked) << windowsTitled(kWebQuizWindow)
                            << "asked of the host: " << host.Requests.join(QLatin1Char(' ')).toStdString();
    }

    // Terminate Quiz (Ctrl+.), and Terminate in the box that asks first (Cancel is its default,
    // which has the keyboard: Tab goes to Terminate): the start window comes back.
    void TerminateTheWebQuiz()
    {
        ASSERT_TRUE(FocusedOn(kWebQuizWindow)) << keyboardAt();
        ASSERT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
        ASSERT_TRUE(FocusedOn(kStartWindow)) << "the box that asks first: " << keyboardAt();
        ASSERT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space") }));
        ASSERT_TRUE(WaitFor([&] { return !OnDisplay(kWebQuizWindow) && OnDisplay(kStartWindow); }))
            << keyboardAt();
    }

    // The local-network quiz, straight from the command line; Done (Ctrl+D) sends it and closes its
    // window, and the start window comes back.
    void TakeAndEndTheLocalNetworkQuiz()
    {
        ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("OKAY:")); }))
            << server.Transcript().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitFor([&] { return FocusWindow(kTestWindow); })) << keyboardAt();
        ASSERT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+d") }));
        ASSERT_TRUE(WaitFor([&] { return server.BlockCount() > 0; }));
        ASSERT_TRUE(WaitFor([&] { return !OnDisplay(kTestWindow) && OnDisplay(kStartWindow); }))
            << keyboardAt();
    }

    TestPeers::LocalWebHost host;
    TestPeers::TeacherServer server;
    QTemporaryDir desktop;
};

TEST_P(ProgramEndRoadTest, TheProgramEndsByItsOwnStatus)
{
    const Ending& ending = GetParam();
    ProgramProcess program(ending.quiz == QuizKind::LocalNetworkQuiz
            ? QStringList { QStringLiteral("--connect=127.0.0.1/E-1") }
            : QStringList(),
        Settings());
    ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
    switch (ending.quiz) {
    case QuizKind::None:
        ASSERT_TRUE(WaitFor([&] { return OnDisplay(kStartWindow); })) << program.ErrorOutputTail();
        break;
    case QuizKind::LockedWebQuiz:
        ASSERT_NO_FATAL_FAILURE(StartTheLockedWebQuiz()) << program.ErrorOutputTail();
        if (ending.quizEnded) {
            ASSERT_NO_FATAL_FAILURE(TerminateTheWebQuiz()) << program.ErrorOutputTail();
        }
        break;
    case QuizKind::LocalNetworkQuiz:
        ASSERT_NO_FATAL_FAILURE(TakeAndEndTheLocalNetworkQuiz()) << program.ErrorOutputTail();
        break;
    }
    ASSERT_EQ(program.process.state(), QProcess::Running) << program.ErrorOutputTail();

    if (ending.signal != 0) {
        ASSERT_EQ(::kill(static_cast<pid_t>(program.process.processId()), ending.signal), 0);
    } else {
        ASSERT_TRUE(WaitFor([&] { return ShownNow(kStartWindow).size() == 1; })) << keyboardAt();
        ASSERT_TRUE(FocusedOn(kStartWindow)) << keyboardAt();
        ASSERT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+q") }));
    }
    ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(60000))) << program.ErrorOutputTail();
    // A crash (SIGSEGV, or SIGABRT from the sanitizers) reads as another signal.
    EXPECT_EQ(program.process.exitStatus(), ending.signal != 0 ? QProcess::CrashExit : QProcess::NormalExit)
        << program.ErrorOutputTail();
    EXPECT_EQ(program.process.exitCode(), ending.signal) << program.ErrorOutputTail();
}

const Ending kEndings[] = {
    { "LockedWebQuizTerminatedThenTerm", QuizKind::LockedWebQuiz, true, SIGTERM },
    { "LockedWebQuizTerminatedThenHup", QuizKind::LockedWebQuiz, true, SIGHUP },
    { "LockedWebQuizTerminatedThenInt", QuizKind::LockedWebQuiz, true, SIGINT },
    { "LockedWebQuizTerminatedThenQuit", QuizKind::LockedWebQuiz, true, 0 },
    { "LockedWebQuizStillOpenThenTerm", QuizKind::LockedWebQuiz, false, SIGTERM },
    { "LocalNetworkQuizEndedThenTerm", QuizKind::LocalNetworkQuiz, true, SIGTERM },
    { "StartWindowOnlyThenTerm", QuizKind::None, false, SIGTERM },
};

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEndRoadTest, ::testing::ValuesIn(kEndings),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
