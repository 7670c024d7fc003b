/*
 * Checks how a student record keeps answers by question number, how those entries follow deleted
 * and reordered questions, and what its matching, password and reset methods return. The map tests
 * share the table from answerKinds(), whose rows wrap a map's typed setter and getter behind one
 * signature, so one loop body serves all rows. Matching counts depend on the question's type and
 * pairs, so that test builds a quiz first and takes its student from it. Reading a multiple-select
 * answer can itself add an entry, which decides the order of some checks.
 */
#include "students/studentRecord.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Reaches the record's private helper that no program path calls yet.
class studentRecordTestAccess
{
public:
    // Compiles only while studentRecord grants this class access to its private members, so
    // renaming the class or moving it into the namespace below would break it.
    static QStringList matchDictionaryToArray(const QHash<int32_t, int32_t>& map)
    {
        return studentRecord::matchDictionaryToArray(map);
    }
};

namespace {

using Map = studentRecord::AnswerMap;

// One answer kind: how to store a distinguishable value under a question, how to read it back
// as text, and what a question without an entry reads.
struct AnswerKind
{
    const char* name;
    Map map;
    // Turns the int into the map's own type. Pass values that read differently from noAnswer, or a
    // stored entry cannot be told from a missing one.
    std::function<void(studentRecord&, int32_t question, int value)> store;
    std::function<QString(studentRecord&, int32_t question)> read;
    QString noAnswer;
};

// TGPoints stores v + 0.5, so 10 goes in as 10.5. A matching answer also needs a left item, and
// its row uses item 1 for both storing and reading. A new answer map needs a row here to be
// covered by the loops.
std::vector<AnswerKind> answerKinds()
{
    return {
        { "MCAnswerGiven", Map::MCAnswerGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetMCAnswerGiven(q, v); },
            [](studentRecord& s, int32_t q) { return QString::number(s.MCAnswerGiven(q)); },
            QStringLiteral("0") },
        { "TAAnswerGiven", Map::TAAnswerGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetTAAnswerGiven(q, QString::number(v)); },
            [](studentRecord& s, int32_t q) { return s.TAAnswerGiven(q); }, QString() },
        { "TGAnswerGiven", Map::TGAnswerGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetTGAnswerGiven(q, QString::number(v)); },
            [](studentRecord& s, int32_t q) { return s.TGAnswerGiven(q); }, QString() },
        { "TGPoints", Map::TGPoints, [](studentRecord& s, int32_t q, int v) { s.SetTGPoints(q, v + 0.5); },
            [](studentRecord& s, int32_t q) { return QString::number(s.TGPoints(q)); },
            QStringLiteral("-1") },
        { "TrueFalseAnswer", Map::TrueFalseAnswer,
            [](studentRecord& s, int32_t q, int v) { s.SetTrueFalseAnswer(q, v); },
            [](studentRecord& s, int32_t q) { return QString::number(s.TrueFalseAnswer(q)); },
            QStringLiteral("0") },
        { "ForceCorrect", Map::ForceCorrect,
            [](studentRecord& s, int32_t q, int v) { s.SetForceCorrect(q, v); },
            [](studentRecord& s, int32_t q) { return QString::number(s.ForceCorrect(q)); },
            QStringLiteral("0") },
        { "MTAnswersGiven", Map::MTAnswersGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetMTAnswerGiven(q, 1, v); },
            [](studentRecord& s, int32_t q) { return QString::number(s.MTAnswerGiven(q, 1)); },
            QStringLiteral("-1") },
        { "TGNotes", Map::TGNotes,
            [](studentRecord& s, int32_t q, int v) { s.SetTGNotes(q, QString::number(v)); },
            [](studentRecord& s, int32_t q) { return s.TGNotes(q); }, QString() },
        { "MSAnswersGiven", Map::MSAnswersGiven,
            [](studentRecord& s, int32_t q, int v) {
                // A new list for each call, because the record keeps the pointer it is given; one
                // shared list would make all questions read the same.
                auto chosen = std::make_shared<integerArray>();
                chosen->integers = { v, v + 1 };
                s.SetMSAnswerGiven(q, chosen);
            },
            [](studentRecord& s, int32_t q) {
                // MSAnswerGiven stores an empty list when the question has none, so this read can
                // add an entry that StoredQuestions then lists.
                QStringList texts;
                for (int32_t n : s.MSAnswerGiven(q)->integers)
                    texts.append(QString::number(n));
                return texts.join(u',');
            },
            QString() },
        { "NMAnswerGiven", Map::NMAnswerGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetNumericAnswerGiven(q, QString::number(v)); },
            [](studentRecord& s, int32_t q) { return s.NumericAnswerGiven(q); }, QString() },
        { "SVAnswerGiven", Map::SVAnswerGiven,
            [](studentRecord& s, int32_t q, int v) { s.SetSVAnswerGiven(q, v); },
            [](studentRecord& s, int32_t q) { return QString::number(s.SVAnswerGiven(q)); },
            QStringLiteral("-1") },
    };
}

// A quiz with one matching question of four pairs at position 1 and a multiple-choice question
// at position 2.
struct MatchingQuiz
{
    Quiz quiz;
    std::shared_ptr<studentRecord> student;
    MatchingQuiz()
    {
        // Question numbers follow the order of these calls, so the matching question must be added
        // first to become number 1.
        auto matching = quiz.AddQuestion();
        matching->questionType = questionRecord::kMatching;
        matching->matches
            = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
        // Right item i is the correct match for left item i, so 0 with 0 is correct and 1 with 2
        // is not.
        matching->matches2
            = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
        quiz.AddQuestion()->questionType = questionRecord::kMultipleChoice;
        student = quiz.AddStudent();
    }
};

} // namespace

// Runs the same checks with and without a quiz, which shows that the answer getters need no
// parent. Question -5 gives the no-answer value instead of an error.
TEST(studentRecord, NewRecordHasEmptyFieldsAndReadsNoAnswerEverywhere)
{
    Quiz quiz;
    studentRecord plain;
    studentRecord owned(&quiz, 3);
    EXPECT_EQ(plain.index, 0);
    EXPECT_EQ(plain.parent, nullptr);
    EXPECT_EQ(owned.index, 3);
    EXPECT_EQ(owned.parent, &quiz);
    for (studentRecord* s : { &plain, &owned }) {
        EXPECT_TRUE(s->Name.isEmpty());
        EXPECT_TRUE(s->ID.isEmpty());
        EXPECT_TRUE(s->Password.isEmpty());
        EXPECT_TRUE(s->Email.isEmpty());
        EXPECT_TRUE(s->BrowserID.isEmpty());
        EXPECT_TRUE(s->LDAPDistinguishedName.isEmpty());
        EXPECT_EQ(s->ServerID, 0);
        EXPECT_EQ(s->CurrentStatus, 0);
        EXPECT_EQ(s->TimeLimitAlreadyUsed, 0);
        EXPECT_FALSE(s->TimeTaken.isValid());
        EXPECT_EQ(s->GraderNotes, nullptr);
        for (const AnswerKind& kind : answerKinds()) {
            EXPECT_EQ(kind.read(*s, 3), kind.noAnswer) << kind.name;
            EXPECT_EQ(kind.read(*s, -5), kind.noAnswer) << kind.name;
        }
    }
}

// A deletion removes the question's own entry and lowers each higher number by one; lower numbers
// stay, and values move with their numbers. Question 4 has no entry at first, so the maps also
// have a gap to carry along.
TEST(studentRecord, EveryAnswerMapStoresReadsAndFollowsDeletedQuestions)
{
    for (const AnswerKind& kind : answerKinds()) {
        studentRecord s;
        for (int32_t q : { 1, 2, 3, 5 })
            kind.store(s, q, 10 * q);
        EXPECT_EQ(s.StoredQuestions(kind.map), (QList<int32_t> { 1, 2, 3, 5 })) << kind.name;
        // The other maps gain nothing.
        for (const AnswerKind& other : answerKinds()) {
            if (other.map != kind.map) {
                EXPECT_TRUE(s.StoredQuestions(other.map).isEmpty())
                    << kind.name << " leaked into " << other.name;
            }
        }
        const QString was1 = kind.read(s, 1);
        const QString was3 = kind.read(s, 3);
        const QString was5 = kind.read(s, 5);
        EXPECT_NE(was1, kind.noAnswer) << kind.name;
        EXPECT_NE(was3, was5) << kind.name;

        // A later value replaces the earlier one.
        kind.store(s, 2, 99);
        EXPECT_NE(kind.read(s, 2), kind.read(s, 1)) << kind.name;

        // The entry of 2 goes, 3 becomes 2 and 5 becomes 4, so the gap moves from 4 to 3.
        s.DeleteQuestion(2);
        EXPECT_EQ(s.StoredQuestions(kind.map), (QList<int32_t> { 1, 2, 4 })) << kind.name;
        EXPECT_EQ(kind.read(s, 1), was1) << kind.name;
        EXPECT_EQ(kind.read(s, 2), was3) << kind.name;
        EXPECT_EQ(kind.read(s, 4), was5) << kind.name;

        // Deleting a question without an entry still moves the higher ones down.
        s.DeleteQuestion(3);
        EXPECT_EQ(s.StoredQuestions(kind.map), (QList<int32_t> { 1, 2, 3 })) << kind.name;
        EXPECT_EQ(kind.read(s, 3), was5) << kind.name;
        // Deleting above every entry changes nothing.
        s.DeleteQuestion(9);
        EXPECT_EQ(s.StoredQuestions(kind.map), (QList<int32_t> { 1, 2, 3 })) << kind.name;
    }
}

// The braces passed to MoveQuestions map old numbers to new ones. Question 3 goes to 1 while 1
// goes to 2, so moving entries one by one in place could overwrite an answer that still has to
// move.
TEST(studentRecord, EveryAnswerMapFollowsReorderedQuestions)
{
    for (const AnswerKind& kind : answerKinds()) {
        studentRecord s;
        // Answers to questions 1 to 4 of a quiz of four, and one kept under a number beyond it.
        for (int32_t q : { 1, 2, 3, 4, 9 })
            kind.store(s, q, 10 * q);
        const QString was[]
            = { QString(), kind.read(s, 1), kind.read(s, 2), kind.read(s, 3), kind.read(s, 4) };
        const QString was9 = kind.read(s, 9);

        // New order 3, 1, 4; question 2 leaves the quiz.
        s.MoveQuestions({ { 3, 1 }, { 1, 2 }, { 4, 3 } }, 4);

        // The second argument, 4, is the old number of questions. Question 2 is within it but
        // absent from the map, so its entry is dropped; 9 lies beyond it and stays where it is.
        EXPECT_EQ(s.StoredQuestions(kind.map), (QList<int32_t> { 1, 2, 3, 9 })) << kind.name;
        EXPECT_EQ(kind.read(s, 1), was[3]) << kind.name;
        EXPECT_EQ(kind.read(s, 2), was[1]) << kind.name;
        EXPECT_EQ(kind.read(s, 3), was[4]) << kind.name;
        // Old question 4 now sits at 3 and nothing took its place. This read has to follow the
        // StoredQuestions check, because for multiple-select lists it stores an empty list under
        // 4.
        EXPECT_EQ(kind.read(s, 4), kind.noAnswer) << kind.name;
        EXPECT_EQ(kind.read(s, 9), was9) << kind.name;
    }
}

// An entry with the no-answer value still counts as stored: setting a multiple-choice answer to 0
// lists question 2. Numeric answers differ, since setting an empty text removes the entry or adds
// none.
TEST(studentRecord, NoAnswerValuesAreStoredExceptForNumericAnswers)
{
    studentRecord s;
    s.SetMCAnswerGiven(2, 0);
    EXPECT_EQ(s.StoredQuestions(Map::MCAnswerGiven), QList<int32_t> { 2 });
    EXPECT_EQ(s.MCAnswerGiven(2), 0);

    s.SetNumericAnswerGiven(5, QStringLiteral("12.5"));
    EXPECT_EQ(s.NumericAnswerGiven(5), QStringLiteral("12.5"));
    s.SetNumericAnswerGiven(5, QString());
    EXPECT_TRUE(s.StoredQuestions(Map::NMAnswerGiven).isEmpty());
    s.SetNumericAnswerGiven(6, QString());
    EXPECT_TRUE(s.StoredQuestions(Map::NMAnswerGiven).isEmpty());

    s.SetTGPoints(1, 2.5);
    EXPECT_EQ(s.TGPoints(1), 2.5);
    EXPECT_EQ(s.TGPoints(7), -1.0);
}

// The getter hands out the stored list itself, so a change made through the returned pointer, or
// through the pointer given to the setter, changes the record's answer.
TEST(studentRecord, MultipleSelectListsAreSharedNotCopied)
{
    studentRecord s;
    auto first = s.MSAnswerGiven(4);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->integers.isEmpty());
    EXPECT_EQ(s.StoredQuestions(Map::MSAnswersGiven), QList<int32_t> { 4 });
    for (Map other : { Map::MCAnswerGiven, Map::MTAnswersGiven, Map::SVAnswerGiven })
        EXPECT_TRUE(s.StoredQuestions(other).isEmpty());
    first->integers.append(3);
    EXPECT_EQ(s.MSAnswerGiven(4)->integers, QList<int32_t> { 3 });

    auto given = std::make_shared<integerArray>();
    s.SetMSAnswerGiven(6, given);
    given->integers = { 1, 2 };
    EXPECT_EQ(s.MSAnswerGiven(6), given);

    // A stored "nothing" reads as a new empty list, stored in its place.
    s.SetMSAnswerGiven(7, nullptr);
    auto made = s.MSAnswerGiven(7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.MSAnswerGiven(7), made);
}

// The arguments are question, left item and right item. A right item of -1 means unmatched,
// whether it was stored or the pair was never set.
TEST(studentRecord, MatchingAnswersReadBackPerQuestionAndLeftItem)
{
    studentRecord s;
    s.SetMTAnswerGiven(3, 0, 2);
    EXPECT_EQ(s.MTAnswerGiven(3, 0), 2);
    EXPECT_EQ(s.MTAnswerGiven(3, 1), -1);
    EXPECT_EQ(s.MTAnswerGiven(4, 0), -1);
    s.SetMTAnswerGiven(3, 1, -1);
    EXPECT_EQ(s.MTAnswerGiven(3, 1), -1);
    s.SetMTAnswerGiven(3, 0, 1);
    EXPECT_EQ(s.MTAnswerGiven(3, 0), 1);
    EXPECT_EQ(s.MTAnswerGiven(3, 1), -1);

    // After a deletion the old question 3, now 2, keeps its pairs unchanged.
    s.DeleteQuestion(1);
    EXPECT_EQ(s.MTAnswerGiven(2, 0), 1);
    EXPECT_EQ(s.MTAnswerGiven(3, 0), -1);
}

TEST(studentRecord, MatchesCorrectAnsweredAndUsedRightItems)
{
    MatchingQuiz fixture;
    studentRecord& s = *fixture.student;
    EXPECT_EQ(s.MatchesCorrect(1), 0);
    EXPECT_EQ(s.MatchesAnswered(1), 0);
    for (int right = 0; right < 4; ++right)
        EXPECT_FALSE(s.didUseMatch2Number(1, right)) << right;
    // With no answers every left item is unmatched, which reads as right item -1.
    EXPECT_TRUE(s.didUseMatch2Number(1, -1));

    // Left items 0 and 3 get their own right item while 1 and 2 are swapped, so 2 of the 4 answers
    // are correct.
    const int pairs[][2] = { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 3 } };
    for (const auto& pair : pairs)
        s.SetMTAnswerGiven(1, pair[0], pair[1]);
    EXPECT_EQ(s.MatchesCorrect(1), 2);
    EXPECT_EQ(s.MatchesAnswered(1), 4);
    EXPECT_TRUE(s.didUseMatch2Number(1, 2));
    EXPECT_FALSE(s.didUseMatch2Number(1, -1));

    // Left item 2 held right item 1. Clearing it lowers the answered count from 4 to 3, frees
    // right item 1 and makes -1 count as used again.
    s.SetMTAnswerGiven(1, 2, -1);
    EXPECT_EQ(s.MatchesAnswered(1), 3);
    EXPECT_TRUE(s.didUseMatch2Number(1, -1));
    EXPECT_FALSE(s.didUseMatch2Number(1, 1));

    // Other types count nothing, whatever is stored for them.
    s.SetMTAnswerGiven(2, 0, 0);
    EXPECT_EQ(s.MatchesCorrect(2), 0);
    EXPECT_EQ(s.MatchesAnswered(2), 0);

    // Question numbers the quiz does not have are refused, never read out of bounds.
    for (int32_t q : { 0, 3, -1 })
        EXPECT_THROW(s.MatchesCorrect(q), OutOfBoundsException) << q;
    EXPECT_THROW(s.didUseMatch2Number(7, 0), OutOfBoundsException);
}

// The key is the left item and becomes the position in the list; the value is the right item
// written as a number. Keys 0 and 2 give three elements, with an empty text at the missing 1.
TEST(studentRecord, MatchDictionaryToArrayFillsHoles)
{
    EXPECT_EQ(studentRecordTestAccess::matchDictionaryToArray({ { 0, 2 }, { 2, 0 } }),
        (QStringList { QStringLiteral("2"), QString(), QStringLiteral("0") }));
    EXPECT_EQ(studentRecordTestAccess::matchDictionaryToArray({ { 1, -1 } }),
        (QStringList { QString(), QStringLiteral("-1") }));
    EXPECT_TRUE(studentRecordTestAccess::matchDictionaryToArray({}).isEmpty());
    // A damaged left item makes no huge array.
    EXPECT_TRUE(studentRecordTestAccess::matchDictionaryToArray({ { -4, 1 }, { 2000000000, 1 } }).isEmpty());
}

// Clears the identity, the status and the answer maps, but keeps the index, the parent, the
// browser id and both times. Code that reuses a record and wants those reset has to do it itself.
TEST(studentRecord, InitKeepsPlaceTimesAndNotes)
{
    Quiz quiz;
    studentRecord s(&quiz, 2);
    s.Name = QStringLiteral("Ann");
    s.ID = QStringLiteral("7");
    s.Password = QStringLiteral("pw");
    s.Email = QStringLiteral("a@example.test");
    s.LDAPDistinguishedName = QStringLiteral("uid=ann");
    s.ServerID = 5;
    s.CurrentStatus = -1;
    s.BrowserID = QStringLiteral("b1");
    s.TimeTaken = QDateTime::fromSecsSinceEpoch(1000);
    s.TimeLimitAlreadyUsed = 30;
    for (const AnswerKind& kind : answerKinds())
        kind.store(s, 1, 4);
    s.init();
    EXPECT_TRUE(s.Name.isEmpty());
    EXPECT_TRUE(s.ID.isEmpty());
    EXPECT_TRUE(s.Password.isEmpty());
    EXPECT_TRUE(s.Email.isEmpty());
    EXPECT_TRUE(s.LDAPDistinguishedName.isEmpty());
    EXPECT_EQ(s.ServerID, 0);
    EXPECT_EQ(s.CurrentStatus, 0);
    // Asks for the stored numbers instead of reading the answers, because reading a
    // multiple-select answer would add an entry.
    for (const AnswerKind& kind : answerKinds())
        EXPECT_TRUE(s.StoredQuestions(kind.map).isEmpty()) << kind.name;
    EXPECT_EQ(s.index, 2);
    EXPECT_EQ(s.parent, &quiz);
    EXPECT_EQ(s.BrowserID, QStringLiteral("b1"));
    EXPECT_EQ(s.TimeTaken, QDateTime::fromSecsSinceEpoch(1000));
    EXPECT_EQ(s.TimeLimitAlreadyUsed, 30);
}

// The kind picks the field that serves as the password: 0 is Password, 1 is ID, 2 is Email. Kinds
// 3 and -1 give an empty text and no error, so a caller cannot tell them from an unset field.
TEST(studentRecord, PasswordKindsAndServerID)
{
    studentRecord s;
    s.Password = QStringLiteral("secret");
    s.ID = QStringLiteral("id9");
    s.Email = QStringLiteral("s@example.test");
    EXPECT_EQ(s.GetPassword(0), QStringLiteral("secret"));
    EXPECT_EQ(s.GetPassword(1), QStringLiteral("id9"));
    EXPECT_EQ(s.GetPassword(2), QStringLiteral("s@example.test"));
    EXPECT_TRUE(s.GetPassword(3).isEmpty());
    EXPECT_TRUE(s.GetPassword(-1).isEmpty());

    IDable& idable = s;
    idable.SetServerID(17, 2);
    EXPECT_EQ(idable.GetServerID(), 17);
}
