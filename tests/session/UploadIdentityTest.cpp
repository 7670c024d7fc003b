#include "peers/QuizSamples.h"
#include "quiz/Quiz.h"
#include "session/SessionFixture.h"
#include "students/studentRecord.h"

namespace {

// The password typed at sign-in goes to the server once, enciphered, in the identity line; the
// uploaded record carries no password of its own.
TEST_F(SessionTest, SignInPasswordIsNeverCopiedIntoTheUploadedRecord)
{
    server.Mode = 2;
    server.ClassList = QStringLiteral("Ann;0,Bob;1");
    server.Uncompressed = true;
    windows.ListAnswers = { QStringLiteral("Bob;secret") };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent);
    EXPECT_TRUE(session->theStudent->Password.isEmpty());
    EXPECT_TRUE(session->SendResults());

    ASSERT_TRUE(TestPeers::WaitFor([&] { return !server.Connections().at(0)->Blocks.isEmpty(); }));
    const QByteArray block = server.Connections().at(0)->Blocks.at(0);
    EXPECT_FALSE(block.contains("secret"));
    const auto decoded = TestPeers::DecodeResults(block, true, block.size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->StudentCount(), 1);
    EXPECT_TRUE(decoded->Student(1)->Password.isEmpty());
    EXPECT_FALSE(block.contains("\r\n220\r\n2\r\n"));
}

} // namespace
