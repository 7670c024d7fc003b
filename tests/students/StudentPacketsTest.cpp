/*
 * Checks which packets a student record writes, in what order and with what content. Record-level
 * packets come first; then each question adds its override as 210 and 211, an essay adds its notes
 * as 213, and one answer record closes the question. Most tests capture the packets as readable
 * lines and skip the leading ones by count, so a new packet near the front shifts those offsets.
 * The last test compares the bytes of the line form instead.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "support/CommaLocale.h"
#include "support/EveryQuestionType.h"
#include "support/RecordingStream.h"
#include "util/DateSeconds.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// A quiz whose questions have the given types, and its first student.
std::shared_ptr<studentRecord> studentOf(Quiz& quiz, const QList<int32_t>& types)
{
    for (const int32_t type : types) {
        auto question = quiz.AddQuestion();
        question->questionType = type;
    }
    return quiz.AddStudent();
}

// Uses a new stream for each call, so the lines come from one write only. In these lines y: marks
// a byte, s: a string, and brackets hold four slots divided by bars.
QStringList linesOf(studentRecord& student)
{
    RecordingStream stream;
    student.WriteToStream(stream);
    return stream.Lines();
}

// The status and the time used are written even when both are 0, so they follow the name in every
// record, including an empty one.
const QStringList kRecordLevelOfANewRecord = { QStringLiteral("227 y:0"), QStringLiteral("228 [||0|]") };

} // namespace

TEST(StudentPackets, NewRecordWritesNameStatusTimeUsedAndOneAnswerPerQuestion)
{
    Quiz quiz;
    auto student = studentOf(quiz, { 1, 2, 4 });
    student->Name = QStringLiteral("Ann");
    EXPECT_EQ(linesOf(*student),
        QStringList({ QStringLiteral("200 s:Ann"), QStringLiteral("227 y:0"), QStringLiteral("228 [||0|]"),
            QStringLiteral("210 y:0"), QStringLiteral("211 [0|||]"), QStringLiteral("201 y:0"),
            QStringLiteral("210 y:0"), QStringLiteral("211 [0|||]"), QStringLiteral("202 s:"),
            QStringLiteral("210 y:0"), QStringLiteral("211 [0|||]"), QStringLiteral("204 y:0") }));
}

TEST(StudentPackets, RecordLevelPacketsInOrderEachUnderItsCondition)
{
    Quiz quiz;
    auto student = studentOf(quiz, {});
    student->Name = QStringLiteral("Ann");
    student->Password = QStringLiteral("secret");
    student->ID = QStringLiteral("S-1");
    student->Email = QStringLiteral("ann@school.test");
    student->LDAPDistinguishedName = QStringLiteral("uid=ann,dc=school,dc=test");
    // Expected below as seconds of local clock time since the start of 1904: 43894 days of 86400
    // seconds plus 47655 for 13:14:15 make 3792489255. The value is too large for a signed 32-bit
    // integer.
    student->TimeTaken = QDateTime(QDate(2024, 3, 5), QTime(13, 14, 15), Qt::LocalTime);
    student->GraderNotes = std::make_shared<FormattedText>(QStringLiteral("Good"), FormattedText::kPlainText);
    student->ServerID = 77;
    student->BrowserID = QStringLiteral("browser-9");
    student->CurrentStatus = -1;
    student->TimeLimitAlreadyUsed = 125;
    // The order isn't numeric: 229 stands between 222 and 223. The notes are expected through
    // their own ToXML, so this test fixes their place but not their XML.
    EXPECT_EQ(linesOf(*student),
        QStringList({
            QStringLiteral("200 s:Ann"),
            QStringLiteral("220 s:secret"),
            QStringLiteral("221 s:S-1"),
            QStringLiteral("222 s:ann@school.test"),
            QStringLiteral("229 [||uid=ann,dc=school,dc=test|]"),
            QStringLiteral("223 [||3792489255|]"),
            QStringLiteral("224 [||%1|]").arg(student->GraderNotes->ToXML()),
            QStringLiteral("225 [||77|]"),
            QStringLiteral("226 [||browser-9|]"),
            QStringLiteral("227 y:-1"),
            QStringLiteral("228 [||125|]"),
        }));
}

TEST(StudentPackets, EmptyOrUnsetFieldsWriteNoConditionalPacket)
{
    Quiz quiz;
    auto student = studentOf(quiz, {});
    // A negative server number writes no 225 packet, just like one that was not set.
    student->ServerID = -5;
    student->GraderNotes = std::make_shared<FormattedText>(QString(), FormattedText::kPlainText); // no text
    // No password unless the record holds one: nothing of the sign-in is copied in.
    EXPECT_EQ(linesOf(*student), QStringList({ QStringLiteral("200 s:") }) + kRecordLevelOfANewRecord);
}

// 210 carries the signed value, while 211 splits it: the magnitude in the first slot and a 1 in
// the second when it is negative. So -150 becomes 150 and 1. The smallest 32-bit integer has the
// magnitude 2147483648, which doesn't fit in 32 signed bits, so it has to be widened before the
// sign is dropped.
TEST(StudentPackets, OverridesTravelAsByteAndAsMagnitudeWithSign)
{
    const struct
    {
        int32_t force;
        const char* lines;
    } cases[] = {
        { 0, "210 y:0;211 [0|||]" },
        { 1, "210 y:1;211 [1|||]" },
        { -150, "210 y:-150;211 [150|1||]" },
        { 250, "210 y:250;211 [250|||]" },
        { std::numeric_limits<int32_t>::min(), "210 y:-2147483648;211 [2147483648|1||]" },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        auto student = studentOf(quiz, { 9 });
        student->SetForceCorrect(1, c.force);
        // The two override records come first, before the question's answer record.
        EXPECT_EQ(linesOf(*student).mid(3, 2), QString::fromLatin1(c.lines).split(QLatin1Char(';')))
            << c.force;
    }
}

// In 203 the second slot holds the old grade code and the third the points. The code is 1 for 1
// point, 2 for 0 points and 0 for ungraded; other values such as 2.5 leave it empty, so a reader
// has to take them from the points.
TEST(StudentPackets, EssayNotesThenPointsWithTheOldGradeCode)
{
    // Puts a decimal comma in force for the whole test: the points must still be written with a
    // dot, as 2.5.
    const CommaLocale comma;
    const struct
    {
        double points;
        const char* line;
    } cases[] = {
        { 1, "203 [|1|1|essay text]" },
        { 0, "203 [|2|0|essay text]" },
        { -1, "203 [|0|-1|essay text]" },
        { 2.5, "203 [||2.5|essay text]" },
        { 0.1, "203 [||0.1|essay text]" },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        auto student = studentOf(quiz, { 3 });
        student->SetTGPoints(1, c.points);
        student->SetTGAnswerGiven(1, QStringLiteral("essay text"));
        // Skips five lines, the three of the record level and the two of the override, which
        // leaves the notes and the answer.
        EXPECT_EQ(linesOf(*student).mid(5),
            QStringList({ QStringLiteral("213 [|||]"), QString::fromLatin1(c.line) }))
            << c.points;
    }
    Quiz quiz;
    auto student = studentOf(quiz, { 3 });
    // Notes alone don't grade the essay: its answer record still shows code 0 and -1 points, with
    // no text.
    student->SetTGNotes(1, QStringLiteral("see me"));
    EXPECT_EQ(linesOf(*student).mid(5),
        QStringList({ QStringLiteral("213 [||see me|]"), QStringLiteral("203 [|0|-1|]") }));
}

TEST(StudentPackets, AnswerPacketsOfEveryKind)
{
    Quiz quiz;
    // Several types appear twice or more, so that an answered question and an unanswered one of
    // the same type can be compared.
    auto student = studentOf(quiz, { 1, 2, 4, 5, 5, 5, 6, 6, 7, 7, 8, 8, 3 });
    quiz.Question(4)->matches = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    quiz.Question(4)->matches2 = quiz.Question(4)->matches;
    quiz.Question(5)->matches = quiz.Question(4)->matches;
    quiz.Question(5)->matches2 = quiz.Question(4)->matches;
    student->SetMCAnswerGiven(1, 3);
    student->SetTAAnswerGiven(2, QStringLiteral("Paris"));
    student->SetTrueFalseAnswer(3, 2);
    // Items 0 and 2 are matched and item 1 is left out, so it is written as 1,-1. Question 5 has
    // pairs but no answer and writes -1 for each; question 6 has no pairs and writes an empty
    // list.
    student->SetMTAnswerGiven(4, 0, 2);
    student->SetMTAnswerGiven(4, 2, 0);
    auto chosen = std::make_shared<integerArray>();
    // Written in the stored order, 3 before 1, without sorting.
    chosen->integers = { 3, 1 };
    student->SetMSAnswerGiven(7, chosen);
    student->SetNumericAnswerGiven(9, QStringLiteral("3,5")); // written as typed
    student->SetSVAnswerGiven(11, 2);
    student->SetTGAnswerGiven(13, QStringLiteral("An essay."));

    RecordingStream stream;
    student->WriteToStream(stream);
    // Every answer record, a new type's too: they run from the first answer's code to the last.
    QStringList answers;
    for (const auto& packet : std::as_const(stream.packets)) {
        // Keeps only the answer records and drops the record-level, override and notes packets
        // around them.
        if (packet.code >= RecordCode::kMCAnswer && packet.code <= RecordCode::kLastAnswerCode)
            answers.append(RecordingStream::Describe(packet));
    }
    EXPECT_EQ(answers,
        QStringList({
            QStringLiteral("201 y:3"),
            QStringLiteral("202 s:Paris"),
            QStringLiteral("204 y:2"),
            QStringLiteral("205 [|0,2;1,-1;2,0||]"),
            QStringLiteral("205 [|0,-1;1,-1;2,-1||]"),
            QStringLiteral("205 [|||]"),
            QStringLiteral("206 [||3,1|]"),
            QStringLiteral("206 [|||]"),
            QStringLiteral("207 [||3,5|]"),
            QStringLiteral("207 [|||]"),
            QStringLiteral("208 y:2"),
            QStringLiteral("208 y:-1"),
            QStringLiteral("203 [|0|-1|An essay.]"),
        }));
    // A question of every type, so that a new type's answer record is met here.
    EXPECT_EQ(TypesWithoutACase(quiz.Questions.mid(1), [](const auto& q) { return q->questionType; }),
        QList<int32_t> {});
    // Reading the unanswered multiple-select question left an empty list under it.
    EXPECT_TRUE(student->StoredQuestions(studentRecord::AnswerMap::MSAnswersGiven).contains(8));
}

// Readers line answers up by position: each answer record closes its question. A question of a
// type this program does not know still needs one, or every later answer would land one question
// early; an empty numeric answer is one every reader takes as no answer.
TEST(StudentPackets, AQuestionOfAnUnknownTypeStillClosesWithOneAnswerRecord)
{
    // Covers an unset type, one past the last known, both ends of a signed byte, and 1000, which
    // doesn't fit in a byte.
    for (const int32_t type : { 0, questionRecord::kLastType + 1, 127, -1, -128, 1000 }) {
        Quiz quiz;
        // The odd type sits between two fill-in questions, so a missing or doubled record would
        // move the third answer out of place.
        auto student = studentOf(quiz, { 2, type, 2 });
        student->SetTAAnswerGiven(1, QStringLiteral("a"));
        student->SetForceCorrect(2, 2);
        student->SetNumericAnswerGiven(2, QStringLiteral("5")); // no answer of this type is written
        student->SetTAAnswerGiven(3, QStringLiteral("c"));
        EXPECT_EQ(linesOf(*student).mid(3),
            QStringList({ QStringLiteral("210 y:0"), QStringLiteral("211 [0|||]"), QStringLiteral("202 s:a"),
                QStringLiteral("210 y:2"), QStringLiteral("211 [2|||]"), QStringLiteral("207 [|||]"),
                QStringLiteral("210 y:0"), QStringLiteral("211 [0|||]"), QStringLiteral("202 s:c") }))
            << type;
    }
}

TEST(StudentPackets, QuizWithoutQuestionsAndRecordWithoutQuiz)
{
    Quiz quiz;
    auto student = studentOf(quiz, {});
    student->Name = QStringLiteral("Bo");
    EXPECT_EQ(linesOf(*student), QStringList({ QStringLiteral("200 s:Bo") }) + kRecordLevelOfANewRecord);

    studentRecord orphan;
    orphan.Name = QStringLiteral("Cy");
    // Kept outside a helper so that its lines can still be read after the write has thrown.
    RecordingStream stream;
    EXPECT_THROW(orphan.WriteToStream(stream), NilObjectException);
    // What was written before the failure stays written.
    EXPECT_EQ(stream.Lines(), QStringList({ QStringLiteral("200 s:Cy") }) + kRecordLevelOfANewRecord);
}

// Each packet is a code line, a line for the kind of payload (1 byte, 2 string, 3 four slots) and
// then the payload, all ending in CR LF. Empty slots keep their line, so 228 has two blank lines
// before its 0 and one after. The name is written as UTF-8, and the 2 above it is the kind, not a
// length.
TEST(StudentPackets, LineFormHasExactBytes)
{
    Quiz quiz;
    auto student = studentOf(quiz, { 4 });
    student->Name = QStringLiteral("Zo\u00eb");
    student->SetTrueFalseAnswer(1, 1);
    SmartWriteBuffer buffer;
    student->WriteToStream(buffer);
    EXPECT_EQ(buffer.GetBinaryData(true),
        QByteArray("200\r\n2\r\nZo\xc3\xab\r\n"
                   "227\r\n1\r\n0\r\n"
                   "228\r\n3\r\n\r\n\r\n0\r\n\r\n"
                   "210\r\n1\r\n0\r\n"
                   "211\r\n3\r\n0\r\n\r\n\r\n\r\n"
                   "204\r\n1\r\n1\r\n"));
}
