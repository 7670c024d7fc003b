// The decoder's rules record by record: quiz-level settings, what is refused and what is passed
// over, the order rules of question and student records, and the append and compare modes.
#include "RecordTestHelpers.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/DateSeconds.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace records;

namespace {

// Applies the records in order with fresh positions, as a plain read does; stops at the first
// refusal and says whether all were applied.
struct Decoding
{
    // Each Decoding owns its own quiz, so a case in a table starts from an untouched one and
    // cannot pass on what an earlier case left behind.
    Quiz quiz;
    // Both positions are passed by reference to every HandlePacket call and live as long as the
    // struct. A second Apply therefore goes on where the first one ended, and a test may set or
    // read the numbers between two calls. Zero means that nothing was opened yet: the first code
    // 100 or 200 moves its position to 1.
    int32_t questionIndex = 0;
    int32_t studentIndex = 0;

    // Records ahead of a refusal stay applied, since nothing is rolled back. The three optional
    // arguments go to the decoder as they are: append keeps the open quiz's settings, compare
    // together with append checks records against the open quiz, and the dialog is asked when they
    // differ.
    bool Apply(const QList<BSpacket>& packets, bool append = false, bool compare = false,
        AppendDialog* dialog = nullptr)
    {
        for (const BSpacket& p : packets) {
            if (!QuizDecoderTestAccess::HandlePacket(
                    quiz, p, questionIndex, studentIndex, append, compare, dialog))
                return false;
        }
        return true;
    }
};

// One run whose text is "styled". Tests look for exactly this word, and one of them for exactly
// one run, so a change to the text or a second SectionText needs their expectations changed too.
const QByteArray kXml
    = R"(<StyledQuestion><SectionText Font="Times" Size="12" Color="000000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[styled]]></SectionText></StyledQuestion>)";

// What a record could have changed, in one comparable text.
QString Fingerprint(const Quiz& quiz)
{
    // This is a sample of fields, not the whole quiz, and a record whose effect lies outside it
    // leaves the text the same. A question's wrongAnswerExplanation is not part of it, for
    // example, so the download test compares that field itself. When a new kind of record is to be
    // covered, add the field it would touch here.
    QStringList parts;
    parts << quiz.name << quiz.author << quiz.moreInfo << QString::number(quiz.timeLimit)
          << quiz.wbAdditional.join('|') << QString::number(quiz.QuestionCount())
          << QString::number(quiz.StudentCount()) << QString::number(quiz.Resources.size())
          << QString::number(quiz.EvaluationEntries.size()) << QString::number(quiz.ListOfNames.size())
          << QString::number(quiz.WindowPositionX) << quiz.LDAPInformation->ServerAddress;
    // Questions and students are numbered from 1, so the loop runs up to and including the count.
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i) {
        const auto q = quiz.Question(i);
        // Of the styled question only its presence goes in, and of the attachments only their
        // number. That is enough to show a record that created one by mistake, but not one that
        // altered its content.
        parts << q->question << QString::number(q->questionType) << q->MCChoices.join('|')
              << QString::number(q->pointValue) << QString::number(q->resources.size())
              << QString::number(q->StyledQuestion != nullptr) << q->TACorrectAnswer
              << QString::number(q->MCCorrectAnswer);
    }
    for (int32_t i = 1; i <= quiz.StudentCount(); ++i) {
        const auto s = quiz.Student(i);
        parts << s->Name << s->ID << QString::number(s->CurrentStatus)
              << QString::number(s->GraderNotes != nullptr);
        // Walks all the answer maps by number and adds how many questions each has stored. A stray
        // answer, override or note shows up as a larger count, while a new value under a question
        // already stored would not.
        for (int m = 0; m < studentRecord::kAnswerMapCount; ++m)
            parts << QString::number(s->StoredQuestions(static_cast<studentRecord::AnswerMap>(m)).size());
    }
    return parts.join('/');
}

} // namespace

// Each case applies a single record to a new quiz and then looks at the field it should fill.
// Nothing else has run, so no order rule plays a part here; those are in the tests that follow.
TEST(QuizRecordDecoder, QuizSettingsFillTheirFields)
{
    struct Case
    {
        BSpacket packet;
        // Reads the quiz as const, so a check cannot itself create the value it looks for.
        std::function<bool(const Quiz&)> holds;
    };
    // Several values are not stored as they are written. Codes 23 and 56 carry thousandths, so
    // "250" becomes 0.25 and "1500" becomes 1.5, while code 32 takes "2.5" as plain decimal text.
    // Code 43 is read as hexadecimal: "312" is 3 * 256 + 1 * 16 + 2 = 786. Code 64 needs exactly
    // four numbers; with three or five the record is accepted but the window fields stay 0.
    const QList<Case> cases = {
        { Byte(2, 45), [](const Quiz& q) { return q.timeLimit == 45; } },
        { Byte(3, 0), [](const Quiz& q) { return q.period == 0; } },
        { Str(4, "short"), [](const Quiz& q) { return q.moreInfo == "short"; } },
        { Flag(5, false), [](const Quiz& q) { return !q.giveRandomOrder; } },
        { Flag(6, true), [](const Quiz& q) { return q.requireToFinish; } },
        { Flag(7, false), [](const Quiz& q) { return !q.showStudentsResults; } },
        { Flag(8, true), [](const Quiz& q) { return q.onlyShowScore; } },
        { Flag(9, false), [](const Quiz& q) { return !q.MCRandom; } },
        { Flag(10, true), [](const Quiz& q) { return q.useWordBank; } },
        { Flag(11, false), [](const Quiz& q) { return !q.wbUseFillBlank; } },
        { Flag(12, true), [](const Quiz& q) { return q.wbAlsoIncludeMore; } },
        { Flag(13, true), [](const Quiz& q) { return q.wbIncludeMC; } },
        { Flag(14, false), [](const Quiz& q) { return !q.wbClicking; } },
        { Str(15, "word"), [](const Quiz& q) { return q.wbAdditional == QStringList { "word" }; } },
        { Str(20, "pw"), [](const Quiz& q) { return q.password == "pw"; } },
        { Third(21, "long"), [](const Quiz& q) { return q.moreInfo == "long"; } },
        { Flag(22, true), [](const Quiz& q) { return q.doDeductWrong; } },
        { Str(23, "250"), [](const Quiz& q) { return q.deductWrongAmount == 0.25; } },
        { Str(23, "1500"), [](const Quiz& q) { return q.deductWrongAmount == 1.5; } },
        { Byte(24, 1), [](const Quiz& q) { return q.deductWrongType == 1; } },
        { Flag(25, false), [](const Quiz& q) { return !q.hideDesktop; } },
        { Third(26, "812"), [](const Quiz& q) { return q.ServerID == 812; } },
        { Byte(27, 2), [](const Quiz& q) { return q.ServerIDType == 2; } },
        { Third(28, "33"), [](const Quiz& q) { return q.SharingID == 33; } },
        { Byte(29, 4), [](const Quiz& q) { return q.SharingType == 4; } },
        { Flag(30, true), [](const Quiz& q) { return q.SharingOnlyScores; } },
        { Byte(31, 3), [](const Quiz& q) { return q.SharingSecurityOption == 3; } },
        { Str(32, "2.5"), [](const Quiz& q) { return q.SharingUpdateTime == 2.5; } },
        { Flag(33, true), [](const Quiz& q) { return q.HasViewedCheatingWindow; } },
        { Byte(34, 7), [](const Quiz& q) { return q.SharingNumberEmails == 7; } },
        { Third(35, "99"), [](const Quiz& q) { return q.SharingPrivateID == 99; } },
        { Third(41, "30999"), [](const Quiz& q) { return q.PrivateID == 30999; } },
        { Str(42, "10.0.0.1"), [](const Quiz& q) { return q.CachedServerIP == "10.0.0.1"; } },
        { Str(43, "312"), [](const Quiz& q) { return q.FileVersion == 786; } },
        { Str(44, "80,90"), [](const Quiz& q) { return q.ResultsWindowStudentColumnWidths == "80,90"; } },
        { Str(45, "40"), [](const Quiz& q) { return q.ResultsWindowQuestionColumnWidths == "40"; } },
        { Byte(50, 6), [](const Quiz& q) { return q.QuizType == 6 && q.CurrentStatus() == 0; } },
        { Byte(50, 5), [](const Quiz& q) { return q.QuizType == 5; } },
        { Byte(51, 4), [](const Quiz& q) { return q.NameOption == 4; } },
        { Byte(52, 2), [](const Quiz& q) { return q.ListPasswordOption == 2; } },
        { Str(53, "t@school.test"), [](const Quiz& q) { return q.EmailOnUpdate == "t@school.test"; } },
        { Flag(54, true), [](const Quiz& q) { return q.EvaluateByScore; } },
        { Byte(55, 1), [](const Quiz& q) { return q.EvaluateOption == 1; } },
        { Third(56, "72500"),
            [](const Quiz& q) {
                // The size is tested first, because the index after it is valid only when the
                // entry was made. The text "72500" is in thousandths and gives 72.5.
                return q.EvaluationEntries.size() == 1 && q.EvaluationEntries[0]->MinScore == 72.5;
            } },
        { Byte(58, 1), [](const Quiz& q) { return q.PointDisplayOption == 1; } },
        { Third(64, "10,20,640,480"),
            [](const Quiz& q) {
                // The four parts are taken in the order X, Y, width, height. Four different
                // numbers are used so that a swapped pair would fail the case.
                return q.WindowPositionX == 10 && q.WindowPositionY == 20 && q.WindowPositionWidth == 640
                    && q.WindowPositionHeight == 480;
            } },
        { Third(64, "10,20,640"),
            [](const Quiz& q) { return q.WindowPositionX == 0 && q.WindowPositionWidth == 0; } },
        { Third(64, "1,2,3,4,5"), [](const Quiz& q) { return q.WindowPositionX == 0; } },
        { Four(70, "host.test", "", ""),
            [](const Quiz& q) { return q.LDAPInformation->ServerAddress == "host.test"; } },
        { Four(71, "636", "", ""), [](const Quiz& q) { return q.LDAPInformation->ServerPort == 636; } },
        { Four(72, "dc=x", "", ""), [](const Quiz& q) { return q.LDAPInformation->SearchBase == "dc=x"; } },
        { Flag(73, true), [](const Quiz& q) { return q.LDAPInformation->UseSSL; } },
        { Byte(74, 0), [](const Quiz& q) { return q.LDAPInformation->SearchScope == 0; } },
        { Byte(75, 2), [](const Quiz& q) { return q.LDAPInformation->NameOption == 2; } },
        { Four(76, "cn", "", ""), [](const Quiz& q) { return q.LDAPInformation->UserIDAttribute == "cn"; } },
        { Flag(77, false), [](const Quiz& q) { return !q.LDAPInformation->RequireAuthentication; } },
        { Flag(78, true), [](const Quiz& q) { return q.ListAllowRetake; } },
        // The record's declared type is never looked at: a flag record still carries its string.
        { [] {
             // Str fills the string first and the type is overwritten afterwards, so the packet
             // calls itself a Boolean while its text is still in place.
             BSpacket p = Str(4, "typed as a string");
             p.type = BSpacket::kBoolean;
             return p;
         }(),
            [](const Quiz& q) { return q.moreInfo == "typed as a string"; } },
    };
    for (const Case& c : cases) {
        Decoding d;
        // An ASSERT and not an EXPECT: after a refusal the field check would say nothing, so the
        // test ends here with the code that was refused.
        ASSERT_TRUE(d.Apply({ c.packet })) << "code " << c.packet.code;
        EXPECT_TRUE(c.holds(d.quiz)) << "code " << c.packet.code;
    }
}

// Covers settings that more than one record can write, and lists whose later records complete an
// earlier one. For both, the order in the stream decides the result.
TEST(QuizRecordDecoder, LaterRecordsOfOneSettingFollowTheirOrder)
{
    // Codes 4 and 21 fill the same field, and the one that comes last wins whichever form it has.
    // A writer that puts out both must therefore write the long form second, or the short one
    // replaces it.
    Decoding shortThenLong;
    ASSERT_TRUE(shortThenLong.Apply({ Str(4, "short"), Third(21, "the long form") }));
    EXPECT_EQ(shortThenLong.quiz.moreInfo, "the long form");
    Decoding longThenShort;
    ASSERT_TRUE(longThenShort.Apply({ Third(21, "the long form"), Str(4, "short") }));
    EXPECT_EQ(longThenShort.quiz.moreInfo, "short");

    Decoding words;
    // Code 15 adds one word per record and neither drops duplicates nor skips an empty word, so
    // three records give three entries.
    ASSERT_TRUE(words.Apply({ Str(15, "Nile"), Str(15, "Nile"), Str(15, "") }));
    EXPECT_EQ(words.quiz.wbAdditional, QStringList({ "Nile", "Nile", "" }));

    Decoding bands;
    // Code 56 opens a band and code 57 gives its message to the band opened last. "80000" makes a
    // band at 80 that gets "Good"; "0" then opens the second one, which gets "Try again".
    ASSERT_TRUE(
        bands.Apply({ Third(56, "80000"), Third(57, "Good"), Third(56, "0"), Third(57, "Try again") }));
    ASSERT_EQ(bands.quiz.EvaluationEntries.size(), 2);
    EXPECT_EQ(bands.quiz.EvaluationEntries[0]->MinScore, 80);
    EXPECT_EQ(bands.quiz.EvaluationEntries[0]->Message, "Good");
    EXPECT_EQ(bands.quiz.EvaluationEntries[1]->MinScore, 0);
    EXPECT_EQ(bands.quiz.EvaluationEntries[1]->Message, "Try again");

    // Roster records: an entry without a roster is ignored; 38 to 40 fill the entry made last,
    // even after a later roster was started.
    Decoding rosters;
    // Traced through: the first 37 and 38 come before a roster exists and leave nothing. Then 36
    // opens A, 37 adds Ann to it and 38 sets her ID. After 36 opens B, which stays empty, 39 and
    // 40 still go to Ann in A, because she is the entry made last.
    ASSERT_TRUE(rosters.Apply({ Third(37, "orphan"), Third(38, "orphan-id"), Third(36, "A"), Third(37, "Ann"),
        Third(38, "1"), Third(36, "B"), Third(39, "ann@x.test"), Third(40, "pw") }));
    ASSERT_EQ(rosters.quiz.ListOfNames.size(), 2);
    // Must be an ASSERT, as the first student of roster A is read a few lines below and would be
    // out of range in an empty list.
    ASSERT_EQ(rosters.quiz.ListOfNames[0]->Students.size(), 1);
    EXPECT_TRUE(rosters.quiz.ListOfNames[1]->Students.isEmpty());
    const auto& ann = rosters.quiz.ListOfNames[0]->Students[0];
    EXPECT_EQ(ann->Name, "Ann");
    EXPECT_EQ(ann->ID, "1");
    EXPECT_EQ(ann->Email, "ann@x.test");
    EXPECT_EQ(ann->Password, "pw");

    // A styled-text attachment whose XML gives nothing has its plain text alone, as it came (a
    // styled form made of it would be written out by the next save).
    for (const QByteArray& xml :
        { QByteArray(), QByteArray("<StyledQuestion><SectionText"), QByteArray("not xml") }) {
        // The three forms stand for no XML at all, XML cut off within a tag, and text that is not
        // XML. They must all end the same way, with the record accepted and the attachment kept.
        Decoding attachment;
        ASSERT_TRUE(attachment.Apply({ Four(63, "n", "o", "plain\ntext", xml) }));
        ASSERT_EQ(attachment.quiz.Resources.size(), 1);
        const auto& r = attachment.quiz.Resources[0];
        EXPECT_EQ(r->type, resource::kStyledText);
        EXPECT_EQ(r->myTextFile, "plain\ntext");
        // Tests the pointer itself. An empty styled text would not do, since its mere presence
        // makes the next save write a styled form that the quiz never had.
        EXPECT_FALSE(r->myTextFileStyled);
    }
}

// A refusal has three signs, and each case checks them all: the read returns false, later records
// are not applied, and the error message names the refused code.
TEST(QuizRecordDecoder, RefusedRecordsFailTheReadAtThatRecord)
{
    struct Case
    {
        const char* what;
        // Applied ahead of the refused record and expected to succeed. If one of these were
        // refused instead, the message would name its code and the case would fail.
        QList<BSpacket> before;
        BSpacket refused;
        // Used by the one case that starts reading at question 3 of an empty quiz. There the code
        // 100 is refused, as it would leave a gap in the list.
        int32_t firstQuestion = 1;
    };
    // Most cases lack the question or student that the record belongs to. The choice cases are
    // about range: short choices start at code 108, so choice 26 is code 133, code 134 would be
    // choice 27 and code 158 choice 51. Both are refused although a question is open.
    const QList<Case> cases = {
        { "question type before any question", {}, Byte(107, 1) },
        { "correct choice before any question", {}, Byte(159, 1) },
        { "accepted answer before any question", {}, Str(160, "x") },
        { "points before any question", {}, Str(173, "1000") },
        { "question attachment before any question", {}, Four(163, "a", "b", "c") },
        { "styled attachment before any question", {}, Four(167, "a", "b", "c", kXml) },
        { "long question text before any question", {}, Third(171, "x") },
        { "matching pair before any question", {}, Four(174, "", "", "l", "r") },
        { "survey choices before any question", {}, Third(192, "a") },
        { "choice before any question", {}, Str(108, "a") },
        { "long choice before any question", {}, Third(300, "a") },
        { "choice 27", { Str(100, "q") }, Str(134, "a") },
        { "choice 51", { Str(100, "q") }, Str(158, "a") },
        { "question record past a start beyond the list", {}, Str(100, "q"), 3 },
        { "evaluation message without a band", {}, Third(57, "m") },
        { "answer before any student", {}, Byte(201, 1) },
        { "typed answer before any student", {}, Str(202, "a") },
        { "essay before any student", {}, Four(203, "", "1", "", "text") },
        { "matching answer before any student", {}, Four(205, "", "0,1", "") },
        { "survey answer before any student", {}, Byte(208, 0) },
        { "override before any student", {}, Byte(210, 1) },
        { "override text before any student", {}, Four(211, "150", "", "") },
        { "grader note before any student", {}, Third(213, "n") },
        { "password before any student", {}, Str(220, "pw") },
        { "status before any student", {}, Byte(227, -1) },
        { "directory name before any student", {}, Third(229, "cn=x") },
    };
    for (const Case& c : cases) {
        QList<BSpacket> stream = c.before;
        // The record for the quiz's name at the end is a probe. It is valid by itself, so if the
        // read went on after the refusal the name would no longer be empty.
        stream << c.refused << Str(0, "after the refusal");
        Quiz quiz;
        EXPECT_FALSE(ReadRecords(quiz, stream, 1, c.firstQuestion)) << c.what;
        EXPECT_TRUE(quiz.name.isEmpty()) << c.what << ": the read went on after the refusal";
        // The blank after the number belongs to the check: without it, a message about record 1005
        // would also pass for record 100.
        EXPECT_TRUE(quiz.ReadErrorMessage().startsWith(QStringLiteral("Record %1 ").arg(c.refused.code)))
            << c.what << ": " << quiz.ReadErrorMessage().toStdString();
    }

    // Positions at the top of the Int32 range cannot move on.
    Quiz top;
    // Each new question, student or answer adds one to its position, and adding one to the largest
    // int32_t is undefined in C++. The decoder has to refuse before it counts, and also before it
    // adds anything to the quiz.
    int32_t atTop = std::numeric_limits<int32_t>::max();
    int32_t student = 0;
    EXPECT_FALSE(QuizDecoderTestAccess::HandlePacket(top, Str(100, "q"), atTop, student));
    // The refusal must leave no half-made question behind.
    EXPECT_EQ(top.QuestionCount(), 0);
    int32_t question = 0;
    // Opens a student first. Without one, the answer record below would be refused for that reason
    // and would not show the limit of the question number.
    ASSERT_TRUE(QuizDecoderTestAccess::HandlePacket(top, Str(200, "s"), question, student));
    question = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(QuizDecoderTestAccess::HandlePacket(top, Byte(201, 1), question, student));
    // The number must be unchanged after the refusal, neither wrapped round to a negative value
    // nor set back to 0.
    EXPECT_EQ(question, std::numeric_limits<int32_t>::max());
    student = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(QuizDecoderTestAccess::HandlePacket(top, Str(200, "t"), question, student));
    // Still the one student opened above; the refused "t" was not added.
    EXPECT_EQ(top.StudentCount(), 1);

    // The quiz without its directory settings refuses the directory records.
    Quiz noDirectory;
    // Takes away the object that the directory records write to. Code 71 must then be refused, not
    // written through an empty pointer.
    noDirectory.LDAPInformation.reset();
    int32_t q = 0;
    int32_t s = 0;
    EXPECT_FALSE(QuizDecoderTestAccess::HandlePacket(noDirectory, Four(71, "389", "", ""), q, s));
}

// Passing over differs from refusing: the record is accepted and the read goes on, but the quiz
// and both positions stay as they were. This is what lets a file with unknown codes still be read.
TEST(QuizRecordDecoder, RecordsWithoutAMeaningArePassedOver)
{
    // Opens a question with a type and a choice, and a student. An unknown code that was wrongly
    // taken for a question's or student's record would then find a place to write to and show up
    // in the fingerprint.
    const QList<BSpacket> setup
        = { Str(0, "Quiz"), Str(100, "Q1"), Byte(107, 1), Str(108, "a"), Str(200, "Ann") };
    struct Case
    {
        const char* what;
        QList<BSpacket> before;
        BSpacket packet;
    };
    QList<Case> cases;
    // Among them the codes just past a question's fields and past the answer records, where a new
    // type's codes go (the overrides and the essay's notes follow the answer records).
    const int32_t pastTheAnswers = [] {
        // Finds the first code after the answers that has no meaning of its own, stepping over the
        // overrides and the essay's notes. When a new answer type raises kLastAnswerCode, the test
        // moves along without an edit. A further record type placed in this range has to be added
        // to the loop's condition.
        int32_t code = RecordCode::kLastAnswerCode + 1;
        while (code == RecordCode::kForceCorrect || code == RecordCode::kForceCorrectWhole
            || code == RecordCode::kEssayNotes)
            ++code;
        return code;
    }();
    // Gaps between the known groups, the codes next to their ends, and both limits of int32_t. The
    // packet has text in all four strings, so a handler reached by mistake would have something to
    // store.
    for (int32_t code : { -1, 16, 19, 46, 49, 59, 65, 69, 79, 99, 101, 106, 168, 169, 175,
             RecordCode::kLastQuestionFieldCode + 1, 199, pastTheAnswers, 212, 214, 219, 230, 299, 352, 1000,
             std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() })
        cases.append({ "unknown code", setup, Four(code, "x", "y", "z", "w") });
    cases.append({ "roster entry without a roster", setup, Third(37, "x") });
    cases.append({ "roster ID without an entry", setup, Third(38, "x") });
    cases.append({ "roster e-mail without an entry", setup, Third(39, "x") });
    cases.append({ "roster password without an entry", setup, Third(40, "x") });
    cases.append({ "window position with three parts", setup, Third(64, "1,2,3") });
    // These three are passed over without a question or student, unlike their plain counterparts:
    // long question text (171), long choice (300) and the grader's note to an answer (213) are
    // refused in the same place. The setup is left out here because it would open both.
    cases.append({ "styled question before any question", {}, Third(176, kXml) });
    cases.append({ "styled choice before any question", {}, Third(326, kXml) });
    cases.append({ "grader notes before any student", {}, Third(224, kXml) });

    for (const Case& c : cases) {
        Decoding d;
        ASSERT_TRUE(d.Apply(c.before)) << c.what;
        // Taken after the setup and before the record, so only what the record itself does can
        // make a difference.
        const QString before = Fingerprint(d.quiz);
        // The positions are not part of the fingerprint and are kept apart. A moved position would
        // harm only later records, which would then go to the wrong question or student.
        const int32_t q = d.questionIndex;
        const int32_t s = d.studentIndex;
        EXPECT_TRUE(d.Apply({ c.packet })) << c.what << " " << c.packet.code;
        EXPECT_EQ(Fingerprint(d.quiz), before) << c.what << " " << c.packet.code;
        EXPECT_EQ(d.questionIndex, q) << c.what;
        EXPECT_EQ(d.studentIndex, s) << c.what;
    }
}

// Checks how the records of one question work together: which of two forms wins, which lists grow
// and which are replaced, and what a bad styled text leaves behind.
TEST(QuizRecordDecoder, QuestionRecordsFollowTheirOrderRules)
{
    struct Case
    {
        const char* what;
        QList<BSpacket> records; // after the question's code 100
        std::function<bool(const questionRecord&)> holds;
    };
    // For points, code 170 is a whole number and code 173 is thousandths. After 170 gives 5, "750"
    // sets 0.75, and a later 170 is ignored because the value is no longer 1.0. An exact "1000"
    // cannot be told from a new question's 1.0, so a 170 after it still counts. Choices have three
    // ranges of 26 codes: 108 to 133 short, 300 to 325 long, 326 to 351 styled. The NUL cases give
    // QByteArray a length, as a plain literal would end at its first NUL.
    const QList<Case> cases = {
        // Points: the rounded value counts only while the value is still 1.0.
        { "rounded points on a new question", { Byte(170, 5) },
            [](const questionRecord& q) { return q.pointValue == 5.0; } },
        { "exact points after rounded ones", { Byte(170, 5), Str(173, "750") },
            [](const questionRecord& q) { return q.pointValue == 0.75; } },
        { "rounded points after exact ones", { Byte(170, 5), Str(173, "750"), Byte(170, 3) },
            [](const questionRecord& q) { return q.pointValue == 0.75; } },
        { "rounded points after an exact 1.0", { Str(173, "1000"), Byte(170, 4) },
            [](const questionRecord& q) { return q.pointValue == 4.0; } },
        { "points that are not a number", { Str(173, "many") },
            [](const questionRecord& q) { return q.pointValue == 0.0; } },
        // Accepted answers fill the first answer first, whenever it is empty.
        { "three accepted answers", { Str(160, "A"), Str(160, "B"), Str(160, "C") },
            [](const questionRecord& q) {
                // The first answer has a field of its own, and only the ones after it go to the
                // list, in record order.
                return q.TACorrectAnswer == "A" && q.moreCorrectAnswers == QStringList({ "B", "C" });
            } },
        { "an empty first answer is taken by the next", { Str(160, ""), Str(160, "B") },
            [](const questionRecord& q) {
                // The empty first record leaves the field empty, so "B" moves into it and the list
                // stays empty.
                return q.TACorrectAnswer == "B" && q.moreCorrectAnswers.isEmpty();
            } },
        // The single-line flag needs the type first.
        { "single line after the type", { Byte(107, 3), Flag(177, true) },
            [](const questionRecord& q) { return q.questionType == 3 && q.essayIsSingleLine; } },
        { "single line before the type", { Flag(177, true), Byte(107, 3) },
            [](const questionRecord& q) { return q.questionType == 3 && !q.essayIsSingleLine; } },
        // Choices: the long form replaces the short one; NUL characters go.
        { "short then long choice", { Str(108, "Short"), Third(300, "The long form") },
            [](const questionRecord& q) { return q.Choice(1) == "The long form"; } },
        { "long then short choice", { Third(300, "The long form"), Str(108, "Short") },
            [](const questionRecord& q) { return q.Choice(1) == "Short"; } },
        { "long choice split over three strings", { Four(325, "Twenty", "-", "six") },
            [](const questionRecord& q) { return q.Choice(26) == "Twenty-six"; } },
        { "choice 26 from the short range", { Str(133, "Z") },
            [](const questionRecord& q) { return q.Choice(26) == "Z"; } },
        { "NUL characters are removed",
            { Str(108, QByteArray("a\0b", 3)), Third(301, QByteArray("\0c\0", 3)) },
            [](const questionRecord& q) { return q.Choice(1) == "ab" && q.Choice(2) == "c"; } },
        { "styled choice", { Third(326, kXml) },
            [](const questionRecord& q) {
                // Code 326 is the first styled choice. The pointer is tested before its text is
                // read, so a choice that was not made fails the case without a crash.
                return q.StyledChoice(1) && q.StyledChoice(1)->Text() == "styled";
            } },
        { "bad styled choice gives a text without runs", { Third(351, "<not") },
            [](const questionRecord& q) {
                // Code 351 is the styled form of choice 26. Here bad XML still leaves an object,
                // only without runs, unlike a styled attachment, which gets no styled form at all.
                return q.StyledChoice(26) && q.StyledChoice(26)->StyleRuns().isEmpty();
            } },
        // Long texts replace short ones.
        { "long question text", { Four(171, "Lo", "ng", " text") },
            [](const questionRecord& q) { return q.question == "Long text"; } },
        { "short then long explanation", { Str(162, "short"), Third(172, "long") },
            [](const questionRecord& q) { return q.wrongAnswerExplanation == "long"; } },
        { "long then short explanation", { Third(172, "long"), Str(162, "short") },
            [](const questionRecord& q) { return q.wrongAnswerExplanation == "short"; } },
        { "long text with a declared type that carries no strings", { [] {
             // Third fills the strings and the type is changed afterwards, which shows that long
             // texts too are read without a look at the declared type.
             BSpacket p = Third(171, "still read");
             p.type = BSpacket::kString;
             return p;
         }() },
            [](const questionRecord& q) { return q.question == "still read"; } },
        { "styled question", { Third(176, kXml) },
            [](const questionRecord& q) {
                return q.StyledQuestion && q.StyledQuestion->Text() == "styled";
            } },
        // Lists.
        { "correct choices", { Third(178, "1,3,4") },
            [](const questionRecord& q) {
                // The text is split at commas. In the case below, a second record with empty text
                // clears the 1 set before it, so code 178 replaces the list and does not add to
                // it.
                return q.MSCorrectAnswers == QList<int32_t>({ 1, 3, 4 });
            } },
        { "no correct choices", { Third(178, "1"), Third(178, "") },
            [](const questionRecord& q) { return q.MSCorrectAnswers.isEmpty(); } },
        { "survey choices", { Third(192, "a~`~b~`~c") },
            [](const questionRecord& q) {
                // The separator is the three characters ~`~ together. A single tilde is part of a
                // choice's text, and an empty record gives no choices, not one empty choice.
                return q.SurveyChoices == QStringList({ "a", "b", "c" });
            } },
        { "survey text without the separator", { Third(192, "a~b") },
            [](const questionRecord& q) { return q.SurveyChoices == QStringList({ "a~b" }); } },
        { "no survey choices", { Third(192, "") },
            [](const questionRecord& q) { return q.SurveyChoices.isEmpty(); } },
        { "matching pairs in order", { Four(174, "", "", "L1", "R1"), Four(174, "", "", "L2", "R2") },
            [](const questionRecord& q) {
                // The pairs lie in two parallel lists, so entry n on the left belongs to entry n
                // on the right. Each record must add to both, or all later pairs would be out of
                // step.
                return q.matches == QStringList({ "L1", "L2" }) && q.matches2 == QStringList({ "R1", "R2" });
            } },
        // Attachments in record order, each of its kind.
        { "attachments in order",
            { Four(163, "p", "p.png", "P"), Four(164, "l", "", "https://x.test"),
                Four(165, "m", "m.mov", "M"), Four(166, "t", "t.txt", "T"),
                Four(167, "s", "s.xml", "S", kXml) },
            [](const questionRecord& q) {
                // The codes 163 to 167 give the types 0, 1, 2, 4 and 4: plain and styled text
                // share one type and differ only in whether a styled form is there. For the styled
                // one the plain text "S" from the record is replaced by the XML's own text,
                // "styled". The size is tested first, as the indexes depend on it.
                return q.resources.size() == 5 && q.resources[0]->type == 0
                    && q.resources[0]->mySoundMovieDAT == "P" && q.resources[1]->type == 1
                    && q.resources[1]->myWebLink == "https://x.test" && q.resources[2]->type == 2
                    && q.resources[2]->mySoundMovieDAT == "M" && q.resources[3]->type == 4
                    && q.resources[3]->myTextFile == "T" && !q.resources[3]->myTextFileStyled
                    && q.resources[4]->type == 4 && q.resources[4]->myTextFile == "styled"
                    && q.resources[4]->myTextFileStyled
                    && q.resources[4]->myTextFileStyled->StyleRuns().size() == 1;
            } },
        { "styled attachment with bad XML keeps its plain text alone",
            { Four(167, "s", "s.xml", "plain", "<x") },
            [](const questionRecord& q) {
                // With unreadable XML the record's own text stays, while with good XML, as in the
                // case above, the XML's text takes its place.
                return q.resources.size() == 1 && q.resources[0]->myTextFile == "plain"
                    && !q.resources[0]->myTextFileStyled;
            } },
    };
    for (const Case& c : cases) {
        Decoding d;
        // Each case opens one question, so the checks always look at question 1.
        QList<BSpacket> records = { Str(100, "q") };
        records << c.records;
        ASSERT_TRUE(d.Apply(records)) << c.what << ": " << d.quiz.ReadErrorMessage().toStdString();
        ASSERT_EQ(d.quiz.QuestionCount(), 1) << c.what;
        EXPECT_TRUE(c.holds(*d.quiz.Question(1))) << c.what;
    }
}

// Student records depend on a running question number. Code 200 sets it to 1, an answer record
// stores under it and then adds one, and all others leave it alone, so each case checks the number
// as well as the stored values.
TEST(QuizRecordDecoder, StudentRecordsFollowTheirOrderRules)
{
    struct Case
    {
        const char* what;
        QList<BSpacket> records; // after the student's code 200
        // One more than the number of answer records in the case: three answers end at 4,
        // overrides and notes alone stay at 1.
        int32_t questionIndexAfter;
        std::function<bool(studentRecord&)> holds;
    };
    // For an override text, "1" in the second string makes it negative, and "0" or nothing leaves
    // it positive. The sign has to be applied before the value is capped: "99999999999" with the
    // sign gives -2147483648, whereas capping first would give -2147483647. The time taken,
    // 3700000000, is above the largest int32_t and must not be cut down to one.
    const QList<Case> cases = {
        // Answer records store under the running question number and move it on by one.
        { "answers in question order", { Byte(201, 3), Byte(204, 1), Byte(208, 0) }, 4,
            [](studentRecord& s) {
                // Three kinds of answer in one stream share one count, so they land on questions
                // 1, 2 and 3 and not each on the first question of its kind.
                return s.MCAnswerGiven(1) == 3 && s.TrueFalseAnswer(2) == 1 && s.SVAnswerGiven(3) == 0;
            } },
        { "typed and numeric answers", { Str(202, "Paris"), Third(207, "2.5") }, 3,
            [](studentRecord& s) {
                return s.TAAnswerGiven(1) == "Paris" && s.NumericAnswerGiven(2) == "2.5";
            } },
        // Overrides and notes go with the answer that follows them.
        { "override and notes before the answer",
            { Byte(210, 1), Four(211, "250", "", ""), Four(213, "a", "b", "c"),
                Four(203, "ab", "1", "", "cd") },
            2,
            [](studentRecord& s) {
                // The byte override 1 is replaced by 250, the three note strings are joined to
                // "abc", and the essay's text is joined from the first and fourth strings, "ab"
                // and "cd". Everything goes to question 1, because only the essay record moves the
                // number on. State 1 without points gives 1.0.
                return s.ForceCorrect(1) == 250 && s.TGNotes(1) == "abc" && s.TGAnswerGiven(1) == "abcd"
                    && s.TGPoints(1) == 1.0;
            } },
        { "override after an answer belongs to the next question", { Byte(201, 2), Byte(210, 2) }, 2,
            [](studentRecord& s) { return s.ForceCorrect(1) == 0 && s.ForceCorrect(2) == 2; } },
        { "override text with its sign", { Four(211, "350", "1", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == -350; } },
        { "override text with sign 0", { Four(211, "350", "0", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == 350; } },
        { "override text without a sign", { Four(211, "350", "", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == 350; } },
        { "override text replaces the byte override", { Byte(210, 1), Four(211, "2", "", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == 2; } },
        { "override text beyond Int32 saturates", { Four(211, "99999999999", "1", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == std::numeric_limits<int32_t>::min(); } },
        { "override text beyond Int32 saturates upwards", { Four(211, "99999999999", "", "") }, 1,
            [](studentRecord& s) { return s.ForceCorrect(1) == std::numeric_limits<int32_t>::max(); } },
        // Essay points: a number wins; without one the grading state decides.
        { "essay state 0", { Four(203, "", "0", "") }, 2,
            [](studentRecord& s) { return s.TGPoints(1) == -1.0; } },
        { "essay state 1", { Four(203, "", "1", "") }, 2,
            [](studentRecord& s) { return s.TGPoints(1) == 1.0; } },
        { "essay state 2", { Four(203, "", "2", "") }, 2,
            [](studentRecord& s) { return s.TGPoints(1) == 0.0; } },
        { "essay state 3 keeps the points", { Four(203, "", "3", "") }, 2,
            [](studentRecord& s) {
                // Looks into the map itself, which tells apart points that were never stored and
                // points stored with some value. The answer still counts, so the question number
                // is 2 afterwards.
                return s.StoredQuestions(studentRecord::AnswerMap::TGPoints).isEmpty();
            } },
        { "essay without a state keeps the points", { Four(203, "", "", "") }, 2,
            [](studentRecord& s) {
                // An empty state acts like the unknown state 3: no points are stored, and the
                // number moves on all the same.
                return s.StoredQuestions(studentRecord::AnswerMap::TGPoints).isEmpty();
            } },
        { "essay points as a number", { Four(203, "", "0", "2.5") }, 2,
            [](studentRecord& s) { return s.TGPoints(1) == 2.5; } },
        // Matching pairs: several pairs in one record, one question.
        { "matching pairs", { Four(205, "", "0,2;1,0", "") }, 2,
            [](studentRecord& s) {
                // Pairs are split at the semicolon and each pair at its comma, so "0,2;1,0" gives
                // item 0 the answer 2 and item 1 the answer 0. The items count from 0 although the
                // question counts from 1. Item 2 has no pair and reads as -1, which keeps it apart
                // from the valid answer 0.
                return s.MTAnswerGiven(1, 0) == 2 && s.MTAnswerGiven(1, 1) == 0
                    && s.MTAnswerGiven(1, 2) == -1;
            } },
        { "no matching pairs", { Four(205, "", "", "") }, 2,
            [](studentRecord& s) {
                // An empty text stores no entry for the question, yet the question is used up and
                // the next answer would go to question 2.
                return s.StoredQuestions(studentRecord::AnswerMap::MTAnswersGiven).isEmpty();
            } },
        { "a stray separator adds no pair", { Four(205, "", "0,2;", "") }, 2,
            [](studentRecord& s) { return s.MTAnswerGiven(1, 0) == 2; } },
        // Multiple select: each choice once, in order of first appearance.
        { "chosen choices", { Third(206, "3,1,3") }, 2,
            [](studentRecord& s) {
                // The second 3 is dropped and the order is kept, not sorted: "3,1,3" becomes 3, 1.
                return s.MSAnswerGiven(1)->integers == QList<int32_t>({ 3, 1 });
            } },
        { "no chosen choices", { Third(206, "") }, 2,
            [](studentRecord& s) { return s.MSAnswerGiven(1)->integers.isEmpty(); } },
        // Identity and status records do not move the question number.
        { "identity and status",
            { Str(220, "pw"), Str(221, "id"), Str(222, "e@x.test"), Third(225, "12"), Third(226, "b"),
                Byte(227, -1), Third(228, "90"), Third(229, "cn=a") },
            1,
            [](studentRecord& s) {
                // Eight records in a row without an answer among them, so the number is still 1.
                // The status goes through a byte record and must keep its sign to read as -1.
                return s.Password == "pw" && s.ID == "id" && s.Email == "e@x.test" && s.ServerID == 12
                    && s.BrowserID == "b" && s.CurrentStatus == -1 && s.TimeLimitAlreadyUsed == 90
                    && s.LDAPDistinguishedName == "cn=a";
            } },
        { "time taken", { Third(223, "3700000000") }, 1,
            [](studentRecord& s) { return General::TotalSecondsOfDate(s.TimeTaken) == 3700000000; } },
        { "grader notes", { Third(224, kXml) }, 1,
            [](studentRecord& s) { return s.GraderNotes && s.GraderNotes->Text() == "styled"; } },
    };
    for (const Case& c : cases) {
        Decoding d;
        QList<BSpacket> records = { Str(200, "Ann") };
        records << c.records;
        ASSERT_TRUE(d.Apply(records)) << c.what << ": " << d.quiz.ReadErrorMessage().toStdString();
        ASSERT_EQ(d.quiz.StudentCount(), 1) << c.what;
        // Checked apart from the values, because a wrong count would only harm the answers that
        // follow.
        EXPECT_EQ(d.questionIndex, c.questionIndexAfter) << c.what;
        EXPECT_TRUE(c.holds(*d.quiz.Student(1))) << c.what;
    }
}

// A position can already hold a student before its record is read. The record then writes into
// that student, and whatever it does not name is left as it was.
TEST(QuizRecordDecoder, AStudentRecordOnAnOccupiedPositionReusesThatStudent)
{
    Decoding d;
    // Adds the student directly, so the quiz has one while the decoder's student position is still
    // 0. The first code 200 moves it to 1 and finds Ann there.
    const auto ann = d.quiz.AddStudent();
    ann->Name = "Ann";
    ann->ID = "kept";
    // Stored under question 2 on purpose: the answer record below goes to question 1 and must not
    // disturb it.
    ann->SetTAAnswerGiven(2, "kept too");
    ASSERT_TRUE(d.Apply({ Str(200, "Ann Lee"), Byte(201, 4) }));
    ASSERT_EQ(d.quiz.StudentCount(), 1);
    // Compares the pointers, so a new student with copied fields would not pass.
    EXPECT_EQ(d.quiz.Student(1), ann);
    EXPECT_EQ(ann->Name, "Ann Lee");
    EXPECT_EQ(ann->ID, "kept");
    EXPECT_EQ(ann->TAAnswerGiven(2), "kept too");
    EXPECT_EQ(ann->MCAnswerGiven(1), 4);

    // The next student record opens a new student at question 1.
    ASSERT_TRUE(d.Apply({ Str(200, "Bo"), Byte(204, 2) }));
    ASSERT_EQ(d.quiz.StudentCount(), 2);
    // A student made by the decoder needs its own position and a link back to the quiz, the same
    // as one that the program adds.
    EXPECT_EQ(d.quiz.Student(2)->index, 2);
    EXPECT_EQ(d.quiz.Student(2)->parent, &d.quiz);
    // Ann's answer had moved the number to 2. Bo's answer is stored under question 1, which shows
    // that code 200 starts the count anew.
    EXPECT_EQ(d.quiz.Student(2)->TrueFalseAnswer(1), 2);
}

// Appending brings in questions and students from another quiz, while everything that belongs to
// the quiz as a whole stays as the open one has it.
TEST(QuizRecordDecoder, AppendModeKeepsTheOpenQuizSettings)
{
    Decoding d;
    d.quiz.name = "Open quiz";
    d.quiz.author = "Open author";
    d.quiz.timeLimit = 10;
    d.questionIndex = 0;
    // The settings, evaluation bands, quiz attachments and rosters are passed over, not refused. A
    // refusal would end the read before the first question arrived.
    ASSERT_TRUE(d.Apply({ Str(0, "Other"), Str(1, "Someone"), Byte(2, 99), Third(56, "1000"),
                            Four(60, "p", "", "P"), Third(36, "Roster") },
        true));
    EXPECT_EQ(d.quiz.name, "Open quiz");
    EXPECT_EQ(d.quiz.author, "Open author");
    EXPECT_EQ(d.quiz.timeLimit, 10);
    EXPECT_TRUE(d.quiz.EvaluationEntries.isEmpty());
    EXPECT_TRUE(d.quiz.Resources.isEmpty());
    EXPECT_TRUE(d.quiz.ListOfNames.isEmpty());

    // Questions and students still arrive.
    ASSERT_TRUE(d.Apply({ Str(100, "Appended"), Byte(107, 4), Str(200, "Ann"), Byte(204, 1) }, true));
    EXPECT_EQ(d.quiz.QuestionCount(), 1);
    EXPECT_EQ(d.quiz.Question(1)->questionType, 4);
    // The student's answer lands on question 1, so the question number starts anew in append mode
    // as well.
    EXPECT_EQ(d.quiz.Student(1)->TrueFalseAnswer(1), 1);
}

// With append and compare both on, names and question texts are checked against the open quiz and
// not written. A difference goes to the dialog, whose answer decides whether the read goes on.
TEST(QuizRecordDecoder, CompareModeChecksNamesAndQuestionTexts)
{
    // Points are 2 and the type is 1, both different from what the records below carry, so a value
    // that slipped through would show.
    auto openQuiz = [](Decoding& d) {
        d.quiz.name = "Rivers";
        d.quiz.author = "Ortega";
        const auto q = d.quiz.AddQuestion();
        q->question = "Which river flows through Vienna and Budapest on its way?";
        q->questionType = 1;
        q->SetChoice(1, "Danube");
        q->pointValue = 2;
    };

    struct Case
    {
        const char* what;
        BSpacket packet;
        bool dialogAnswer; // used only when the record differs
        bool expected;
        // Counts the questions put to the dialog, so that an equal record which asks needlessly
        // fails even when the answer would have let it pass.
        int expectedAsks;
    };
    // The comparison ignores case and line ends and covers 30 characters. The open question's
    // first 30 are "Which river flows through Vien", so "vienNA and something else" differs only
    // beyond them. The text with \r\n in it comes to exactly those 30 characters once the line end
    // is gone.
    const QList<Case> cases = {
        { "same name in other case", Str(0, "RIVERS"), false, true, 0 },
        { "other author, no one agrees", Str(1, "Someone"), false, false, 1 },
        { "other author, the dialog agrees", Str(1, "Someone"), true, true, 1 },
        { "question equal in its first 30 characters",
            Str(100, "which river flows through vienNA and something else"), false, true, 0 },
        { "question equal apart from line ends", Str(100, "Which river flows\r\n through Vien"), false, true,
            0 },
        { "question differing early", Str(100, "Which lake"), false, false, 1 },
        { "question differing early, the dialog agrees", Str(100, "Which lake"), true, true, 1 },
    };
    for (const Case& c : cases) {
        Decoding d;
        openQuiz(d);
        AnsweringDialog dialog(c.dialogAnswer);
        // The dialog answers each question with the case's fixed value, so the result depends only
        // on whether the record differs and on that value.
        const bool result = d.Apply({ c.packet }, true, true, &dialog);
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(dialog.asked, c.expectedAsks) << c.what;
        // Holds in all cases, whether the record was equal, refused or let through: agreeing to a
        // difference lets the read go on but does not take over the other text.
        EXPECT_EQ(d.quiz.name, "Rivers") << c.what;
        EXPECT_EQ(d.quiz.author, "Ortega") << c.what;
        EXPECT_EQ(d.quiz.Question(1)->question, "Which river flows through Vienna and Budapest on its way?")
            << c.what;
        // A question that was compared must not be added as well.
        EXPECT_EQ(d.quiz.QuestionCount(), 1) << c.what;
    }

    // Without a dialog a difference ends the read.
    Decoding noDialog;
    openQuiz(noDialog);
    // Having nobody to ask counts as a no.
    EXPECT_FALSE(noDialog.Apply({ Str(1, "Someone") }, true, true, nullptr));
    EXPECT_EQ(
        noDialog.quiz.ReadErrorMessage(), "The author of the appended records differs from the open quiz's.");

    // Each differing record asks again; nothing remembers an earlier answer.
    Decoding twice;
    openQuiz(twice);
    AnsweringDialog agreeing(true);
    EXPECT_TRUE(twice.Apply({ Str(0, "Lakes"), Str(1, "Someone") }, true, true, &agreeing));
    EXPECT_EQ(agreeing.asked, 2);

    // The question's content is not compared or changed, but its choices still are.
    Decoding content;
    // The question text is equal, so the null dialog is never needed; if the record asked, the
    // read would end here.
    openQuiz(content);
    ASSERT_TRUE(content.Apply({ Str(100, "Which river flows through Vienna"), Byte(107, 5), Str(173, "9000"),
                                  Str(108, "Donau"), Third(301, "Rhine") },
        true, true, nullptr));
    const auto q = content.quiz.Question(1);
    // Type 5 and points of 9 were passed over, while the choices below were written by both the
    // short code 108 and the long code 301.
    EXPECT_EQ(q->questionType, 1);
    EXPECT_EQ(q->pointValue, 2.0);
    EXPECT_EQ(q->Choice(1), "Donau");
    EXPECT_EQ(q->Choice(2), "Rhine");

    // A question beyond the open ones differs; when the dialog lets it pass, its first choice
    // finds no question and is refused.
    Decoding surplus;
    openQuiz(surplus);
    AnsweringDialog letPass(true);
    // The first record matches question 1. The second moves on to question 2, which the open quiz
    // lacks, and that alone makes it a difference, whatever its text.
    EXPECT_TRUE(surplus.Apply({ Str(100, "Which river flows through Vienna"), Str(100, "A second question") },
        true, true, &letPass));
    // Asked once, for the surplus question only.
    EXPECT_EQ(letPass.asked, 1);
    EXPECT_EQ(surplus.quiz.QuestionCount(), 1);
    // The position stays at 2 between the calls, so the choice belongs to a question that was
    // never made. Letting the question pass does not cover its choices.
    EXPECT_FALSE(surplus.Apply({ Str(108, "x") }, true, true, &letPass));
}

// A download reads question texts and explanations that come twice (a copy, then whole) once
// only when both are the same; whatever the order, the result is what applying every record gives.
TEST(QuizRecordDecoder, ADownloadReadsTextsThatComeTwiceAsEveryRecordApplied)
{
    // Besides plain repeats, these hold the pairs that a hasty shortcut would get wrong. "Case"
    // and "CASE" differ, so the later one must win. In "Q" with the explanation "Q", equal texts
    // belong to different fields and both must be filled. In the sequence with "Two", the long
    // "One" equals the text of question 1 but has to replace that of question 2. A text split over
    // three strings is compared as joined, and the empty and the non-ASCII text are covered too.
    const QList<QList<BSpacket>> sequences = {
        { Str(100, "Same"), Third(171, "Same"), Str(162, "Why"), Third(172, "Why") },
        { Str(100, "Same"), Four(171, "Sa", "m", "e") },
        { Str(100, "Cut"), Third(171, "Cut and more") },
        { Str(100, "Case"), Third(171, "CASE") },
        { Str(100, "Q"), Third(172, "Q") },
        { Str(100, "Q"), Str(162, "Q"), Third(171, "Q") },
        { Str(100, "Q"), Str(162, "E"), Third(172, "E"), Third(172, "Later") },
        { Str(100, "Q"), Byte(107, 1), Third(171, "Q") },
        { Str(100, "One"), Third(171, "One"), Str(100, "Two"), Third(171, "One") },
        { Str(100, "É"), Third(171, "É") },
        { Str(100, ""), Third(171, "") },
    };
    for (const QList<BSpacket>& records : sequences) {
        // The same records go two ways: one by one through the decoder, which gives the expected
        // result, and through the quiz's own reading calls.
        Decoding applied;
        ASSERT_TRUE(applied.Apply(records));
        Quiz read;
        // The positions from StartRead go with every ReadRecord and are handed to EndRead at the
        // end. The quiz is compared only after that, when the read is complete.
        auto positions = read.StartRead(1, 1);
        for (const BSpacket& p : records)
            ASSERT_TRUE(read.ReadRecord(p, positions));
        read.EndRead(positions);
        ASSERT_EQ(Fingerprint(read), Fingerprint(applied.quiz));
        // The explanations are compared one by one because the fingerprint leaves them out. The
        // question counts are already known to be equal from the check above, so the same numbers
        // are valid in both quizzes.
        for (int32_t i = 1; i <= read.QuestionCount(); ++i)
            EXPECT_EQ(
                read.Question(i)->wrongAnswerExplanation, applied.quiz.Question(i)->wrongAnswerExplanation);
    }
}
