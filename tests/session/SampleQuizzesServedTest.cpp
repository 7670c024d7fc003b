// Every sample quiz of samples/quizzes/ is served by the stand-alone test teacher's server as
// scripts/demo.sh serves it: the program's discovery lists it under the identifier it was given,
// and a session chooses it from the server's list and downloads it whole, title and all.
#include "peers/DiscoveryAnnouncer.h"
#include "quiz/Quiz.h"
#include "session/SessionFixture.h"
#include "session/UDPListener.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

namespace {

const QRegularExpression kSeparators(QStringLiteral("[;:,]"));

// Starts one of the tools and waits for it to end on its own (within the deadline, in ms); kills
// it where it does not (a server that went on serving).
bool endsOnItsOwn(QProcess& tool, int deadline)
{
    tool.start();
    const bool ended = tool.waitForFinished(TestPeers::Deadline(deadline));
    if (!ended) {
        tool.kill();
        tool.waitForFinished(TestPeers::Deadline(3000));
    }
    return ended;
}

// The server started as a teacher would start it, on 127.0.0.1: it picks its session port and
// says which on its first line.
class ServerProcess
{
public:
    ServerProcess(const QString& quizFile, quint16 discoveryPort, const QStringList& options = {})
    {
        process.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        process.setArguments(QStringList { QStringLiteral("--quiz"), quizFile, QStringLiteral("--id"),
                                 QStringLiteral("S-1"), QStringLiteral("--port"), QStringLiteral("0"),
                                 QStringLiteral("--discovery-port"), QString::number(discoveryPort) }
            + options);
        process.start();
    }
    ~ServerProcess()
    {
        process.kill();
        process.waitForFinished(TestPeers::Deadline(3000));
    }

    // The session port of its "Serving ... on 127.0.0.1:<port>, ..." line; 0 when it ended
    // without one (its standard error is in Errors then).
    quint16 SessionPort()
    {
        const QRegularExpression serving(QStringLiteral("on 127\\.0\\.0\\.1:(\\d+),"));
        QRegularExpressionMatch match;
        TestPeers::WaitFor([&] {
            output += process.readAllStandardOutput();
            match = serving.match(QString::fromUtf8(output));
            return match.hasMatch() || process.state() == QProcess::NotRunning;
        });
        Errors = QString::fromUtf8(process.readAllStandardError());
        return match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
    }

    QProcess process;
    QByteArray output;
    QString Errors;
};

TEST(SampleQuizzesServed, EachSampleIsListedAndDownloadsWhole)
{
    const QDir folder(QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes"));
    const QStringList files = folder.entryList({ QStringLiteral("*.qiz") }, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 4) << "every question type, timed, word bank, pictures";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto opened = std::make_shared<Quiz>();
        opened->QuizFile = folder.absoluteFilePath(file);
        ASSERT_NO_THROW(opened->OpenQuiz(nullptr));
        const Quiz& sample = *opened;

        UDPListener listener(quint16(0));
        ServerProcess server(folder.absoluteFilePath(file), listener.localPort());
        const quint16 sessionPort = server.SessionPort();
        ASSERT_NE(sessionPort, 0) << server.Errors.toStdString();

        // Listed once, under its identifier, by the program's reading of the announcement; the
        // name shows the title's words.
        ASSERT_TRUE(TestPeers::WaitFor([&] { return !listener.DiscoveredServers.isEmpty(); }));
        const QList<DiscoveredQuiz> offered = listener.DiscoveredServers.first().QuizzesOffered;
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered.first().QuizID, QStringLiteral("S-1"));
        const QString listedName = offered.first().QuizName;
        EXPECT_EQ(listedName.split(QLatin1Char(' '), Qt::SkipEmptyParts),
            QString(sample.name)
                .replace(kSeparators, QStringLiteral(" "))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!sample.name.contains(kSeparators)) {
            EXPECT_EQ(listedName, sample.name);
        }

        // The server's own list offers the same one quiz; chosen, it downloads whole.
        TestPeers::ScriptedWindows windows;
        windows.QuizChoices = { QStringLiteral("S-1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(sessionPort));
        TestableSession session(windows);
        session.SetAddress(QStringLiteral("127.0.0.1"));
        session.Connect();
        const bool taking = ReachesStatus(session, ConnectionSocket::kTaking);
        qunsetenv("PELLIDOR_SESSION_PORT");
        ASSERT_TRUE(taking) << windows.Calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(windows.CallsOf(QStringLiteral("SelectQuiz")),
            QStringList { QStringLiteral("SelectQuiz ") + listedName + QStringLiteral(";S-1") });
        ASSERT_TRUE(session.theQuiz);
        EXPECT_EQ(session.theQuiz->name, sample.name);
        EXPECT_EQ(session.theQuiz->Questions.size(), sample.Questions.size());
        EXPECT_EQ(session.theQuiz->Resources.size(), sample.Resources.size());
        EXPECT_EQ(session.theQuiz->timeLimit, sample.timeLimit);
        EXPECT_EQ(session.theQuiz->useWordBank, sample.useWordBank);
        session.abort();
    }
}

// What the server cannot serve as asked it refuses, rather than serving something else: a port
// not written whole in digits (it would listen on another, or any, port), an identifier the lists
// cannot carry.
TEST(SampleQuizzesServed, TheServerRefusesWhatItCannotServeAsAsked)
{
    const QStringList refused[] = { { QStringLiteral("--port"), QStringLiteral("35260abc") },
        { QStringLiteral("--port"), QStringLiteral("70000") },
        { QStringLiteral("--port"), QStringLiteral("+1") },
        { QStringLiteral("--port"), QStringLiteral(" 1") },
        { QStringLiteral("--discovery-port"), QStringLiteral("0") },
        { QStringLiteral("--discovery-port"), QStringLiteral("3526x") },
        { QStringLiteral("--id"), QStringLiteral("T:1") }, { QStringLiteral("--id"), QStringLiteral("T,1") },
        { QStringLiteral("--id"), QString() },
        // A time is read whole, as the program reads its times in seconds: "30s" is no time
        // rather than none at all.
        { QStringLiteral("--silent-for"), QStringLiteral("30s") },
        { QStringLiteral("--silent-for"), QStringLiteral(" 30") },
        { QStringLiteral("--silent-for"), QStringLiteral("0") },
        { QStringLiteral("--silent-for"), QStringLiteral("-5") },
        { QStringLiteral("--silent-for"), QString() } };
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess server;
        server.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        server.setArguments(QStringList { QStringLiteral("--quiz"),
                                QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/timed.qiz"),
                                QStringLiteral("--discovery-port"), QStringLiteral("1") }
            + arguments);
        const bool ended = endsOnItsOwn(server, 10000);
        EXPECT_TRUE(ended) << "it served: " << server.readAllStandardOutput().toStdString();
        EXPECT_EQ(server.exitCode(), 2) << server.readAllStandardError().toStdString();
    }
}

// A time is read as the program reads its times in seconds: a fraction is taken, and a time
// past a day is a day. The server goes silent for that long once a client has the quiz, and says
// for how long.
TEST(SampleQuizzesServed, TheServerGoesSilentForTheSecondsGiven)
{
    const struct
    {
        const char* seconds;
        const char* said;
    } cases[] = { { "1.25", "Silent for 1250 ms\n" }, { "1e12", "Silent for 86400000 ms\n" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ServerProcess server(QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/timed.qiz"),
            TestPeers::FreeLoopbackUdpPort(),
            { QStringLiteral("--silent-for"), QString::fromLatin1(c.seconds) });
        const quint16 sessionPort = server.SessionPort();
        ASSERT_NE(sessionPort, 0) << server.Errors.toStdString();
        QTcpSocket client;
        client.connectToHost(QHostAddress(QHostAddress::LocalHost), sessionPort);
        ASSERT_TRUE(client.waitForConnected(TestPeers::Deadline(10000)));
        // What a client says once it has the quiz.
        client.write("OKAY:\r\n");
        ASSERT_TRUE(client.waitForBytesWritten(TestPeers::Deadline(10000)));
        EXPECT_TRUE(TestPeers::WaitFor([&] {
            server.output += server.process.readAllStandardOutput();
            return server.output.contains("Silent for ");
        })) << server.output.toStdString();
        EXPECT_TRUE(server.output.contains(c.said)) << server.output.toStdString();
    }
}

// A quiz file that cannot be read is named in the message, with the reason.
TEST(SampleQuizzesServed, TheServerNamesTheQuizFileItCannotRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notQuiz = folder.filePath(QStringLiteral("not-a-quiz.qiz"));
    {
        QFile file(notQuiz);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no records here");
    }
    const QString missing = folder.filePath(QStringLiteral("missing.qiz"));
    for (const QString& quiz : { missing, notQuiz }) {
        SCOPED_TRACE(quiz.toStdString());
        QProcess server;
        server.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        server.setArguments({ QStringLiteral("--quiz"), quiz, QStringLiteral("--discovery-port"),
            QString::number(TestPeers::FreeLoopbackUdpPort()) });
        const bool ended = endsOnItsOwn(server, 10000);
        EXPECT_TRUE(ended) << "it served: " << server.readAllStandardOutput().toStdString();
        EXPECT_EQ(server.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(server.readAllStandardError());
        EXPECT_TRUE(
            errors.contains(QStringLiteral("cannot read the quiz file ") + quiz + QStringLiteral(": ")))
            << errors.toStdString();
    }
}

// The sample writer writes its quizzes into the folder it is given, and only there: --help and
// an option it does not know write nothing, neither the samples nor a folder of the option's name.
TEST(SampleQuizzesServed, TheSampleWriterWritesOnlyIntoTheFolderGiven)
{
    const struct
    {
        QStringList arguments;
        bool succeeds;
        // The files it leaves in its working folder, by their paths there.
        QStringList written;
        // What it says on its standard output or error.
        const char* says;
    } cases[] = {
        { { QStringLiteral("--help") }, true, {}, "folder" },
        { { QStringLiteral("-h") }, true, {}, "folder" },
        { { QStringLiteral("--bogus") }, false, {}, "bogus" },
        { { QStringLiteral("--bogus"), QStringLiteral("out") }, false, {}, "bogus" },
        { {}, false, {}, "usage" },
        { { QStringLiteral("out"), QStringLiteral("more") }, false, {}, "usage" },
        { { QStringLiteral("out") }, true,
            { QStringLiteral("out/every-question-type.qiz"), QStringLiteral("out/pictures.qiz"),
                QStringLiteral("out/timed.qiz"), QStringLiteral("out/word-bank.qiz") },
            "out/timed.qiz" },
        { { QStringLiteral("--"), QStringLiteral("--help") }, true,
            { QStringLiteral("--help/every-question-type.qiz"), QStringLiteral("--help/pictures.qiz"),
                QStringLiteral("--help/timed.qiz"), QStringLiteral("--help/word-bank.qiz") },
            "--help/timed.qiz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess writer;
        writer.setWorkingDirectory(folder.path());
        writer.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_sample_quizzes"));
        writer.setArguments(c.arguments);
        const bool ended = endsOnItsOwn(writer, 60000);
        ASSERT_TRUE(ended);
        const QString said
            = QString::fromLocal8Bit(writer.readAllStandardOutput() + writer.readAllStandardError());
        EXPECT_EQ(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0, c.succeeds)
            << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.says))) << said.toStdString();
        QStringList written;
        QDirIterator files(
            folder.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QDir(folder.path()).relativeFilePath(files.next());
            if (QFileInfo(files.filePath()).isFile())
                written.append(path);
            else if (QDir(files.filePath()).isEmpty())
                written.append(path + QLatin1Char('/'));
        }
        written.sort();
        EXPECT_EQ(written, c.written);
    }
}

} // namespace
