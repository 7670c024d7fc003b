// Blocks a broken or hostile teacher's server may send instead of a quiz: a decompression bomb, a
// record without end, garbage without the records of a quiz, and the large record a real quiz can
// hold (a picture of tens of megabytes) arriving in small pieces. None of them may hold the event
// loop: the decoding goes in steps of a bounded size with the loop turning between them, the
// connecting window's Cancel must end the download at any moment, and garbage is refused rather
// than opened as an empty test. (How long the loop waits for a step is session_download_bench's
// figure.)
#include "peers/HostileBlocks.h"
#include "platform/PlantedFaults.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"
#include "streams/BackgroundInflater.h"
#include "streams/BlockLimits.h"
#include "streams/RecordCodes.h"
#include "streams/SmartWriteBuffer.h"
#include "support/LogCapture.h"
#include "support/SteppedWorkWatch.h"

namespace {

using SteppedWork::Kind;

const QString kLoadError = SessionMessages::ErrorConnected(QStringLiteral("0"));
// The most the decoder takes on in one step: a block inflated in one go (larger ones inflate in
// pieces on a thread of their own), or the bytes that arrived together, which the kernel's receive
// buffer of a few megabytes bounds.
constexpr qint64 kLargestReadingStep = QuizBlockDecoder::kMostInOneGo;

// A session whose server answers the sign-in with the given announcement and block, paced as a
// fast link would deliver them: in small pieces, one after another.
struct HostileDownload
{
    explicit HostileDownload(const QByteArray& announcementAndBlock)
    {
        server.QuizOverride = announcementAndBlock;
        server.QuizBytesPerSecond = 200'000'000;
        session = StartAnnOnQuizQ1(server, windows);
    }
    ~HostileDownload() { qunsetenv("PELLIDOR_SESSION_PORT"); }

    bool WaitForEnd()
    {
        const bool ended = TestPeers::WaitFor(
            [&] { return HasEnded(*session) || session->Status() == ConnectionSocket::kTaking; });
        TestPeers::RunPendingEvents();
        return ended;
    }

    void ExpectRefused(const QString& reason)
    {
        EXPECT_EQ(session->Status(), ConnectionSocket::kFailed);
        EXPECT_EQ(windows.Messages(), QStringList { kLoadError });
        EXPECT_TRUE(windows.TestWindows.isEmpty());
        EXPECT_FALSE(server.Transcript().contains(QStringLiteral("OKAY:")));
        EXPECT_TRUE(
            log.All().contains(QStringLiteral("the quiz from 127.0.0.1 could not be loaded: ") + reason))
            << log.All().toStdString();
    }

    LogCapture log;
    // Before the session: the counts start at nought with it.
    SteppedWorkWatch watch;
    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<TestableSession> session;
};

TEST(HostileBlock, ABombIsRefusedAsSoonAsItPassesItsAnnouncedSize)
{
    // 300 MB of zeros in about 300 KB, announced at the largest size a block may have.
    const QByteArray bomb = TestPeers::DeflateRepeated(0, 300 * 1024 * 1024);
    HostileDownload download(TestPeers::CompressedAnnouncement(bomb, BlockLimits::kMaxBlockSize));
    ASSERT_TRUE(download.WaitForEnd());
    download.ExpectRefused(
        QStringLiteral("GZip.Uncompress: the block holds more than the announced %1 bytes.")
            .arg(BlockLimits::kMaxBlockSize));
    // Inflated in pieces up to its announced size and not a piece beyond, and read in steps with
    // the loop turning between them.
    if (PlantedFaults::SeamsCompiledIn()) {
        const SteppedWork::Tally inflated = SteppedWork::TallyOf(Kind::kBlockInflating);
        EXPECT_LE(inflated.largest, BackgroundInflater::kPieceBytes);
        EXPECT_LE(inflated.total, BlockLimits::kMaxBlockSize);
        EXPECT_GE(inflated.total, BlockLimits::kMaxBlockSize - BackgroundInflater::kPieceBytes);
    }
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep,
        BlockLimits::kMaxBlockSize - 2 * BackgroundInflater::kPieceBytes, 1, "reading");
}

// Blocks that decompress and decode without a fault, but carry nothing of a quiz: the records of
// its header (its name and author, with which every quiz begins) are missing.
TEST(HostileBlock, ABlockWithoutTheQuizHeaderIsNoQuiz)
{
    const struct
    {
        const char* name;
        QByteArray announcementAndBlock;
    } cases[] = {
        { "1 MB of zeros",
            TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated(0, 1 << 20), 1 << 20) },
        { "32 MB of zeros",
            TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated(0, 32 << 20), 32 << 20) },
        { "8 MB of one letter, uncompressed", TestPeers::UncompressedAnnouncement(QByteArray(8 << 20, 'A')) },
        { "a record of 64 MB that never ends",
            TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated('A', 64 << 20), 64 << 20) },
        { "questions without the quiz's header",
            TestPeers::UncompressedAnnouncement("100\r\n2\r\nWhat?\r\n107\r\n1\r\n1\r\n") },
        { "a name without an author", TestPeers::UncompressedAnnouncement("0\r\n2\r\nA Quiz\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileDownload download(c.announcementAndBlock);
        ASSERT_TRUE(download.WaitForEnd());
        download.ExpectRefused(QStringLiteral("the block holds no quiz"));
        ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 0, "reading");
    }
}

// A word bank the test window could not list without holding the student's windows: the most it
// lists opens its test, one word more is refused, and so is one more of the extra words as soon as
// its record is read.
TEST(HostileBlock, AWordBankBeyondWhatTheWindowListsIsRefused)
{
    for (const qsizetype words :
        { Quiz::kMostWordBankWords, Quiz::kMostWordBankWords + 1, Quiz::kMostWordBankWords + 2 }) {
        SCOPED_TRACE(words);
        // The question's answer is a word of the bank too.
        const QByteArray raw = TestPeers::QuizWithWordBankRecords(static_cast<int>(words - 1));
        HostileDownload download(TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size()));
        ASSERT_TRUE(download.WaitForEnd());
        if (words <= Quiz::kMostWordBankWords) {
            EXPECT_EQ(download.session->Status(), ConnectionSocket::kTaking);
            EXPECT_EQ(download.windows.TestWindows.size(), 1);
        } else if (words == Quiz::kMostWordBankWords + 1) {
            download.ExpectRefused(QStringLiteral("the word bank holds %1 words, more than the %2")
                                       .arg(words)
                                       .arg(Quiz::kMostWordBankWords));
        } else {
            download.ExpectRefused(
                QStringLiteral("Record %1 could not be applied: the word bank holds more than the %2 words")
                    .arg(RecordCode::kWbAdditional)
                    .arg(Quiz::kMostWordBankWords));
        }
        ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, raw.size() / 2, 1, "reading");
    }
}

TEST(HostileBlock, AQuizWithoutQuestionsOpensItsTest)
{
    Quiz empty;
    empty.name = QStringLiteral("Nothing Yet");
    SmartWriteBuffer records;
    empty.writeQuizToStream(records, true, nullptr);
    const QByteArray raw = records.GetBinaryData(true);
    for (const bool compressed : { true, false }) {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        HostileDownload download(compressed
                ? TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size())
                : TestPeers::UncompressedAnnouncement(raw));
        ASSERT_TRUE(download.WaitForEnd());
        ASSERT_EQ(download.session->Status(), ConnectionSocket::kTaking);
        ASSERT_EQ(download.windows.TestWindows.size(), 1);
        EXPECT_EQ(download.windows.TestWindows.at(0).quiz->name, QStringLiteral("Nothing Yet"));
        EXPECT_EQ(download.windows.TestWindows.at(0).quiz->QuestionCount(), 0);
        EXPECT_TRUE(TestPeers::WaitFor(
            [&] { return download.server.Transcript().contains(QStringLiteral("OKAY:")); }));
        EXPECT_TRUE(download.windows.Messages().isEmpty());
    }
}

TEST(HostileBlock, ALargePictureInSmallPiecesOpensWhileTheLoopTurns)
{
    const QByteArray picture = TestPeers::PictureBytes(50 * 1024 * 1024);
    const QByteArray raw = TestPeers::QuizWithPictureRecords(picture);
    const struct
    {
        const char* name;
        QByteArray announcementAndBlock;
    } forms[] = {
        { "compressed", TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size()) },
        { "uncompressed", TestPeers::UncompressedAnnouncement(raw) },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        HostileDownload download(form.announcementAndBlock);
        ASSERT_TRUE(download.WaitForEnd());
        ASSERT_EQ(download.session->Status(), ConnectionSocket::kTaking) << download.log.All().toStdString();
        const Quiz& quiz = *download.session->theQuiz;
        ASSERT_EQ(quiz.Resources.size(), 1);
        EXPECT_TRUE(quiz.Resources.at(0)->mySoundMovieDAT == picture);
        EXPECT_EQ(quiz.QuestionCount(), 1);
        EXPECT_GE(download.windows.CallsOf(QStringLiteral("DownloadProgress")).size(), 10)
            << "it came in pieces";
        ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, raw.size(), 1, "reading");
    }
}

// The connecting window's Cancel in the middle of a record that never ends: while half of the
// block has arrived and is on its way through the decoder, and once all of it has arrived and its
// last records are being read.
TEST(HostileBlock, CancelEndsARecordWithoutEndMidWay)
{
    const QByteArray endless = TestPeers::DeflateRepeated('A', 200 << 20);
    const QByteArray all = TestPeers::CompressedAnnouncement(endless, 200 << 20);
    const qsizetype lineEnd = all.indexOf("\r\n") + 2;
    const struct
    {
        const char* when;
        qsizetype sent;
    } cases[] = {
        { "half of it on its way", lineEnd + endless.size() / 2 },
        { "all of it in, its records being read", all.size() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        HostileDownload download(all);
        download.server.OnLine
            = [&](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
                  if (code != QLatin1String("STNE"))
                      return false;
                  connection.SendRaw(all.left(c.sent));
                  return true;
              };
        TestableSession& session = *download.session;
        if (c.sent < all.size()) {
            ASSERT_TRUE(
                TestPeers::WaitFor([&] { return session.BlockBytesArrived() >= endless.size() / 2; }));
            // A few turns of the loop with the half block on its way through the decoder.
            for (int turn = 0; turn < 5; ++turn)
                ASSERT_TRUE(LoopAnswers());
        } else {
            ASSERT_TRUE(TestPeers::WaitFor(
                [&] { return !download.windows.CallsOf(QStringLiteral("Opening")).isEmpty(); }));
        }
        ASSERT_EQ(session.Status(), ConnectionSocket::kDownloading);

        // Closing stops the inflating where it is, whatever is left of the block: two pieces may
        // wait for the reader and one be under way, and nothing more is inflated.
        const qint64 inflatedBefore = SteppedWork::TallyOf(Kind::kBlockInflating).steps;
        session.Close();
        EXPECT_LE(SteppedWork::TallyOf(Kind::kBlockInflating).steps - inflatedBefore, 3);
        EXPECT_EQ(session.state(), QAbstractSocket::UnconnectedState) << "dropped at once";
        // The rest of the block changes nothing.
        for (TestPeers::TeacherConnection* connection : download.server.Connections())
            connection->SendRaw(all.mid(c.sent));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(session.Status(), ConnectionSocket::kDownloading) << "the status stays as it was";
        EXPECT_TRUE(download.windows.Messages().isEmpty());
        EXPECT_TRUE(download.windows.TestWindows.isEmpty());
        EXPECT_TRUE(LoopAnswers());
        ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 1, "reading");
    }
}

} // namespace
