// Quiz and results files: the four markers, opening either kind of file, appending files and
// results streams, and the errors a user is shown.
#include "RecordTestHelpers.h"
#include "platform/FolderItem.h"
#include "platform/MacFileServices.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "streams/SmartBS.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/FileTestHelpers.h"
#include "support/Outcome.h"
#include "support/QtPrinters.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedReporter.h"
#include "util/ProgressSink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace records;
using namespace FileTestHelpers;

namespace {

// Eighteen characters. writePString puts one length byte in front, so the marker takes the first
// 19 bytes of a file, and the cut-off test below counts its offsets from there.
const QByteArray kQuizMarker = "Brelvox2FileFormat";
const QByteArray kResultsMarker = "Brelvox2ResultsFile";

// The quiz part of a file: name, author, a time limit and two questions.
QList<BSpacket> QuizRecords(const QByteArray& name = "Algebra")
{
    // Order carries meaning here: code 100 appears twice and reads back as two questions, so each
    // one opens a question and the records after it belong to that question until the next. Moving
    // Byte(159, 2) below the second code 100 would take the correct answer away from question 1.
    return {
        Str(0, name),
        Str(1, "Ms Lee"),
        Byte(2, 30),
        Str(100, "What is 2+2?"),
        Byte(107, 1),
        Str(108, "3"),
        Str(109, "4"),
        Byte(159, 2),
        Str(100, "Capital of France?"),
        Byte(107, 2),
        Str(160, "Paris"),
    };
}

// The results part: results settings and two students, the second one cancelled.
QList<BSpacket> ResultsRecords(const QByteArray& first = "Ann", const QByteArray& second = "Bob")
{
    // These follow QuizRecords in a file. Code 200 opens a student, and the records after it fill
    // that student in. The answer records hold no question number: they come in question order, so
    // Ann's 201 is read as her choice 2 for question 1 and her 202 as the text "paris" for
    // question 2.
    return {
        Byte(50, 1),
        Byte(51, 0),
        Byte(52, 0),
        Flag(78, false),
        Flag(33, true),
        Str(200, first),
        Byte(227, 0),
        Byte(201, 2),
        Str(202, "paris"),
        Str(200, second),
        Byte(227, -1),
        Byte(201, 1),
        Str(202, "Lyon"),
    };
}

// Writes a marker and records in the binary form, enciphering the records when asked (the
// marker itself is never enciphered).
void WriteRecordsFile(
    const QString& path, const QByteArray& marker, const QList<BSpacket>& packets, bool encipher = false)
{
    // Truncation lets a test write the same path again and again. The ASSERT below returns from
    // this helper only; the calling test carries on, already marked as failed.
    auto file = std::make_shared<QFile>(path);
    ASSERT_TRUE(file->open(QIODevice::WriteOnly | QIODevice::Truncate));
    SmartBS stream;
    stream.setBS(file);
    stream.writePString(marker);
    // Set after the marker and before the first packet. A reader has to recognise the marker
    // before it can know that the rest is enciphered, so swapping these two steps would make the
    // file unreadable.
    stream.isEncrypted(encipher);
    for (const BSpacket& p : packets)
        stream.writePacket(p);
    // Closed here because the callers open the same path for reading as soon as this returns.
    stream.close();
}

// Each test gets a fresh instance and so a fresh folder, which is why the tests can reuse short
// file names without meeting each other's files. The file services keep state outside the fixture,
// so that state is reset on both sides of every test.
class QuizFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test writes to a
        // folder that was never made. TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
    }
    // Repeated after the test so that whatever it left in the shared file services does not reach
    // the next test in the same process.
    void TearDown() override { MacFileServices::ResetForTesting(); }

    // Only joins the folder and the name; nothing is created, so a path to a missing file can be
    // made the same way.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Deletes the folder and its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir dir;
};

// What a quiz holds after reading QuizRecords (and ResultsRecords when withStudents).
void ExpectReadDocument(Quiz& quiz, bool withStudents)
{
    // The values here repeat the literals of QuizRecords and ResultsRecords with their default
    // names, so a change to those lists has to be made here as well.
    EXPECT_EQ(quiz.name, "Algebra");
    EXPECT_EQ(quiz.author, "Ms Lee");
    EXPECT_EQ(quiz.timeLimit, 30);
    // Fatal, unlike the checks above it: with fewer questions, the lines below would follow a null
    // pointer.
    ASSERT_EQ(quiz.QuestionCount(), 2);
    EXPECT_EQ(quiz.Question(1)->question, "What is 2+2?");
    EXPECT_EQ(quiz.Question(1)->MCCorrectAnswer, 2);
    EXPECT_EQ(quiz.Question(2)->TACorrectAnswer, "Paris");
    // A file without the results part must leave the quiz with no students and with QuizType at 0.
    // Returning here keeps the student checks from reaching for students that do not exist.
    if (!withStudents) {
        EXPECT_EQ(quiz.StudentCount(), 0);
        EXPECT_EQ(quiz.QuizType, 0);
        return;
    }
    // Comes from the settings at the head of ResultsRecords, which are read before the first
    // student.
    EXPECT_EQ(quiz.QuizType, 1);
    EXPECT_TRUE(quiz.HasViewedCheatingWindow);
    ASSERT_EQ(quiz.StudentCount(), 2);
    EXPECT_EQ(quiz.Student(1)->Name, "Ann");
    EXPECT_EQ(quiz.Student(1)->MCAnswerGiven(1), 2);
    EXPECT_EQ(quiz.Student(1)->TAAnswerGiven(2), "paris");
    EXPECT_EQ(quiz.Student(2)->Name, "Bob");
    // A cancelled student is kept as a student like the others: Bob counts towards the two above,
    // and only his status of -1 sets him apart.
    EXPECT_EQ(quiz.Student(2)->CurrentStatus, -1);
    EXPECT_EQ(quiz.Student(2)->TAAnswerGiven(2), "Lyon");
}

} // namespace

// The kind of file and the operation are crossed on purpose: OpenQuiz has to accept a results file
// and bring in its students, and OpenResults has to accept a plain quiz file. What is read depends
// on the file alone.
TEST_F(QuizFilesTest, EveryMarkerOpensWithEitherOperation)
{
    const struct
    {
        // The last two cases change only the letter case, so the marker is compared without regard
        // to it.
        const char* marker;
        bool results;
        // Has to agree with the marker, since the marker tells the reader whether to decipher the
        // records that follow.
        bool enciphered;
    } cases[] = {
        { "Brelvox2FileFormat", false, false },
        { "Brelvox2EncryptedFileFormat", false, true },
        { "Brelvox2ResultsFile", true, false },
        { "Brelvox2EncryptedResultsFile", true, true },
        { "BRELVOX2RESULTSFILE", true, false },
        { "brelvox2encryptedfileformat", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        // A fresh list for each case; the results records are added to this copy and must not
        // carry over into the next case.
        QList<BSpacket> packets = QuizRecords();
        if (c.results)
            packets += ResultsRecords();
        const QString path = Path(QStringLiteral("file"));
        WriteRecordsFile(path, c.marker, packets, c.enciphered);
        // The enciphered form really is enciphered on disk.
        EXPECT_EQ(ReadFile(path).contains("Capital of France?"), !c.enciphered);

        for (const bool asResults : { false, true }) {
            SCOPED_TRACE(asResults ? "OpenResults" : "OpenQuiz");
            // A new quiz for each operation, because reading adds to what is there: a second read
            // into the same object would not start from zero questions.
            Quiz quiz;
            RecordingProgress progress;
            if (asResults) {
                quiz.QuizResultsFile = path;
                // Outcome gives "ok" when the call returns normally, and otherwise the exception's
                // type and message as one string, so success and failure can be compared in the
                // same way.
                EXPECT_EQ(Outcome([&] { quiz.OpenResults(&progress); }), "ok");
            } else {
                quiz.QuizFile = path;
                EXPECT_EQ(Outcome([&] { quiz.OpenQuiz(&progress); }), "ok");
            }
            // The scale is fixed at thousandths, so it is 1000 even for a file as small as this
            // one.
            EXPECT_EQ(progress.maximum, 1000);
            ExpectReadDocument(quiz, c.results);
        }
    }
}

// The two operations fail for the same reasons but word them differently, and callers can see the
// difference, so each case holds both texts. The cases also fix which failures show a message box
// and which leave the open document as it was.
TEST_F(QuizFilesTest, FilesThatCannotBeReadGiveTheirErrors)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // The right shape with another digit in it: a marker that is nearly right is still refused.
    WriteRecordsFile(Path("wrong marker"), "Brelvox1FileFormat", QuizRecords());
    // The known marker with one letter more. It is refused, so the marker has to match over its
    // whole length and not merely begin correctly.
    WriteRecordsFile(Path("longer marker"), "Brelvox2FileFormatX", QuizRecords());
    WriteFile(Path("empty"), QByteArray());
    // A band's message with no band before it: the decoder refuses the third record.
    WriteRecordsFile(
        Path("refused record"), kResultsMarker, { Str(0, "Refused"), Byte(2, 12), Third(57, "Well done") });
    // A file that cannot be opened gives a nil error; one that opens but cannot be understood
    // gives an unsupported format error. The refused record belongs to the second kind, although
    // its marker is good and two of its records have been applied by then.
    const struct
    {
        const char* what;
        QString path;
        const char* quizError;
        const char* resultsError;
        // True for the folder only. It ends in the same nil error as a missing file, but the user
        // is also shown one message.
        bool messageBox;
        bool unchanged; // the document is as it was
    } cases[] = {
        { "missing file", Path("missing.qiz"), "NilObjectException Quiz.OpenQuiz: f is nil.",
            "NilObjectException Quiz.OpenResults: b is nil.", false, true },
        { "no file named", QString(), "NilObjectException Quiz.OpenQuiz: f is nil.",
            "NilObjectException Quiz.OpenResults: b is nil.", false, true },
        { "a folder", Path("folder"), "NilObjectException Quiz.OpenQuiz: f is nil.",
            "NilObjectException Quiz.OpenResults: b is nil.", true, true },
        { "wrong marker", Path("wrong marker"),
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            "UnsupportedFormatException Quiz.OpenResults: Failed in readFromStream.", false, true },
        { "longer marker", Path("longer marker"),
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            "UnsupportedFormatException Quiz.OpenResults: Failed in readFromStream.", false, true },
        { "empty file", Path("empty"), "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            "UnsupportedFormatException Quiz.OpenResults: Failed in readFromStream.", false, true },
        { "refused record", Path("refused record"),
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            "UnsupportedFormatException Quiz.OpenResults: Failed in readFromStream.", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool asResults : { false, true }) {
            // Made anew for each open, so its list holds the calls of that open alone. It is not
            // handed to the quiz, yet messages reach it, so it must exist before the open is
            // tried.
            ScriptedReporter reporter;
            Quiz quiz;
            // Values that no file here contains. Finding them afterwards shows that nothing was
            // written, and finding "Refused" and 12 shows that two records were.
            quiz.name = QStringLiteral("Mine");
            quiz.timeLimit = 5;
            if (asResults) {
                quiz.QuizResultsFile = c.path;
                // Progress is optional: null is passed here and for OpenQuiz below.
                EXPECT_EQ(Outcome([&] { quiz.OpenResults(nullptr); }), c.resultsError);
            } else {
                quiz.QuizFile = c.path;
                EXPECT_EQ(Outcome([&] { quiz.OpenQuiz(nullptr); }), c.quizError);
            }
            EXPECT_EQ(reporter.calls.size(), c.messageBox ? 1 : 0);
            if (c.unchanged) {
                EXPECT_EQ(quiz.name, "Mine");
                EXPECT_EQ(quiz.timeLimit, 5);
            } else {
                // Nothing is rolled back: the records before the refused one stay.
                EXPECT_EQ(quiz.name, "Refused");
                EXPECT_EQ(quiz.timeLimit, 12);
            }
        }
    }
}

// Opening does not clear the quiz first. Fields change only when a record for them is read, so
// with no records the name set beforehand is still there and the read counts as a success.
TEST_F(QuizFilesTest, AMarkerWithNothingAfterItIsAnEmptyDocument)
{
    WriteRecordsFile(Path("bare.qiz"), kQuizMarker, {});
    Quiz quiz;
    quiz.name = QStringLiteral("Kept");
    quiz.QuizFile = Path("bare.qiz");
    EXPECT_EQ(Outcome([&] { quiz.OpenQuiz(nullptr); }), "ok");
    EXPECT_EQ(quiz.name, "Kept");
    EXPECT_EQ(quiz.QuestionCount(), 0);
}

TEST_F(QuizFilesTest, DamageTheStreamFindsPassesToTheCaller)
{
    // A long string whose length runs far past the end of the file.
    QByteArray bytes = QByteArray("\x12") + kQuizMarker;
    // Laid out as a four-string record: four bytes of code, one of type, two empty short strings
    // of one byte each, then an eight-byte length with no text behind it.
    bytes += QByteArray::fromHex("00000015"
                                 "03"
                                 "00"
                                 "00"
                                 "41e0000000000000");
    WriteFile(Path("damaged.qiz"), bytes);
    Quiz quiz;
    quiz.QuizFile = Path("damaged.qiz");
    // The exception comes from the string reader and passes through OpenQuiz unchanged, not turned
    // into its "Unsupported format" error. Only the beginning is compared; the rest of the message
    // gives details of the damage.
    EXPECT_TRUE(Outcome([&] {
        quiz.OpenQuiz(nullptr);
    }).startsWith("UnsupportedFormatException General.ReadSuperPString: "));
}

TEST_F(QuizFilesTest, AFileCutOffInsideARecordIsNotRead)
{
    // The marker (19 bytes), the name (13 bytes: code, type, length, "Algebra") and the
    // instructions in a four-string record (code, type, two empty short strings, then twenty long
    // strings: the first holds the 15 bytes of text, the rest are empty 8-byte lengths).
    WriteRecordsFile(Path("whole.qiz"), kQuizMarker, { Str(0, "Algebra"), Third(21, "Read carefully.") });
    const QByteArray whole = ReadFile(Path("whole.qiz"));
    // Adds up to 214 bytes. The cut positions below are offsets into exactly this layout, so a
    // change in how records are written must stop the test here and not make it cut in other
    // places than the names say.
    ASSERT_EQ(whole.size(), 19 + 13 + 7 + 8 + 15 + 19 * 8);
    // The reason given for each cut that falls inside a record, except the one inside a long
    // string's bytes, where the string reader throws its own exception.
    const QString cutOff = QStringLiteral("The file ends in the middle of a record.");
    const struct
    {
        const char* where;
        // Bytes kept. The name record covers bytes 19 to 31 and the second record starts at 32. So
        // 21 keeps two bytes of the first code, 23 keeps the code without its type, 28 keeps three
        // of the seven letters, and 42 keeps three of the eight length bytes that start at 39.
        qsizetype length;
        const char* outcome;
        // Read from ReadErrorMessage, separately from the exception. It is empty after a good
        // read, and also when the stream's own exception went past the quiz.
        QString reason;
        // "Mine" while the cut falls before the end of the name record, "Algebra" once that record
        // is complete: whole records ahead of the cut are applied and stay applied.
        const char* name; // what the records before the cut one left
    } cases[] = {
        { "inside the marker", 10, "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            QStringLiteral("The file is neither a quiz file nor a results file."), "Mine" },
        { "inside a record's code", 21, "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            cutOff, "Mine" },
        { "before a record's type", 23, "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            cutOff, "Mine" },
        { "before a short string's length", 24,
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.", cutOff, "Mine" },
        { "inside a short string", 28, "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.",
            cutOff, "Mine" },
        { "inside a long string's length", 42,
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.", cutOff, "Algebra" },
        { "inside a long string's bytes", 52,
            "UnsupportedFormatException General.ReadSuperPString: a long string of 15 bytes runs past the "
            "end of the stream.",
            QString(), "Algebra" },
        { "inside the last empty long string", whole.size() - 3,
            "UnsupportedFormatException Quiz.OpenQuiz: Unsupported format.", cutOff, "Algebra" },
        { "whole", whole.size(), "ok", QString(), "Algebra" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // For the last case the length is the full size, so the copy is complete and shows that
        // the same steps do succeed on an undamaged file.
        WriteFile(Path("cut.qiz"), whole.left(c.length));
        Quiz quiz;
        quiz.name = QStringLiteral("Mine");
        quiz.QuizFile = Path("cut.qiz");
        EXPECT_EQ(Outcome([&] { quiz.OpenQuiz(nullptr); }), c.outcome);
        EXPECT_EQ(quiz.ReadErrorMessage(), c.reason);
        EXPECT_EQ(quiz.name, c.name);
        // The cut record is never applied, whatever it would have said.
        EXPECT_EQ(quiz.moreInfo, c.length == whole.size() ? "Read carefully." : "");
    }
}

// Reports have to be frequent enough to show movement and far enough apart not to slow the read,
// so both bounds are checked.
TEST_F(QuizFilesTest, ProgressMovesInThousandthsOfTheFile)
{
    QList<BSpacket> packets = QuizRecords();
    // Each of these records takes 10 bytes, so they make up about 30,000 bytes and one thousandth
    // of the file is about three records.
    for (int i = 0; i < 3000; ++i)
        packets.append(Str(15, "word"));
    WriteRecordsFile(Path("long.qiz"), kQuizMarker, packets);
    Quiz quiz;
    quiz.QuizFile = Path("long.qiz");
    RecordingProgress progress;
    quiz.OpenQuiz(&progress);

    EXPECT_EQ(progress.maximum, 1000);
    // All 3000 equal words are kept: reading does not drop repeats from this list.
    EXPECT_EQ(quiz.wbAdditional.size(), 3000);
    ASSERT_GT(progress.values.size(), 100);
    // Starting from 0 means that the first report must itself be above 5.
    int previous = 0;
    for (const int v : progress.values) {
        // Each report is at least 6 thousandths past the one before, which allows at most 166
        // reports on the way to 1000. The check above asks for more than 100.
        EXPECT_GT(v - previous, 5);
        previous = v;
    }
    // The last report need not be 1000. After one at 995, the end of the file is only 5 further
    // on, too small a step to be reported.
    EXPECT_GT(previous, 990);
    EXPECT_LE(previous, 1000);
}

// Questions are added without comparing the two quizzes: the names differ, no dialog is given to
// ask with, and the append still succeeds.
TEST_F(QuizFilesTest, AppendingAQuizFileAddsItsQuestionsAfterTheLast)
{
    WriteRecordsFile(Path("more.qiz"), kQuizMarker, QuizRecords("Another quiz"));
    Quiz quiz;
    quiz.name = QStringLiteral("Mine");
    for (int i = 1; i <= 5; ++i)
        quiz.AddQuestion()->question = QStringLiteral("Own %1").arg(i);
    // Set so that the test can see it cleared: added questions make an earlier calculation out of
    // date.
    quiz.DidCalculateCheating = true;
    RecordingProgress progress;

    EXPECT_TRUE(quiz.AppendFile(FolderItem(Path("more.qiz")), &progress, nullptr));
    EXPECT_EQ(progress.maximum, 1000);
    EXPECT_FALSE(quiz.DidCalculateCheating);
    // The open quiz keeps its own settings.
    EXPECT_EQ(quiz.name, "Mine");
    // The file's limit of 30 is read past and not taken over; 0 is what a new quiz has.
    EXPECT_EQ(quiz.timeLimit, 0);
    ASSERT_EQ(quiz.QuestionCount(), 7);
    EXPECT_EQ(quiz.Question(5)->question, "Own 5");
    EXPECT_EQ(quiz.Question(6)->question, "What is 2+2?");
    // The file's first question gets its place in the open quiz, 5 + 1 = 6, and not the number it
    // had in the file.
    EXPECT_EQ(quiz.Question(6)->index, 6);
    EXPECT_EQ(quiz.Question(7)->TACorrectAnswer, "Paris");
}

// Here only students are added. Their answers are stored by question number and make sense only
// against the same questions, so the quiz in the file is compared first, and a difference needs
// someone's consent.
TEST_F(QuizFilesTest, AppendingAResultsFileAddsItsStudentsAfterComparingTheQuiz)
{
    WriteRecordsFile(Path("same.rlt"), kResultsMarker, QuizRecords() + ResultsRecords("Cy", "Dee"));
    WriteRecordsFile(
        Path("other.rlt"), kResultsMarker, QuizRecords("Geometry") + ResultsRecords("Eve", "Fay"));
    const struct
    {
        const char* what;
        const char* file;
        // Also 0 for a dialog that refuses and 1 for one that accepts. Without a dialog, a
        // different quiz counts as refused.
        int dialogAnswer; // -1 no dialog
        bool expected;
        int dialogAsked;
    } cases[] = {
        { "the same quiz", "same.rlt", -1, true, 0 },
        { "another quiz, no dialog", "other.rlt", -1, false, 0 },
        { "another quiz, refused", "other.rlt", 0, false, 1 },
        { "another quiz, accepted", "other.rlt", 1, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        {
            SmartReadBuffer own;
            own.SetBinaryData(LineForm(QuizRecords() + ResultsRecords("Ann", "Bob")));
            ASSERT_TRUE(quiz.ReadFromBuffer(own, 1, 1, nullptr));
        }
        // A third student beyond the two that were read, so the appended ones have to start at
        // position 4.
        quiz.AddStudent()->Name = QStringLiteral("Zed");
        quiz.DidCalculateCheating = true;
        // Built in each case, even when it is not passed on; its count of questions asked then has
        // to stay at 0.
        AnsweringDialog dialog(c.dialogAnswer == 1);

        EXPECT_EQ(quiz.AppendFile(FolderItem(Path(QString::fromUtf8(c.file))), nullptr,
                      c.dialogAnswer < 0 ? nullptr : &dialog),
            c.expected);
        EXPECT_EQ(dialog.asked, c.dialogAsked);
        // Cleared whatever the read brought.
        EXPECT_FALSE(quiz.DidCalculateCheating);
        EXPECT_EQ(quiz.name, "Algebra");
        EXPECT_EQ(quiz.QuestionCount(), 2);
        // The refusal comes before any student is added, so the three that were there are all that
        // remain.
        if (!c.expected) {
            EXPECT_EQ(quiz.StudentCount(), 3);
            continue;
        }
        // Three of its own and two from the file, the cancelled one included.
        ASSERT_EQ(quiz.StudentCount(), 5);
        EXPECT_EQ(quiz.Student(3)->Name, "Zed");
        const auto fourth = quiz.Student(4);
        EXPECT_EQ(fourth->index, 4);
        // One side is a QByteArray, so the contents are compared and not the two pointers.
        EXPECT_EQ(fourth->Name, QString::fromUtf8(c.file == QByteArray("same.rlt") ? "Cy" : "Eve"));
        EXPECT_EQ(fourth->MCAnswerGiven(1), 2);
        EXPECT_EQ(fourth->TAAnswerGiven(2), "paris");
        EXPECT_EQ(quiz.Student(5)->CurrentStatus, -1);
        // The compared question texts stay the open quiz's.
        EXPECT_EQ(quiz.Question(1)->question, "What is 2+2?");
    }
}

// The nil error comes from readFromStream and not from AppendFile, which passes the null stream
// on.
TEST_F(QuizFilesTest, AppendingAFileThatDoesNotOpenFailsWithTheNilError)
{
    ScriptedReporter reporter;
    Quiz quiz;
    quiz.DidCalculateCheating = true;
    EXPECT_EQ(Outcome([&] { quiz.AppendFile(FolderItem(Path("missing.rlt")), nullptr, nullptr); }),
        "NilObjectException Quiz.readFromStream: stream is nil.");
    // Cleared although the append threw, so the clearing does not wait for a successful read.
    EXPECT_FALSE(quiz.DidCalculateCheating);
    EXPECT_TRUE(reporter.calls.isEmpty());
    EXPECT_EQ(Outcome([&] { quiz.readFromStream(nullptr, false, nullptr, nullptr); }),
        "NilObjectException Quiz.readFromStream: stream is nil.");
}

// The same records go through both stream forms and must give the same outcome, since the quiz
// sees only the SmartStream interface.
TEST_F(QuizFilesTest, ResultsStreamsAreAppendedWithoutADialog)
{
    // A results stream in either form: the binary form in memory, or the line form.
    const auto binary = [](const QList<BSpacket>& packets) -> std::shared_ptr<SmartStream> {
        auto buffer = std::make_shared<QBuffer>();
        // Open both ways, because the stream is written here and then read by the quiz.
        buffer->open(QIODevice::ReadWrite);
        auto stream = std::make_shared<SmartBS>();
        stream->setBS(buffer);
        stream->writePString(kResultsMarker);
        for (const BSpacket& p : packets)
            stream->writePacket(p);
        // Back to the start; otherwise the reader would begin after the last record and find no
        // marker.
        stream->setPosition(0);
        return stream;
    };
    const auto lineForm = [](const QList<BSpacket>& packets) -> std::shared_ptr<SmartStream> {
        SmartWriteBuffer out;
        out.writePString(kResultsMarker);
        for (const BSpacket& p : packets)
            out.writePacket(p);
        auto stream = std::make_shared<SmartReadBuffer>();
        stream->SetBinaryData(out.GetBinaryData(true));
        return stream;
    };
    using Maker = std::function<std::shared_ptr<SmartStream>(const QList<BSpacket>&)>;
    for (const auto& [form, make] :
        { std::pair<const char*, Maker> { "binary", binary }, { "line form", lineForm } }) {
        // The results are the same for all three values, so this argument has no say in what is
        // appended.
        for (const int32_t unused : { 0, 7, -1 }) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromUtf8(form)).arg(unused).toStdString());
            Quiz quiz;
            SmartReadBuffer own;
            own.SetBinaryData(LineForm(QuizRecords()));
            ASSERT_TRUE(quiz.ReadFromBuffer(own, 1, 1, nullptr));
            quiz.DidCalculateCheating = true;

            // The temporary shared pointer lives until the end of the whole expression, so the raw
            // pointer taken from it stays valid throughout the call.
            EXPECT_TRUE(quiz.AppendComputerLabResults(make(QuizRecords() + ResultsRecords()).get(), unused));
            ASSERT_EQ(quiz.StudentCount(), 2);
            EXPECT_EQ(quiz.Student(1)->TAAnswerGiven(2), "paris");
            // A stream of another quiz is refused: there is no one to ask.
            EXPECT_FALSE(quiz.AppendComputerLabResults(
                make(QuizRecords("Geometry") + ResultsRecords()).get(), unused));
            // Still the two from the first append: the refused stream added no one.
            EXPECT_EQ(quiz.StudentCount(), 2);
            // Unlike AppendFile, this path leaves the flag as it was, after an accepted stream and
            // a refused one alike.
            EXPECT_TRUE(quiz.DidCalculateCheating);
        }
    }
}

TEST_F(QuizFilesTest, TheOldFormatTextsHaveTheirEnglishDefaults)
{
    EXPECT_EQ(Quiz::kQuiz_OldFileFormat(), "Unsupported File Format Version");
    EXPECT_EQ(Quiz::kQuiz_OldFileFormatExplain(),
        "This quiz file is from an unsupported, older version of Brelvox. It cannot be opened. If you need "
        "it "
        "to be converted, contact Wendrake support for a conversion tool.");
}

TEST_F(QuizFilesTest, AReadToTheEndLetsGoOfTheRosterBeingFilled)
{
    // Code 36 opens a list and code 37 puts a name in it, so the reader has to remember the
    // current list and student from one record to the next.
    const QList<BSpacket> roster = { Str(0, "Algebra"), Third(36, "Period 1"), Third(37, "Ann") };
    WriteRecordsFile(Path("whole.rlt"), kResultsMarker, roster);
    WriteRecordsFile(
        Path("cut short.rlt"), kResultsMarker, roster + QList<BSpacket> { Third(57, "no band") });
    for (const bool whole : { true, false }) {
        SCOPED_TRACE(whole ? "read to the end" : "refused record");
        Quiz quiz;
        quiz.QuizResultsFile = Path(whole ? "whole.rlt" : "cut short.rlt");
        EXPECT_EQ(Outcome([&] { quiz.OpenResults(nullptr); }),
            whole ? "ok" : "UnsupportedFormatException Quiz.OpenResults: Failed in readFromStream.");
        // The list is there in both cases; the refused record takes back nothing that was read
        // before it.
        ASSERT_EQ(quiz.ListOfNames.size(), 1);
        // Null is expected exactly when the whole file was read. After a refused record the read
        // stops early and both pointers still refer to the entries being filled.
        EXPECT_EQ(QuizDecoderTestAccess::currList(quiz) == nullptr, whole);
        EXPECT_EQ(QuizDecoderTestAccess::currStud(quiz) == nullptr, whole);
    }
}
