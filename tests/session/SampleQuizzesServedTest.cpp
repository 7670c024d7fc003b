// Every sample quiz of samples/quizzes/ is served by the stand-alone test teacher's server as
// scripts/demo.sh serves it: the program's discovery lists it under the identifier it was given,
// and a session chooses it from the server's list and downloads it whole, title and all.
#include "quiz/Quiz.h"
#include "session/SessionFixture.h"
#include "session/UDPListener.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

namespace {

const QRegularExpression kSeparators(QStringLiteral("[;:,]"));

// The server started as a teacher would start it, on 127.0.0.1: it picks its session port and
// says which on its first line.
class ServerProcess
{
public:
    ServerProcess(const QString& quizFile, quint16 discoveryPort)
    {
        process.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        process.setArguments({ QStringLiteral("--quiz"), quizFile, QStringLiteral("--id"),
            QStringLiteral("S-1"), QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--discovery-port"), QString::number(discoveryPort) });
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
        { QStringLiteral("--id"), QString() } };
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess server;
        server.setProgram(QStringLiteral(PELLIDOR_BINARY_DIR "/bin/pellidor_teacher_server"));
        server.setArguments(QStringList { QStringLiteral("--quiz"),
                                QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/timed.qiz"),
                                QStringLiteral("--discovery-port"), QStringLiteral("1") }
            + arguments);
        server.start();
        const bool ended = server.waitForFinished(TestPeers::Deadline(10000));
        if (!ended) {
            server.kill();
            server.waitForFinished(TestPeers::Deadline(3000));
        }
        EXPECT_TRUE(ended) << "it served: " << server.readAllStandardOutput().toStdString();
        EXPECT_EQ(server.exitCode(), 2) << server.readAllStandardError().toStdString();
    }
}

} // namespace
