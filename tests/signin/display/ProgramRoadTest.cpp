// The program itself, started with "--connect=" against the test teacher server on loopback, on
// the virtual display: the student's keys (sent through the X server with xdotool) choose the quiz
// in the program's chooser and type a name in its name window, the quiz downloads, and the program
// reaches the test window's interface. The server's transcript is checked, and the screen is saved
// at each window (build/test-screenshots/signin-program-*.png).
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "streams/Encryption.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QUdpSocket>
#include <gtest/gtest.h>

using TestPeers::WaitFor;

namespace {

QString screenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(PELLIDOR_BINARY_DIR "/test-screenshots");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/signin-program-") + name + QStringLiteral(".png");
}

void saveScreen(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->grabWindow(0).save(screenshotPath(name)));
}

// A key or text typed into the focused window of the display, as the student's keyboard would.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// The server's lines, with enciphered identities shown in plain.
QStringList plainTranscript(const TestPeers::TeacherServer& server)
{
    QStringList plain;
    for (const QString& line : server.Transcript()) {
        if (line.startsWith(QLatin1String("STNE:")))
            plain.append(QStringLiteral("STNE=") + Encryption::Decrypt(line.mid(5)));
        else
            plain.append(line);
    }
    return plain;
}

// The title of the display's window that has the keyboard focus, where the keys typed with
// xdotool go; empty when none has it.
QString focusedWindowTitle()
{
    QProcess xdotool;
    xdotool.start(
        QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname") });
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Waits until the program's window of that title has the keyboard focus.
bool focusedOn(const QString& title)
{
    return WaitFor([&] { return focusedWindowTitle() == title; });
}

// Waits until a window of that title is mapped on the display.
bool shownOnDisplay(const QString& title)
{
    return WaitFor([&] {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + title + QLatin1Char('$') });
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit
            && xdotool.exitCode() == 0;
    });
}

TEST(ProgramRoad, ConnectChooseTypeANameAndReachTheTestWindow)
{
    TestPeers::TeacherServer server;
    server.QuizList = QStringLiteral("Algebra;Q1,Biology;Q2");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELLIDOR_SESSION_PORT"), QString::number(server.Port()));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_PORT"), QString::number(freeUdpPort()));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_ADDRESS"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_BIND_ADDRESS"), QStringLiteral("127.0.0.1"));
    program.setProcessEnvironment(environment);
    // The program beside this test program's folder: under the sanitizers, their build of it.
    program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pellidor"));
    program.setArguments({ QStringLiteral("--connect=127.0.0.1") });
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));

    // The connecting window connects; the server's list brings up the chooser on it.
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("PLDR:12")); }));
    ASSERT_TRUE(focusedOn(QStringLiteral("Choose Assessment"))) << focusedWindowTitle().toStdString();
    saveScreen(QStringLiteral("choose-quiz"));
    // The first quiz is selected: Return begins it.
    EXPECT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("REQZ:Q1,0")); }));

    // The name window: separators typed into it are swallowed.
    ASSERT_TRUE(focusedOn(QStringLiteral("Enter Name"))) << focusedWindowTitle().toStdString();
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("Ann; Lee") }));
    // The typed name on the screen, for the screenshot.
    EXPECT_TRUE(WaitFor([&] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage() != before; }));
    saveScreen(QStringLiteral("typed-name"));
    EXPECT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));

    // The quiz downloads and the program opens its test window.
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("OKAY:")); }))
        << plainTranscript(server).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownOnDisplay(QStringLiteral("Brelvox")));
    saveScreen(QStringLiteral("test-window"));
    EXPECT_EQ(plainTranscript(server),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"), QStringLiteral("STNE=Ann Lee"),
            QStringLiteral("OKAY:") }));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    const QString log = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("STNE"))) << "no identity line in the program's log";

    program.terminate();
    program.waitForFinished(5000);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(3000);
    }
}

} // namespace
