/*
 * Checks which records a quiz writes, in what order and with what values. Most tests fill a Quiz,
 * let it write into a RecordingStream, and compare either the bare codes or the described lines,
 * where a four-string record is shown in brackets and a single value as s, y or b. The quiz and
 * its results are separate writes with separate record sets. The remaining tests cover the
 * reported progress, the serialised bytes the quiz keeps after the first request, and the total
 * size of its attachments.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/GZip.h"
#include "streams/SmartBS.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "support/CommaLocale.h"
#include "support/RecordingProgress.h"
#include "support/RecordingStream.h"
#include "util/ProgramVersion.h"
#include "util/ProgressSink.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The content is left to the caller because each type keeps it in a field of its own; only type
// and names are set here. The ".src" ending makes the two names differ, so a writer that swapped
// them would show up in the lines.
std::shared_ptr<resource> sourceAttachment(int32_t type, const QString& name)
{
    auto r = std::make_shared<resource>();
    r->type = type;
    r->name = name;
    r->originalName = name + QStringLiteral(".src");
    return r;
}

QList<int32_t> codes(Quiz& quiz, bool withResources)
{
    RecordingStream stream;
    quiz.writeQuizToStream(stream, withResources, nullptr);
    return stream.Codes();
}

QList<int32_t> resultCodes(Quiz& quiz)
{
    RecordingStream stream;
    quiz.writeResultsToStream(stream, nullptr);
    return stream.Codes();
}

// The codes follow the order of writing, not their numeric order: 20 comes after 1, and 21 and 58
// come between 4 and 5. The list is split after 14 because the word bank's extra words, one record
// 15 each, go between the two parts. These quizzes have no such words, so the parts are simply
// joined.
const QList<int32_t> kQuizLevel = { 0, 1, 20, 2, 3, 4, 21, 58, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
const QList<int32_t> kQuizLevelTail = { 22, 23, 24, 25, 43 };

} // namespace

TEST(QuizWriter, QuizLevelRecordsInTheirOrderWithTheirValues)
{
    // Stays in scope to the end of the test, so the quiz is written under it. The fractional 0.25
    // must still come out as the plain digits 250.
    const CommaLocale comma;
    Quiz quiz;
    quiz.name = QStringLiteral("Capitals");
    quiz.author = QStringLiteral("Ms. Lee");
    quiz.password = QStringLiteral("open");
    quiz.timeLimit = 127;
    quiz.period = 2;
    quiz.moreInfo = QStringLiteral("Read\r\ncarefully");
    quiz.PointDisplayOption = 1;
    quiz.giveRandomOrder = false;
    quiz.requireToFinish = true;
    quiz.useWordBank = true;
    // The same word twice on purpose: duplicates are kept, and each gets its own record 15.
    quiz.wbAdditional = { QStringLiteral("Oslo"), QStringLiteral("Oslo") };
    quiz.doDeductWrong = true;
    // Written in thousandths as text, so 0.25 becomes "23 s:250".
    quiz.deductWrongAmount = 0.25;
    quiz.deductWrongType = 1;
    quiz.hideDesktop = false;
    // The four window values share record 64, joined by commas in its third string in the order x,
    // y, width, height: 10,20,640,480.
    quiz.WindowPositionX = 10;
    quiz.WindowPositionY = 20;
    quiz.WindowPositionWidth = 640;
    quiz.WindowPositionHeight = 480;
    quiz.EvaluateByScore = true;
    quiz.EvaluateOption = 1;

    RecordingStream stream;
    quiz.writeQuizToStream(stream, true, nullptr);
    // Taken from the program instead of spelled out, so the expected record 43 follows a change of
    // version.
    const QString version = ProgramVersion::FileVersionText();
    EXPECT_EQ(stream.Lines(),
        QStringList({
            QStringLiteral("0 s:Capitals"),
            QStringLiteral("1 s:Ms. Lee"),
            QStringLiteral("20 s:open"),
            QStringLiteral("2 y:127"),
            QStringLiteral("3 y:2"),
            QStringLiteral("4 s:Read\r\ncarefully"),
            // One record object serves codes 0 to 43: its first string
            // still holds the instructions of record 4.
            QStringLiteral("21 [Read\r\ncarefully||Read\r\ncarefully|]"),
            QStringLiteral("58 y:1"),
            QStringLiteral("5 b:0"),
            QStringLiteral("6 b:1"),
            QStringLiteral("7 b:1"),
            QStringLiteral("8 b:0"),
            QStringLiteral("9 b:1"),
            QStringLiteral("10 b:1"),
            QStringLiteral("11 b:1"),
            QStringLiteral("12 b:0"),
            QStringLiteral("13 b:0"),
            QStringLiteral("14 b:1"),
            QStringLiteral("15 s:Oslo"),
            QStringLiteral("15 s:Oslo"),
            QStringLiteral("22 b:1"),
            QStringLiteral("23 s:250"),
            QStringLiteral("24 y:1"),
            QStringLiteral("25 b:0"),
            QStringLiteral("43 s:") + version,
            QStringLiteral("64 [||10,20,640,480|]"),
            QStringLiteral("54 b:1"),
            QStringLiteral("55 y:1"),
        }));
}

// Gives the quiz one attachment of each kind, three bands and two questions, then checks the full
// sequence of codes first and the contents by position afterwards. The attachments come out as 60
// for the picture, 61 for the link, 62 for the sound and 63 for all three texts.
TEST(QuizWriter, AttachmentsBandsAndQuestionsFollowInOrder)
{
    Quiz quiz;
    auto picture = sourceAttachment(resource::kPicture, QStringLiteral("map"));
    picture->mySoundMovieDAT = QByteArray::fromHex("ffd8ff00");
    auto link = sourceAttachment(resource::kWebLink, QStringLiteral("site"));
    link->myWebLink = QStringLiteral("https://example.test");
    auto sound = sourceAttachment(resource::kSoundMovie, QStringLiteral("anthem"));
    // The length is passed explicitly because the data starts with a zero byte; without it the
    // array would end up empty. The CR LF inside must also reach the packet unchanged.
    sound->mySoundMovieDAT = QByteArray("\x00\x01\r\n", 4);
    auto text = sourceAttachment(resource::kTextFile, QStringLiteral("notes"));
    text->myTextFile = QStringLiteral("plain notes");
    auto styledWithForm = sourceAttachment(resource::kStyledText, QStringLiteral("styled"));
    // With a styled form, record 63 carries the form's plain text in its third string and its XML
    // in the fourth. The attachment after this one has no form, so its myTextFile is written and
    // the fourth string stays empty.
    styledWithForm->myTextFileStyled
        = std::make_shared<FormattedText>(QStringLiteral("styled notes"), FormattedText::kPlainText);
    auto styledWithout = sourceAttachment(resource::kStyledText, QStringLiteral("bare"));
    styledWithout->myTextFile = QStringLiteral("bare notes");
    quiz.Resources = { picture, link, sound, text, styledWithForm, styledWithout };
    // Deliberately not sorted by score: the bands are written in list order, each as a pair of
    // records 56 and 57. The score goes out in thousandths, so 50 becomes 50000.
    quiz.EvaluationEntries = { std::make_shared<EvaluationEntry>(50, QStringLiteral("Half")),
        std::make_shared<EvaluationEntry>(90, QStringLiteral("Most")),
        std::make_shared<EvaluationEntry>(0, QStringLiteral("None")) };
    // The two types give the same codes except for the fourth, which is 161 for type 4 and 177 for
    // type 3. Each question ends with 164, its single attachment.
    for (const int32_t type : { 4, 3 }) {
        auto question = quiz.AddQuestion();
        question->questionType = type;
        question->resources = { sourceAttachment(resource::kWebLink, QStringLiteral("q")) };
    }

    RecordingStream stream;
    quiz.writeQuizToStream(stream, true, nullptr);
    const QList<int32_t> expected = kQuizLevel + kQuizLevelTail
        + QList<int32_t>({ 60, 61, 62, 63, 63, 63, 64, 54, 55, 56, 57, 56, 57, 56, 57 })
        + QList<int32_t>({ 100, 171, 107, 161, 170, 173, 164 })
        + QList<int32_t>({ 100, 171, 107, 177, 170, 173, 164 });
    EXPECT_EQ(stream.Codes(), expected);

    const QStringList lines = stream.Lines();
    // Index of the first attachment record: 18 + 5 = 23 records come before it. The six
    // attachments and then 64, 54 and 55 take nine places, which is why the bands are read from
    // first + 9.
    const qsizetype first = kQuizLevel.size() + kQuizLevelTail.size();
    EXPECT_EQ(stream.packets.at(first).bString3, picture->mySoundMovieDAT);
    EXPECT_EQ(lines.at(first), RecordingStream::Describe(stream.packets.at(first)));
    EXPECT_EQ(lines.at(first + 1), QStringLiteral("61 [site|site.src|https://example.test|]"));
    EXPECT_EQ(stream.packets.at(first + 2).bString3, sound->mySoundMovieDAT);
    EXPECT_EQ(lines.at(first + 3), QStringLiteral("63 [notes|notes.src|plain notes|]"));
    EXPECT_EQ(lines.at(first + 4),
        QStringLiteral("63 [styled|styled.src|styled notes|%1]")
            .arg(styledWithForm->myTextFileStyled->ToXML()));
    EXPECT_EQ(lines.at(first + 5), QStringLiteral("63 [bare|bare.src|bare notes|]"));
    EXPECT_EQ(lines.mid(first + 9, 6),
        QStringList({ QStringLiteral("56 [||50000|]"), QStringLiteral("57 [||Half|]"),
            QStringLiteral("56 [||90000|]"), QStringLiteral("57 [||Most|]"), QStringLiteral("56 [||0|]"),
            QStringLiteral("57 [||None|]") }));

    // Without resources neither the quiz's nor the questions' attachments are written.
    const QList<int32_t> without = kQuizLevel + kQuizLevelTail
        + QList<int32_t>({ 64, 54, 55, 56, 57, 56, 57, 56, 57 })
        + QList<int32_t>({ 100, 171, 107, 161, 170, 173 }) + QList<int32_t>({ 100, 171, 107, 177, 170, 173 });
    EXPECT_EQ(codes(quiz, false), without);
}

// A null entry makes the writer throw instead of being skipped. With resources switched off the
// attachment list is not written, so the same null entry does no harm there.
TEST(QuizWriter, EmptyListPositionsAndAttachmentsAreErrors)
{
    Quiz quiz;
    quiz.Resources = { nullptr };
    EXPECT_THROW(codes(quiz, true), NilObjectException);
    EXPECT_NO_THROW(codes(quiz, false));

    Quiz withGap;
    withGap.AddQuestion()->questionType = 4;
    // Appended to the list directly, because AddQuestion hands back a question that exists.
    withGap.Questions.append(nullptr);
    EXPECT_THROW(codes(withGap, true), NilObjectException);
}

TEST(QuizWriter, ProgressGrowsByOnePerQuestionAndPerStudent)
{
    Quiz quiz;
    quiz.Resources = { sourceAttachment(resource::kWebLink, QStringLiteral("a")) };
    for (int i = 0; i < 3; ++i)
        quiz.AddQuestion()->questionType = 4;
    quiz.AddStudent();
    quiz.AddStudent();

    // A file: the bar follows the file's position after each attachment and after the bands,
    // then counts the questions.
    SmartBS file;
    auto device = std::make_shared<QBuffer>();
    device->open(QIODevice::ReadWrite);
    file.setBS(device);
    RecordingProgress progress;
    quiz.writeQuizToStream(file, true, &progress);
    // One value after the single attachment, one after the bands and three for the questions. This
    // is an ASSERT because the lines below index into the list.
    ASSERT_EQ(progress.values.size(), 5);
    EXPECT_GT(progress.values.at(0), 0);
    EXPECT_GT(progress.values.at(1), progress.values.at(0));
    EXPECT_LT(progress.values.at(1), static_cast<int>(device->size())); // the questions follow
    EXPECT_EQ(progress.values.mid(2),
        QList<int>({ progress.values.at(1) + 1, progress.values.at(1) + 2, progress.values.at(1) + 3 }));

    // A line-form buffer: only the questions are counted.
    SmartWriteBuffer buffer;
    RecordingProgress perQuestion;
    quiz.writeQuizToStream(buffer, true, &perQuestion);
    EXPECT_EQ(perQuestion.values, QList<int>({ 1, 2, 3 }));

    RecordingProgress counted;
    // A starting value other than zero shows that the writer adds to what the sink already holds:
    // two students take it from 10 to 11 and 12.
    counted.value = 10;
    quiz.writeResultsToStream(buffer, &counted);
    EXPECT_EQ(counted.values, QList<int>({ 11, 12 }));
}

TEST(QuizWriter, ResultsOfABareDocumentCarryOnlyTheAlwaysRecords)
{
    Quiz quiz;
    // Zero keeps record 41 out of the results, so only the records that need no condition are
    // left.
    quiz.PrivateID = 0;
    quiz.AddQuestion()->questionType = 4;
    quiz.AddStudent()->Name = QStringLiteral("Ann");
    RecordingStream stream;
    quiz.writeResultsToStream(stream, nullptr);
    EXPECT_EQ(stream.Lines().mid(0, 5),
        QStringList({ QStringLiteral("50 y:0"), QStringLiteral("51 y:0"), QStringLiteral("52 y:0"),
            QStringLiteral("78 b:0"), QStringLiteral("33 b:0") }));
    // The five records above belong to the quiz; everything from index 5 on belongs to the one
    // student.
    EXPECT_EQ(stream.Codes().mid(5), QList<int32_t>({ 200, 227, 228, 210, 211, 204 }));
}

// Each case sets only the fields it is about and lists the complete sequence of codes, so a record
// written without its condition fails as surely as a missing one.
TEST(QuizWriter, ResultsRecordsUnderTheirConditions)
{
    struct Case
    {
        const char* label;
        std::function<void(Quiz&)> fill;
        QList<int32_t> codes;
    };
    const Case cases[] = {
        { "directory sign-in", [](Quiz& q) { q.NameOption = 4; },
            { 50, 51, 70, 71, 72, 73, 74, 75, 76, 77, 52, 78, 33 } },
        { "directory sign-in without settings",
            [](Quiz& q) {
                q.NameOption = 4;
                // The sign-in option alone is not enough: without the settings object records 70
                // to 77 are left out, and nothing is thrown.
                q.LDAPInformation.reset();
            },
            { 50, 51, 52, 78, 33 } },
        { "rosters write nothing",
            [](Quiz& q) {
                // A null roster passes here, unlike a null attachment in the quiz write, since the
                // rosters add no records to the results.
                q.ListOfNames = { std::make_shared<StudentList>(), nullptr };
            },
            { 50, 51, 52, 78, 33 } },
        { "server and sharing rows, texts",
            [](Quiz& q) {
                q.EmailOnUpdate = QStringLiteral("t@school.test");
                q.ServerID = 5;
                q.SharingID = 6;
                // Negative, yet record 41 is still written; the zero set for the other cases
                // leaves it out.
                q.PrivateID = -2;
                q.CachedServerIP = QStringLiteral("127.0.0.1");
                q.ResultsWindowStudentColumnWidths = QStringLiteral("1,2");
                q.ResultsWindowQuestionColumnWidths = QStringLiteral("3,4");
            },
            { 50, 51, 52, 53, 78, 26, 27, 28, 29, 30, 31, 32, 34, 35, 33, 41, 42, 44, 45 } },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        // Must come before fill, so that a case can replace the zero with a value of its own.
        quiz.PrivateID = 0;
        c.fill(quiz);
        EXPECT_EQ(resultCodes(quiz), c.codes) << c.label;
    }
}

// The shared object can be followed through the expected lines: records 26 and 28 start with the
// address from record 53, while 35 and 41 start with the 3 that record 32 left behind. Moving a
// one-string record therefore also changes the four-string records after it.
TEST(QuizWriter, ResultsValuesAndTheSharedRecordObject)
{
    const CommaLocale comma;
    Quiz quiz;
    quiz.QuizType = 6;
    quiz.NameOption = 2;
    quiz.ListPasswordOption = 1;
    quiz.EmailOnUpdate = QStringLiteral("t@school.test");
    quiz.ListAllowRetake = true;
    quiz.ServerID = 1234;
    quiz.ServerIDType = 1;
    quiz.SharingID = 77;
    quiz.SharingType = 2;
    quiz.SharingOnlyScores = true;
    quiz.SharingSecurityOption = 3;
    // Goes out as whole-number text, so 2.5 is written as "32 s:3".
    quiz.SharingUpdateTime = 2.5;
    quiz.SharingNumberEmails = 4;
    quiz.SharingPrivateID = 99;
    quiz.HasViewedCheatingWindow = true;
    quiz.PrivateID = 31000;
    quiz.CachedServerIP = QStringLiteral("127.0.0.1");
    RecordingStream stream;
    quiz.writeResultsToStream(stream, nullptr);
    // A four-string record of this writer carries in its first string the last one-string value
    // the writer wrote before it.
    EXPECT_EQ(stream.Lines(),
        QStringList({
            QStringLiteral("50 y:6"),
            QStringLiteral("51 y:2"),
            QStringLiteral("52 y:1"),
            QStringLiteral("53 s:t@school.test"),
            QStringLiteral("78 b:1"),
            QStringLiteral("26 [t@school.test||1234|]"),
            QStringLiteral("27 y:1"),
            QStringLiteral("28 [t@school.test||77|]"),
            QStringLiteral("29 y:2"),
            QStringLiteral("30 b:1"),
            QStringLiteral("31 y:3"),
            QStringLiteral("32 s:3"),
            QStringLiteral("34 y:4"),
            QStringLiteral("35 [3||99|]"),
            QStringLiteral("33 b:1"),
            QStringLiteral("41 [3||31000|]"),
            QStringLiteral("42 s:127.0.0.1"),
        }));
}

// The first request for the length serialises the quiz, and later requests answer from the bytes
// kept then. GetBinaryData gives the plain form for true and the compressed form for false, while
// GetBinaryDataLength gives the plain size for both.
TEST(QuizWriter, SerialisedQuizIsWrittenOnceAndKeptInBothForms)
{
    Quiz quiz;
    quiz.name = QStringLiteral("Cached");
    auto question = quiz.AddQuestion();
    question->questionType = 4;
    question->question = QStringLiteral("Before");
    question->resources = { sourceAttachment(resource::kWebLink, QStringLiteral("kept")) };

    SmartWriteBuffer direct;
    quiz.writeQuizToStream(direct, true, nullptr);
    const QByteArray plain = direct.GetBinaryData(true);
    ASSERT_TRUE(plain.contains("kept")); // written with the attachments

    EXPECT_EQ(quiz.GetBinaryDataLength(false), plain.size());
    // Changed after the first request, so serialising again would produce different bytes and fail
    // the comparison below.
    question->question = QStringLiteral("After");
    EXPECT_EQ(quiz.GetBinaryData(true), plain);
    EXPECT_EQ(quiz.GetBinaryDataLength(true), plain.size());
    EXPECT_EQ(quiz.GetBinaryDataLength(false), plain.size());
    const QByteArray compressed = quiz.GetBinaryData(false);
    EXPECT_NE(compressed, plain);
    // Uncompress is given the plain size, which is why the length for false must not be the
    // compressed size.
    EXPECT_EQ(GZip::Uncompress(compressed, quiz.GetBinaryDataLength(false)), plain);
    EXPECT_EQ(compressed, GZip::Compress(plain, 1));
}

TEST(QuizWriter, ResourceSizeCountsQuizAndQuestionAttachmentsInKilobytes)
{
    const auto movie = [](qsizetype bytes) {
        auto r = std::make_shared<resource>();
        r->type = resource::kSoundMovie;
        r->mySoundMovieDAT = QByteArray(bytes, 'm');
        return r;
    };
    struct Case
    {
        QList<qsizetype> quizSizes;
        QList<qsizetype> questionSizes;
        int32_t kilobytes;
    };
    // Bytes are summed over the quiz and its questions and divided by 1024 once, with the
    // remainder dropped. 1500 + 700 = 2200 gives 2, while rounding each attachment down first
    // would give 1 + 0.
    const Case cases[] = {
        { {}, {}, 0 },
        { { 1023 }, {}, 0 },
        { { 1500 }, { 700 }, 2 },
        { {}, { 2048 }, 2 },
        { { 1024 }, { 1024, 1024 }, 3 },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        for (const qsizetype size : c.quizSizes)
            quiz.Resources.append(movie(size));
        auto question = quiz.AddQuestion();
        for (const qsizetype size : c.questionSizes)
            question->resources.append(movie(size));
        quiz.Questions.append(nullptr); // empty positions are passed over
        // A link's address does not count towards the size. In the 1023 case its 35 characters
        // would bring the sum to 1058 and the result to 1 instead of 0.
        auto link = std::make_shared<resource>();
        link->type = resource::kWebLink;
        link->myWebLink = QStringLiteral("https://example.test/a-long-address");
        question->resources.append(link);
        EXPECT_EQ(quiz.ResourceSize(), c.kilobytes);
    }
    // Unlike an empty question position, an empty attachment position is an error.
    Quiz broken;
    broken.Resources = { nullptr };
    EXPECT_THROW(broken.ResourceSize(), NilObjectException);
}
