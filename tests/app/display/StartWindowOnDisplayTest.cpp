// End to end on a virtual display: the stand-alone test teacher's server serves a sample quiz on
// 127.0.0.1 and announces it; the program started against it lists the quiz in its start window.
// The server's transcript says what an upload held. The README's example of the server alone,
// read from the README, brings the student from the start window to the name window.
// Screenshots go to build/test-screenshots/.
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/WaitFor.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "session/SessionRecords.h"
#include "signin/SignInRoadDriver.h"
#include "signin/winRequestName.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "util/Settings.h"
#include "webquiz/winTestInternet.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

class NoRoutes : public SessionRoutes
{
public:
    void ConnectToQuiz(const QString&, const QString&) override { }
    void ShowInternetQuiz(const QString&) override { }
    FrameworkWindow* WindowHoldingUnsentAnswers() override { return nullptr; }
};

// Whether a window of the program's start window's title is mapped on the display.
bool startWindowOnDisplay()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Brelvox Pellidor$") });
    return xdotool.waitForFinished(TestPeers::Deadline(10000)) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

// The stand-alone server, started as a student's teacher would start it, on loopback ports.
class TeacherServerProcess
{
public:
    TeacherServerProcess(const QString& quiz, const QString& id, quint16 sessionPort, quint16 discoveryPort,
        const QString& transcript = QString())
    {
        process.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        QStringList arguments { QStringLiteral("--quiz"),
            QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/") + quiz, QStringLiteral("--id"), id,
            QStringLiteral("--port"), QString::number(sessionPort), QStringLiteral("--discovery-port"),
            QString::number(discoveryPort) };
        if (!transcript.isEmpty())
            arguments << QStringLiteral("--transcript") << transcript;
        process.setArguments(arguments);
        process.start();
    }
    ~TeacherServerProcess()
    {
        process.kill();
        process.waitForFinished(TestPeers::Deadline(3000));
    }
    QProcess process;
};

TEST(StartWindowOnDisplay, ListsTheQuizTheTestServerAnnounces)
{
    const quint16 discoveryPort = TestPeers::FreeLoopbackUdpPort();
    const quint16 sessionPort = freeTcpPort();
    qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(discoveryPort));
    qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(sessionPort));
    NoRoutes routes;
    PellidorGlobal::SetRoutes(&routes);
    App().SetQuitForTesting([] {});

    App().Event_Open(QStringLiteral("pellidor"));
    winMainWindow* window = FrontWindow<winMainWindow>();
    ASSERT_NE(window, nullptr);
    TeacherServerProcess server(
        QStringLiteral("every-question-type.qiz"), QStringLiteral("EQ-1"), sessionPort, discoveryPort);
    ASSERT_TRUE(server.process.waitForStarted(TestPeers::Deadline(10000)));

    CPListbox* list = Named<CPListbox>(window, "lstQuizzes");
    EXPECT_TRUE(TestPeers::WaitFor([&] { return list->ListCount() == 1; }, 20000));
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("Every Question Type"));
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("EQ-1"));
    list->SetListIndex(0);
    // grab() paints the window as it stands.
    EXPECT_TRUE(window->grab().save(TestScreenshotPath(QStringLiteral("start-window-discovered.png"))));

    window->HandOver();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PellidorGlobal::Release();
    PellidorGlobal::SetRoutes(nullptr);
    App().SetQuitForTesting(nullptr);
    qunsetenv("PELLIDOR_DISCOVERY_PORT");
    qunsetenv("PELLIDOR_SESSION_PORT");
}

// The program itself, as scripts/demo.sh starts it, beside the server: it runs, and the screen
// shows its start window.
TEST(StartWindowOnDisplay, TheProgramStartsBesideTheTestServer)
{
    const quint16 discoveryPort = TestPeers::FreeLoopbackUdpPort();
    const quint16 sessionPort = freeTcpPort();
    TeacherServerProcess server(
        QStringLiteral("pictures.qiz"), QStringLiteral("PIC1"), sessionPort, discoveryPort);
    ASSERT_TRUE(server.process.waitForStarted(TestPeers::Deadline(10000)));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_PORT"), QString::number(discoveryPort));
    environment.insert(QStringLiteral("PELLIDOR_SESSION_PORT"), QString::number(sessionPort));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_ADDRESS"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_BIND_ADDRESS"), QStringLiteral("127.0.0.1"));
    program.setProcessEnvironment(environment);
    // The program beside this test program's folder: under the sanitizers, their build of it.
    program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pellidor"));
    program.start();
    ASSERT_TRUE(program.waitForStarted(TestPeers::Deadline(10000)));
    // Its start window comes up on the display, and the program keeps running.
    EXPECT_TRUE(TestPeers::WaitFor([] { return startWindowOnDisplay(); }))
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(
        screen->grabWindow(0).save(TestScreenshotPath(QStringLiteral("program-beside-test-server.png"))));
    program.terminate();
    program.waitForFinished(TestPeers::Deadline(5000));
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(TestPeers::Deadline(3000));
    }
}

// The server's transcript counts what an upload brought: the questions whose answers arrived and
// how many of them the student answered, as the demo's transcript shows them.
TEST(StartWindowOnDisplay, TheTestServersTranscriptCountsTheAnswersThatArrived)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString transcript = folder.filePath(QStringLiteral("transcript.txt"));
    const quint16 sessionPort = freeTcpPort();
    TeacherServerProcess server(QStringLiteral("every-question-type.qiz"), QStringLiteral("EQ-1"),
        sessionPort, TestPeers::FreeLoopbackUdpPort(), transcript);
    ASSERT_TRUE(server.process.waitForStarted(TestPeers::Deadline(10000)));

    // The sample's questions, one of every type, three of them answered, as the program uploads
    // them.
    auto quiz = std::make_shared<Quiz>();
    quiz->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/every-question-type.qiz");
    quiz->OpenQuiz(nullptr);
    ASSERT_EQ(quiz->QuestionCount(), questionRecord::kTypeCount);
    const auto student = quiz->AddStudent();
    student->Name = QStringLiteral("Ann Student");
    student->SetMCAnswerGiven(1, 2);
    student->SetTAAnswerGiven(2, QStringLiteral("Paris"));
    student->SetSVAnswerGiven(8, 1);
    SmartWriteBuffer buffer;
    SessionRecords::WriteStudent(*student, buffer);
    const QByteArray block = buffer.GetBinaryData(false);

    QTcpSocket client;
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        if (client.state() != QAbstractSocket::ConnectedState) {
            client.abort();
            client.connectToHost(QHostAddress(QHostAddress::LocalHost), sessionPort);
            client.waitForConnected(TestPeers::Deadline(1000));
        }
        return client.state() == QAbstractSocket::ConnectedState;
    }));
    client.write(
        QStringLiteral("RSTR:%1,%2\r\n").arg(block.size()).arg(buffer.GetBinaryDataLength()).toUtf8());
    client.write(block);
    ASSERT_TRUE(client.waitForBytesWritten(TestPeers::Deadline(10000)));

    QString written;
    EXPECT_TRUE(TestPeers::WaitFor([&] {
        QFile file(transcript);
        written = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        return written.contains(QStringLiteral("decoded"));
    })) << written.toStdString();
    EXPECT_TRUE(written.contains(
        QStringLiteral("client 1: results of Ann Student decoded: 3 of %1 questions answered\n")
            .arg(quiz->QuestionCount())))
        << written.toStdString();
}

// The end of a road in process keeps discovery on this machine for the cases after it, as the
// tests' main put it: the program's defaults would send their requests to the network's broadcast
// address and listen on every address.
TEST(StartWindowOnDisplay, DiscoveryStaysOnThisMachineAfterARoadInProcess)
{
    PointProgramAtLoopback(freeTcpPort(), TestPeers::FreeLoopbackUdpPort());
    EndProgramInProcess(nullptr);
    for (const char* name : { "PELLIDOR_DISCOVERY_ADDRESS", "PELLIDOR_DISCOVERY_BIND_ADDRESS" }) {
        const std::optional<QString> address = Settings::ReadIPv4Address(qEnvironmentVariable(name));
        EXPECT_TRUE(address && address->startsWith(QLatin1String("127."))) << name;
    }
}

// The README's example of the server alone ("Trying it"), as written there: the server's command,
// then the program's settings and command, each a list of words; empty when the README holds
// none.
struct ServerAloneExample
{
    QStringList serverCommand;
    QStringList programCommand;
};

ServerAloneExample readmesServerAloneExample()
{
    QFile readme(QStringLiteral(PELLIDOR_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype example = text.indexOf(QStringLiteral("The server alone:"));
    const qsizetype start = example < 0 ? -1 : text.indexOf(QStringLiteral("```sh\n"), example);
    const qsizetype end = start < 0 ? -1 : text.indexOf(QStringLiteral("\n```"), start);
    if (end < 0)
        return {};
    QString block = text.mid(start + 6, end - start - 6);
    // A line that ends in "\" goes on in the next.
    block.replace(QRegularExpression(QStringLiteral("\\\\\\n\\s*")), QStringLiteral(" "));
    const QStringList lines = block.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() != 2)
        return {};
    return { lines.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts),
        lines.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) };
}

// The word after the option in the command; empty when the option is not there.
QString optionValue(const QStringList& command, const QString& option)
{
    const qsizetype at = command.indexOf(option);
    return at >= 0 && at + 1 < command.size() ? command.at(at + 1) : QString();
}

// The program in this process, with its own routes and dialogs, given the README's settings.
class ReadmeServerAlone : public ProgramOnLoopback
{
};

// The README's example of the server alone, as written there but for its two ports (free ones of
// this machine in their place): the quiz the server serves, picked in the start window, signs the
// student in to that server, whose name window comes, and opens no quiz on the web.
TEST_F(ReadmeServerAlone, ItsQuizPickedInTheStartWindowAsksTheStudentsName)
{
    const ServerAloneExample example = readmesServerAloneExample();
    ASSERT_GE(example.serverCommand.size(), 2) << "no example of the server alone in the README";
    ASSERT_EQ(example.serverCommand.first(), QStringLiteral("build/bin/pellidor_teacher_server"));
    ASSERT_GE(example.programCommand.size(), 1);
    ASSERT_EQ(example.programCommand.last(), QStringLiteral("build/bin/pellidor"));
    const QString quizFile = optionValue(example.serverCommand, QStringLiteral("--quiz"));
    const QString id = optionValue(example.serverCommand, QStringLiteral("--id"));
    const QString writtenPort = optionValue(example.serverCommand, QStringLiteral("--port"));
    const QString writtenDiscoveryPort
        = optionValue(example.serverCommand, QStringLiteral("--discovery-port"));
    ASSERT_FALSE(
        quizFile.isEmpty() || id.isEmpty() || writtenPort.isEmpty() || writtenDiscoveryPort.isEmpty())
        << example.serverCommand.join(QLatin1Char(' ')).toStdString();
    const QString sessionPort = QString::number(freeTcpPort());
    const QString freeDiscoveryPort = QString::number(discoveryPort);
    const auto freePortFor = [&](const QString& written) {
        return written == writtenPort         ? sessionPort
            : written == writtenDiscoveryPort ? freeDiscoveryPort
                                              : written;
    };

    // The program's settings are the README's alone; they must keep discovery on this machine
    // before anything starts.
    for (const char* name : { "PELLIDOR_SESSION_PORT", "PELLIDOR_DISCOVERY_PORT",
             "PELLIDOR_DISCOVERY_ADDRESS", "PELLIDOR_DISCOVERY_BIND_ADDRESS" })
        qunsetenv(name);
    for (const QString& setting : example.programCommand.mid(0, example.programCommand.size() - 1)) {
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        ASSERT_GT(equals, 0) << setting.toStdString();
        qputenv(setting.left(equals).toLatin1().constData(), freePortFor(setting.mid(equals + 1)).toUtf8());
    }
    for (const char* name : { "PELLIDOR_DISCOVERY_ADDRESS", "PELLIDOR_DISCOVERY_BIND_ADDRESS" }) {
        const std::optional<QString> address = Settings::ReadIPv4Address(qEnvironmentVariable(name));
        ASSERT_TRUE(address && address->startsWith(QLatin1String("127.")))
            << name << " is no loopback address";
    }
    ASSERT_EQ(qEnvironmentVariable("PELLIDOR_SESSION_PORT"), sessionPort) << "the server's port";
    ASSERT_EQ(qEnvironmentVariable("PELLIDOR_DISCOVERY_PORT"), freeDiscoveryPort)
        << "the server's discovery port";

    // The server, from the top of the checkout, as the README runs it.
    QStringList arguments = example.serverCommand.mid(1);
    for (QString& argument : arguments)
        argument = freePortFor(argument);
    QProcess teacher;
    teacher.setWorkingDirectory(QStringLiteral(PELLIDOR_SOURCE_DIR));
    teacher.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
    teacher.setArguments(arguments);
    teacher.start();
    QByteArray said;
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        said += teacher.readAllStandardOutput();
        return said.contains("Serving") || teacher.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(said.contains("Serving")) << teacher.readAllStandardError().toStdString();

    // The start window lists the quiz under its name; the student picks it and connects.
    auto served = std::make_shared<Quiz>();
    served->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/") + quizFile;
    ASSERT_NO_THROW(served->OpenQuiz(nullptr));
    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    CPListbox* list = Named<CPListbox>(start, "lstQuizzes");
    ASSERT_TRUE(TestPeers::WaitFor([&] { return list->ListCount() == 1; }));
    EXPECT_EQ(list->Cell(0, 0),
        QString(served->name)
            .replace(QRegularExpression(QStringLiteral("[;:,]")), QStringLiteral(" "))
            .simplified());
    list->SetListIndex(0);
    EXPECT_EQ(Named<CPEditFieldBig>(start, "fldServerAddress")->text(), QStringLiteral("127.0.0.1/") + id);
    bool askedName = false;
    SignInRoad::SheetDriver driver;
    driver.Add([&] {
        winRequestName* name = FrontWindow<winRequestName>();
        if (name == nullptr || !name->isVisible())
            return false;
        askedName = true;
        Named<CPPushButton>(name, "btnStop")->Push();
        return true;
    });
    Named<CPPushButton>(start, "btnConnect")->Push();
    EXPECT_TRUE(
        TestPeers::WaitFor([&] { return driver.Done() || FrontWindow<winTestInternet>() != nullptr; }));
    EXPECT_TRUE(askedName) << "the name window never came";
    EXPECT_EQ(FrontWindow<winTestInternet>(), nullptr) << "the web quiz window opened";
    said += teacher.readAllStandardOutput();
    EXPECT_TRUE(said.contains("client 1: REQZ:" + id.toUtf8() + ",0\n")) << said.toStdString();

    if (winTestInternet* web = FrontWindow<winTestInternet>())
        web->deleteLater();
    teacher.kill();
    teacher.waitForFinished(TestPeers::Deadline(3000));
}

} // namespace
