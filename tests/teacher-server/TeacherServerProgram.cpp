// pellidor_teacher_server: a stand-alone teacher's quiz server for trying the program on one
// machine, built from the test peer (never installed). It serves one quiz file on 127.0.0.1,
// announces it on the discovery port of 127.0.0.1, writes every line each client sends to a
// transcript and decodes the results a client uploads.
//
//   pellidor_teacher_server --quiz FILE [--port N] [--discovery-port N] [--name NAME] [--id ID]
//                           [--transcript FILE] [--silent-for SECONDS]
#include "peers/DiscoveryAnnouncer.h"
#include "peers/QuizSamples.h"
#include "peers/TeacherServer.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "util/FileTypes.h"
#include "util/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Writes what each connection sent, as it arrives, and the decoded results of each upload.
class Transcript : public QObject
{
public:
    Transcript(TestPeers::TeacherServer& server, Quiz& served, QIODevice& device)
        : myServer(server)
        , myServed(served)
        , myOut(&device)
    {
        connect(&server, &TestPeers::TeacherServer::LineReceived, this, &Transcript::Update);
    }

private:
    void Update()
    {
        const QList<TestPeers::TeacherConnection*> connections = myServer.Connections();
        while (myLinesWritten.size() < connections.size()) {
            myLinesWritten.append(0);
            myBlocksDecoded.append(0);
        }
        for (qsizetype c = 0; c < connections.size(); ++c) {
            const TestPeers::TeacherConnection& connection = *connections.at(c);
            for (; myLinesWritten[c] < connection.Lines.size(); ++myLinesWritten[c]) {
                const QString& line = connection.Lines.at(myLinesWritten[c]);
                myOut << "client " << c + 1 << ": " << line << '\n';
                if (line.startsWith(QLatin1String("RSTR:")))
                    myHeaders.insert(c, line);
            }
            for (; myBlocksDecoded[c] < connection.Blocks.size(); ++myBlocksDecoded[c])
                Decode(c, connection.Blocks.at(myBlocksDecoded[c]));
        }
        myOut.flush();
    }

    void Decode(qsizetype c, const QByteArray& block)
    {
        static const QRegularExpression header(QStringLiteral("^RSTR:(\\d+),(\\d+)(,nogzip)?$"));
        const QRegularExpressionMatch m = header.match(myHeaders.value(c));
        if (!m.hasMatch()) {
            myOut << "client " << c + 1 << ": results block without a readable RSTR line\n";
            return;
        }
        const auto decoded = TestPeers::DecodeResults(block, m.hasCaptured(3), m.captured(2).toLongLong());
        if (!decoded || decoded->Students.size() < 2) {
            myOut << "client " << c + 1 << ": the results block could not be decoded\n";
            return;
        }
        myOut << "client " << c + 1 << ": results of "
              << TestPeers::ResultsSummary(*decoded->Students.at(1), myServed) << '\n';
    }

    TestPeers::TeacherServer& myServer;
    // The quiz being served: the types of its questions tell which answers were given.
    Quiz& myServed;
    QTextStream myOut;
    QList<qsizetype> myLinesWritten;
    QList<qsizetype> myBlocksDecoded;
    QHash<qsizetype, QString> myHeaders;
};

// The name as the quiz list and the announcement can carry it: each separator and line end becomes
// a space, and the spaces are run together.
QString listedName(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[;:,\\r\\n]")), QStringLiteral(" "));
    return name.simplified();
}

// A port number written in decimal digits alone, from 0 to 65535.
std::optional<quint16> portNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch() || text.toUInt() > 65535)
        return std::nullopt;
    return static_cast<quint16>(text.toUInt());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pellidor_teacher_server"));
    FileTypes::Initialize();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A test teacher's quiz server on 127.0.0.1: serves one quiz file and announces it for discovery."));
    parser.addHelpOption();
    const QCommandLineOption quizOption(
        QStringLiteral("quiz"), QStringLiteral("The quiz file to serve."), QStringLiteral("file"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("The session port on 127.0.0.1 (0: any free port)."), QStringLiteral("n"),
        QStringLiteral("0"));
    const QCommandLineOption discoveryOption(QStringLiteral("discovery-port"),
        QStringLiteral("The discovery port the program listens on (default: the program's setting)."),
        QStringLiteral("n"),
        // Read as the program reads it, so that both take the same port whatever the setting holds.
        QString::number(Settings::Port(
            "PELLIDOR_DISCOVERY_PORT", QStringLiteral("Discovery/Port"), Settings::kDefaultDiscoveryPort)));
    const QCommandLineOption nameOption(QStringLiteral("name"),
        QStringLiteral(
            "The quiz name listed (default: the quiz's own; a ; : or , in it is listed as a space)."),
        QStringLiteral("name"));
    const QCommandLineOption idOption(QStringLiteral("id"), QStringLiteral("The quiz identifier."),
        QStringLiteral("id"), QStringLiteral("Q-1"));
    const QCommandLineOption transcriptOption(QStringLiteral("transcript"),
        QStringLiteral("Where to write what the clients send (default: standard output)."),
        QStringLiteral("file"));
    const QCommandLineOption silentOption(QStringLiteral("silent-for"),
        QStringLiteral("Go silent for that many seconds (fractions allowed) once a client has the quiz, "
                       "as a teacher behind a dropped line: read nothing and close nothing, with a small "
                       "receive buffer."),
        QStringLiteral("seconds"));
    parser.addOptions(
        { quizOption, portOption, discoveryOption, nameOption, idOption, transcriptOption, silentOption });
    parser.process(app);

    if (!parser.isSet(quizOption)) {
        std::fputs("pellidor_teacher_server: --quiz FILE is required.\n", stderr);
        return 2;
    }
    auto quiz = std::make_shared<Quiz>();
    quiz->QuizFile = QFileInfo(parser.value(quizOption)).absoluteFilePath();
    // The quiz reader's own message names no file: a file that cannot be opened is told here.
    QFile quizFile(quiz->QuizFile);
    if (!quizFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pellidor_teacher_server: cannot read the quiz file %s: %s\n",
            qPrintable(quiz->QuizFile), qPrintable(quizFile.errorString()));
        return 1;
    }
    quizFile.close();
    try {
        quiz->OpenQuiz(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellidor_teacher_server: cannot read the quiz file %s: %s\n",
            qPrintable(quiz->QuizFile), e.what());
        return 1;
    }
    SmartWriteBuffer records;
    quiz->writeQuizToStream(records, true, nullptr);

    // The quiz list and the announcement separate their fields with ";", ":" and ",", and nothing
    // escapes them. The identifier comes back in the student's request as it was listed, so one
    // that holds them cannot be served. A name is only shown: it is listed with a space in their
    // place, and the quiz keeps its whole title in its block ("Word Bank: Parts of a Plant" is
    // listed as "Word Bank Parts of a Plant").
    const QString id = parser.value(idOption);
    if (id.isEmpty() || id.contains(QRegularExpression(QStringLiteral("[;:,\\r\\n]")))) {
        std::fputs("pellidor_teacher_server: the quiz identifier cannot be empty or hold ; : or ,\n", stderr);
        return 2;
    }
    const QString name = listedName(parser.isSet(nameOption) ? parser.value(nameOption) : quiz->name);

    // A port is written in digits alone: "35260abc" is no port rather than 35260.
    const std::optional<quint16> port = portNumber(parser.value(portOption));
    const std::optional<quint16> discoveryPort = portNumber(parser.value(discoveryOption));
    if (!port || !discoveryPort || *discoveryPort == 0) {
        std::fputs("pellidor_teacher_server: --port takes a whole number from 0 to 65535, --discovery-port "
                   "one from 1 to 65535\n",
            stderr);
        return 2;
    }
    // A time is read as the program reads its times in seconds: "30s" is refused, not 0 ms.
    std::optional<std::chrono::milliseconds> silence;
    if (parser.isSet(silentOption)) {
        silence = Settings::ReadSeconds(parser.value(silentOption));
        if (!silence) {
            std::fputs("pellidor_teacher_server: --silent-for takes a positive number of seconds written "
                       "in decimal digits alone (fractions allowed: 30, 0.5)\n",
                stderr);
            return 2;
        }
    }
    TestPeers::TeacherServer server(*port);
    if (server.Port() == 0) {
        std::fprintf(stderr, "pellidor_teacher_server: cannot listen on 127.0.0.1:%u\n", unsigned(*port));
        return 1;
    }
    server.QuizRecords = records.GetBinaryData(true);
    server.QuizList = name + QLatin1Char(';') + id;
    if (silence) {
        const int silentMs = static_cast<int>(silence->count());
        server.SetReceiveBufferSize(4096);
        server.OnLine = [&server, silentMs](
                            TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
            // Not again when the client comes back to send its results once more.
            if (code == QLatin1String("OKAY") && !connection.Reconnecting && !server.IsSilent()) {
                out() << "Silent for " << silentMs << " ms" << Qt::endl;
                server.GoSilent();
                QTimer::singleShot(silentMs, &server, [&server] {
                    out() << "Speaking again" << Qt::endl;
                    server.SpeakAgain();
                });
            }
            return false;
        };
    }

    QFile transcriptFile;
    if (parser.isSet(transcriptOption)) {
        transcriptFile.setFileName(parser.value(transcriptOption));
        if (!transcriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(
                stderr, "pellidor_teacher_server: cannot write %s\n", qPrintable(transcriptFile.fileName()));
            return 1;
        }
    } else {
        transcriptFile.open(stdout, QIODevice::WriteOnly);
    }
    Transcript transcript(server, *quiz, transcriptFile);

    TestPeers::DiscoveryAnnouncer announcer(*discoveryPort);
    announcer.Quizzes = { { name, id } };
    announcer.Start();

    out() << "Serving \"" << name << "\" (" << id << ") on 127.0.0.1:" << server.Port()
          << ", announced on discovery port " << *discoveryPort << Qt::endl;
    return app.exec();
}
