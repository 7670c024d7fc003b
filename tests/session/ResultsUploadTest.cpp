/*
 * Runs a session against a teacher's server inside the test process and checks both ends of an
 * upload: the header line and block that arrive, and the status, messages and progress calls on
 * the student's side. A test brings the session to the taking state with answers filled in, calls
 * SendResults, which returns the outcome, and then waits for the server to have read the block or
 * seen the connection close. Server options and scripted replies have to be set before the step
 * that uses them.
 */
#include "peers/QuizSamples.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

using SessionMessages::SendingError;

// A session that has downloaded the sample quiz and whose student has answered it.
class UploadTest : public SessionTest
{
protected:
    // Server settings that shape the quiz, such as Uncompressed, must be made before this call,
    // because the quiz is fetched here.
    void Download()
    {
        Start();
        ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
        TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent);
    }

    // The "RSTR:" line and the block the server received.
    void ReceivedUpload(QString& header, QByteArray& block)
    {
        ASSERT_TRUE(TestPeers::WaitFor([&] { return !server.Connections().at(0)->Blocks.isEmpty(); }));
        const QStringList lines = server.Connections().at(0)->Lines;
        const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^RSTR:.*")));
        ASSERT_GE(at, 0);
        header = lines.at(at);
        // The server logs a block as a line of its own, so this proves the block came directly
        // after its header. If nothing follows the header, value() gives an empty string and the
        // comparison fails without reading past the list.
        ASSERT_EQ(lines.value(at + 1),
            QStringLiteral("<block %1 bytes>").arg(server.Connections().at(0)->Blocks.at(0).size()));
        block = server.Connections().at(0)->Blocks.at(0);
    }
};

TEST_F(UploadTest, CompressedUploadIsDecodedByTheServer)
{
    Download();
    EXPECT_TRUE(session->SendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kStored);
    EXPECT_TRUE(session->DoneWritingResults());
    // The writer is gone by the time SendResults returns.
    EXPECT_FALSE(session->rWriter);

    QString header;
    QByteArray block;
    ReceivedUpload(header, block);
    // Skips the five characters of "RSTR:". The first field is the size of the block as sent; the
    // second is the length the decoder is given.
    const QStringList fields = header.mid(5).split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 2) << header.toStdString();
    EXPECT_EQ(fields.at(0), QString::number(block.size()));
    const auto decoded = TestPeers::DecodeResults(block, false, fields.at(1).toInt());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(TestPeers::SampleAnswersMatch(*decoded));

    EXPECT_EQ(windows.CallsOf(QStringLiteral("SendProgressShow")).size(), 1);
    // The window's maximum is the size of the block as sent, not the header's second number.
    EXPECT_EQ(windows.CallsOf(QStringLiteral("SendProgressMax")),
        QStringList { "SendProgressMax " + fields.at(0) });
    EXPECT_FALSE(windows.SendProgressOpen);
    EXPECT_TRUE(windows.Messages().isEmpty());
}

TEST_F(UploadTest, UncompressedQuizGetsUncompressedResults)
{
    server.Uncompressed = true;
    Download();
    ASSERT_TRUE(session->UncompressedFormat);
    EXPECT_TRUE(session->SendResults());
    QString header;
    QByteArray block;
    ReceivedUpload(header, block);
    // One arg() call fills both %1 places: a block of 900 bytes gives "RSTR:900,900,nogzip".
    EXPECT_EQ(header, QStringLiteral("RSTR:%1,%1,nogzip").arg(block.size()));
    const auto decoded = TestPeers::DecodeResults(block, true, block.size());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(TestPeers::SampleAnswersMatch(*decoded));
}

TEST_F(UploadTest, StopGoesBeforeTheUploadAndReportsNoProgress)
{
    Download();
    // Goes out on the same connection ahead of the results, so its bytes must not be counted as
    // progress of the block.
    session->WriteLine(QStringLiteral("STOP:"));
    EXPECT_TRUE(session->SendResults());
    QString header;
    QByteArray block;
    ReceivedUpload(header, block);
    const QStringList lines = server.Connections().at(0)->Lines;
    EXPECT_EQ(lines.at(lines.indexOf(header) - 1), QStringLiteral("STOP:"));
    for (const QString& call : windows.CallsOf(QStringLiteral("SendProgress")))
        EXPECT_EQ(call, QStringLiteral("SendProgress 100")) << "only progress of the block itself";
}

TEST_F(UploadTest, CancelWithBytesStillQueued)
{
    Download();
    windows.SendCancel = true;
    EXPECT_FALSE(session->SendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kFailed);
    // The closing 0 is the socket's error code: a cancel is not a socket error.
    EXPECT_EQ(
        windows.Messages(), QStringList { SendingError(QStringLiteral("WRITING Not all data sent 0")) });
    EXPECT_FALSE(windows.SendProgressOpen);
    // What was still queued goes with the connection, which is reset: it can never reach the
    // teacher after the student was told the results were not sent.
    EXPECT_EQ(session->state(), QAbstractSocket::UnconnectedState);
    // The wait comes first, since an empty block list proves nothing while the connection is still
    // open and more could arrive.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !server.Connections().at(0)->IsOpen(); }));
    EXPECT_TRUE(server.Connections().at(0)->Blocks.isEmpty());
}

TEST_F(UploadTest, ConnectionClosedDuringTheUpload)
{
    // The long essay is one repeated letter, which compression would shrink to very little;
    // uncompressed, the block keeps its full size.
    server.Uncompressed = true;
    Download();
    // Far more than the loopback buffers hold, so bytes are still queued when the server goes.
    TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent, 24 * 1024 * 1024);
    // Drops the connection as soon as the header line is read, while the block is still on its
    // way.
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code == QLatin1String("RSTR"))
            connection.Abort();
        return code == QLatin1String("RSTR");
    };
    EXPECT_FALSE(session->SendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kFailed);
    const QStringList messages = windows.Messages();
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    // The session's own error handling speaks first, then the writer's report.
    const QString code = QString::number(session->LastErrorCode());
    // A code of 0 would mean the socket had reported no error.
    EXPECT_NE(code, QStringLiteral("0"));
    EXPECT_EQ(messages.at(0), SendingError(code));
    // Either wording of the writer's report is accepted, but both must end in the same code as the
    // first message.
    EXPECT_TRUE(messages.at(1) == SendingError(QStringLiteral("WRITING Not all data sent ") + code)
        || messages.at(1)
            == SendingError(QStringLiteral("WRITING Error or disconnection during results sending ") + code))
        << messages.at(1).toStdString();
}

// The teacher's program lines the uploaded answers up by position. A quiz that holds a question of
// a type this program does not know must still send every answer under its own question.
TEST(UnknownQuestionTypeUpload, TheTeacherReadsEveryAnswerUnderItsOwnQuestion)
{
    for (const int32_t type : { 0, 9, 200 }) {
        Quiz served;
        served.name = QStringLiteral("Mixed");
        // The unknown type comes first, so an upload that left it out would shift both later
        // answers.
        for (const int32_t questionType : { type, 2, 2 })
            served.AddQuestion()->questionType = questionType;
        SmartWriteBuffer records;
        served.writeQuizToStream(records, true, nullptr);

        TestPeers::TeacherServer server;
        server.Uncompressed = true;
        server.QuizRecords = records.GetBinaryData(true);
        TestPeers::ScriptedWindows windows;
        windows.Names.append({ QStringLiteral("Ann"), QString() });
        windows.QuizChoices.append(QStringLiteral("Q1"));
        // Declared after the server and the windows, so it is destroyed before them.
        const auto session = StartSession(server, windows);
        ASSERT_TRUE(TestPeers::WaitFor([&] { return session->Status() == ConnectionSocket::kTaking; }))
            << type;
        TestPeers::RunPendingEvents();
        // The unknown type has to survive the download, or the rest of the pass would test
        // nothing.
        ASSERT_EQ(session->theQuiz->Question(1)->questionType, type);
        session->theStudent->SetForceCorrect(1, 2);
        session->theStudent->SetTAAnswerGiven(2, QStringLiteral("second"));
        session->theStudent->SetTAAnswerGiven(3, QStringLiteral("third"));
        EXPECT_TRUE(session->SendResults()) << type;

        ASSERT_TRUE(TestPeers::WaitFor([&] { return !server.Connections().at(0)->Blocks.isEmpty(); }));
        const QByteArray block = server.Connections().at(0)->Blocks.at(0);
        const auto decoded = TestPeers::DecodeResults(block, true, block.size());
        ASSERT_TRUE(decoded) << type;
        ASSERT_EQ(decoded->StudentCount(), 1);
        const auto student = decoded->Student(1);
        // Had the first question been skipped, "second" would be read at position 1 and "third" at
        // position 2. The mark of 2 must likewise stay on question 1 and not appear on question 2.
        EXPECT_EQ(student->ForceCorrect(1), 2) << type;
        EXPECT_EQ(student->TAAnswerGiven(1), QString()) << type;
        EXPECT_EQ(student->ForceCorrect(2), 0) << type;
        EXPECT_EQ(student->TAAnswerGiven(2), QStringLiteral("second")) << type;
        EXPECT_EQ(student->TAAnswerGiven(3), QStringLiteral("third")) << type;
        // The environment lasts as long as the process, so the port is cleared before the next
        // pass starts its own server.
        qunsetenv("PELLIDOR_SESSION_PORT");
    }
}

// Nothing is downloaded here, so there is no student record to write.
TEST_F(SessionTest, UploadWithoutARecordFails)
{
    EXPECT_FALSE(session->SendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kFailed);
    EXPECT_EQ(windows.Messages(),
        QStringList { SendingError(QStringLiteral("WRITING ResultsWriter.Run: TheStudent is nil.")) });
    // Writing counts as done after a failure too, not only after a successful upload.
    EXPECT_TRUE(session->DoneWritingResults());
}

} // namespace
