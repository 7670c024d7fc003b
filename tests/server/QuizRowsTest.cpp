/*
 * Builds small result tables by hand, hands them to a Quiz as an update, and compares the quiz
 * before and after. A test takes a valid list of tables from fullUpdate or shortUpdate, replaces
 * one or more entries by position, and calls DoUpdateBasedOnRecords, which reads the list by
 * position. The tables are shared pointers with a cursor, so where a test leaves a cursor is part
 * of the input, and the position after the call is part of the result. Two private functions of
 * Quiz, the row reader and the unescaper, are called directly through an access class.
 */
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowTestHelpers.h"
#include "students/studentRecord.h"

#include <gtest/gtest.h>

using RowTests::Names;
using RowTests::Raised;
using RowTests::Table;

// Reaches the quiz's private row operations.
class QuizRowsTestAccess
{
public:
    // Quiz has to name this class as a friend for the two forwarders to compile, so the class sits
    // outside the unnamed namespace, where a friend declaration can reach it.
    static void readFromRecordSet(Quiz& quiz, const pgSQLRecordSet& set) { quiz.readFromRecordSet(set); }
    static QString HTMLunescape(const QString& text, bool htmlLineBreaks, bool backslashEscapes)
    {
        return Quiz::HTMLunescape(text, htmlLineBreaks, backslashEscapes);
    }
};

namespace {

using Sets = QList<std::shared_ptr<pgSQLRecordSet>>;

// One row under two columns, with the cursor on that row. Settings without a column here are not
// what the update tests look at.
std::shared_ptr<pgSQLRecordSet> quizRow(const QString& name)
{
    return Table(Names({ "name", "author" }), { { name, QStringLiteral("Author") } });
}

// A table that has its columns but no rows stands at its end from the start, which is different
// from a null entry: an update accepts the first and may refuse the second.
std::shared_ptr<pgSQLRecordSet> noRows(std::initializer_list<const char*> columns)
{
    return Table(Names(columns));
}

// The eleven tables of a full update, each empty but the quiz row.
Sets fullUpdate(const QString& name = QStringLiteral("Updated"))
{
    // The position gives the meaning: 0 quiz, 1 words, 2 questions, 3 choices, 4 matches, 5
    // additional answers, 6 correct indexes, 7 survey choices, 8 students, 9 answers, 10
    // overrides. Several tables share the same columns, so a swapped pair would not show by its
    // shape.
    return { quizRow(name), noRows({ "word" }), noRows({ "server_id" }),
        noRows({ "question_id", "idx", "choice_text" }),
        noRows({ "question_id", "match1_text", "match2_text" }),
        noRows({ "question_id", "additional_answer" }), noRows({ "question_id", "correct_index" }),
        noRows({ "question_id", "idx", "choice_text" }), noRows({ "server_id" }), noRows({ "student_id" }),
        noRows({ "student_id" }) };
}

// The five-table layout: 0 quiz, 1 questions, 2 students, 3 answers, 4 overrides. It has no words
// and no question details, so the same table has another index here than in fullUpdate: students
// are at 2 instead of 8.
Sets shortUpdate()
{
    return { quizRow(QStringLiteral("Updated")), noRows({ "server_id" }), noRows({ "server_id" }),
        noRows({ "student_id" }), noRows({ "student_id" }) };
}

// Flattens the questions to texts such as "10:ten", so that one comparison covers identifier,
// wording and order. Question numbers start at 1, hence the loop up to and including the count.
QStringList questionTexts(const Quiz& quiz)
{
    QStringList texts;
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i)
        texts.append(QStringLiteral("%1:%2").arg(quiz.Question(i)->ServerID).arg(quiz.Question(i)->question));
    return texts;
}

} // namespace

TEST(QuizRows, TheQuizRowFillsItsTwentySevenSettings)
{
    const QStringList columns = Names({ "name", "author", "moreinfo", "point_display_option",
        "deduct_wrong_amount", "deduct_wrong_type", "do_deduct_wrong", "give_random_order", "hide_desktop",
        "mc_random", "only_show_score", "time_limit_period", "time_limit", "require_to_finish",
        "show_students_results", "use_word_bank", "wb_also_include_more", "wb_clicking", "wb_include_mc",
        "wb_use_fill_blank", "list_name", "quiz_type", "current_status", "list_password_option",
        "updateemail", "creationdate", "creator" });
    // The first row gives each setting a value that differs from empty, zero or false. The second
    // is empty but for "true" and "t", which fall under do_deduct_wrong and give_random_order.
    const auto rows = Table(columns,
        { { "Quiz", "Me", "Read this", "2", "0.5", "1", "1", "1", "1", "1", "1", "2", "90", "1", "1", "1",
              "1", "1", "1", "1", "Class", "6", "3", "2", "me@school.test", "2024-01-02 03:04:05", "u-1" },
            { "", "", "", "", "", "", "true", "t", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                "", "", "", "" } });
    Quiz quiz;
    // The password and the name option have no column, so they get values beforehand to show that
    // reading a row leaves them alone.
    quiz.password = QStringLiteral("not a column");
    quiz.NameOption = 4;
    QuizRowsTestAccess::readFromRecordSet(quiz, *rows);
    EXPECT_EQ(quiz.name, QStringLiteral("Quiz"));
    EXPECT_EQ(quiz.author, QStringLiteral("Me"));
    EXPECT_EQ(quiz.moreInfo, QStringLiteral("Read this"));
    EXPECT_EQ(quiz.PointDisplayOption, 2);
    EXPECT_EQ(quiz.deductWrongAmount, 0.5);
    EXPECT_EQ(quiz.deductWrongType, 1);
    EXPECT_TRUE(quiz.doDeductWrong && quiz.giveRandomOrder && quiz.hideDesktop && quiz.MCRandom
        && quiz.onlyShowScore);
    EXPECT_EQ(quiz.period, 2);
    EXPECT_EQ(quiz.timeLimit, 90);
    EXPECT_TRUE(
        quiz.requireToFinish && quiz.showStudentsResults && quiz.useWordBank && quiz.wbAlsoIncludeMore);
    EXPECT_TRUE(quiz.wbClicking && quiz.wbIncludeMC && quiz.wbUseFillBlank);
    EXPECT_EQ(quiz.listName, QStringLiteral("Class"));
    EXPECT_EQ(quiz.QuizType, 6);
    EXPECT_EQ(quiz.CurrentStatus(), 3);
    EXPECT_EQ(quiz.ListPasswordOption, 2);
    EXPECT_EQ(quiz.EmailOnUpdate, QStringLiteral("me@school.test"));
    EXPECT_EQ(quiz.CreationDate, QStringLiteral("2024-01-02 03:04:05"));
    EXPECT_EQ(quiz.CreatorUserID, QStringLiteral("u-1"));
    EXPECT_EQ(quiz.password, QStringLiteral("not a column"));
    EXPECT_EQ(quiz.NameOption, 4);
    // Reading takes the row the cursor stands on and does not run through the table; the test
    // itself moves on to the second row.
    EXPECT_FALSE(rows->IsEOF());

    rows->MoveNext();
    QuizRowsTestAccess::readFromRecordSet(quiz, *rows);
    EXPECT_EQ(quiz.name, QString());
    EXPECT_FALSE(quiz.doDeductWrong); // "true" is not "1"
    EXPECT_FALSE(quiz.giveRandomOrder);
    // An empty text read into a number gives 0, replacing the 90 of the first row.
    EXPECT_EQ(quiz.timeLimit, 0);

    // A missing column is no error. The author is taken from the row, and the name stays as empty
    // as the previous row left it.
    const auto nameless = Table(Names({ "author" }), { { "Someone" } });
    QuizRowsTestAccess::readFromRecordSet(quiz, *nameless);
    EXPECT_EQ(quiz.name, QString());
    EXPECT_EQ(quiz.author, QStringLiteral("Someone"));
}

TEST(QuizRows, AnUpdateOfTheWrongShapeChangesNothing)
{
    // Eleven tables less one make ten, and below, five plus one make six. Neither is a known
    // layout, so the list is refused by its length, even though the sixth entry is null.
    Sets wrongLength = fullUpdate();
    wrongLength.removeLast();
    Sets tooShort = shortUpdate();
    tooShort.append(nullptr);
    Sets noQuizRow = fullUpdate();
    noQuizRow[0] = nullptr;
    Sets emptyQuizRow = fullUpdate();
    emptyQuizRow[0] = noRows({ "name" });
    // The quiz table has a single row, so one step puts the cursor past it. The update reads the
    // quiz from the current row and does not rewind, so this counts as having no row.
    Sets quizRowPassed = shortUpdate();
    quizRowPassed[0]->MoveNext();
    Sets noQuestions = fullUpdate();
    noQuestions[2] = nullptr;
    Sets noShortQuestions = shortUpdate();
    noShortQuestions[1] = nullptr;
    // A null word table raises an exception, whereas a null question table makes the update return
    // false. The cases keep these two kinds of refusal apart.
    Sets noWords = fullUpdate();
    noWords[1] = nullptr;
    Sets noStudents = shortUpdate();
    noStudents[2] = nullptr;
    Sets noAnswers = fullUpdate();
    // The answer table is needed once there is a student row to load, so the case adds one student
    // before taking the answers away. The override case below does the same in the short layout,
    // where students are at 2 and overrides at 4.
    noAnswers[8] = Table(Names({ "server_id" }), { { "1" } });
    noAnswers[9] = nullptr;
    Sets noOverrides = shortUpdate();
    noOverrides[2] = Table(Names({ "server_id" }), { { "1" } });
    noOverrides[4] = nullptr;
    // The outcome is either the returned value as text or the full exception text, so one column
    // can describe both kinds of refusal.
    const struct
    {
        const char* what;
        Sets sets;
        QString outcome;
    } cases[] = {
        { "ten tables", wrongLength, QStringLiteral("false") },
        { "six tables", tooShort, QStringLiteral("false") },
        { "no quiz table", noQuizRow, QStringLiteral("false") },
        { "a quiz table without rows", emptyQuizRow, QStringLiteral("false") },
        { "a quiz table past its row", quizRowPassed, QStringLiteral("false") },
        { "no question table", noQuestions, QStringLiteral("false") },
        { "no question table, short", noShortQuestions, QStringLiteral("false") },
        { "no word table", noWords,
            QStringLiteral("NilObjectException Quiz.DoUpdateBasedOnRecords: the word table is nil.") },
        { "no student table", noStudents,
            QStringLiteral("NilObjectException Quiz.DoUpdateBasedOnRecords: the student table is nil.") },
        { "no answer table for a student", noAnswers,
            QStringLiteral("NilObjectException studentRecord.loadFromRecords: the answer table is nil.") },
        { "no override table for a student", noOverrides,
            QStringLiteral("NilObjectException studentRecord.loadFromRecords: the override table is nil.") },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        quiz.name = QStringLiteral("Original");
        quiz.AddQuestion()->question = QStringLiteral("Q1");
        QString outcome;
        // Raised gives "ok" when nothing was thrown; the returned value counts in that case alone.
        // Otherwise the exception text is compared.
        const QString raised
            = Raised([&] { outcome = quiz.DoUpdateBasedOnRecords(c.sets) ? "true" : "false"; });
        EXPECT_EQ(raised == QStringLiteral("ok") ? outcome : raised, c.outcome) << c.what;
        // Whichever way the update is refused, the quiz must keep its name, its one question and
        // its empty student list. A name already overwritten here would mean that the update
        // changed the quiz before checking its tables.
        EXPECT_EQ(quiz.name, QStringLiteral("Original")) << c.what;
        EXPECT_EQ(quiz.QuestionCount(), 1) << c.what;
        EXPECT_EQ(quiz.StudentCount(), 0) << c.what;
    }
    // Without student rows the answer and override tables are not needed.
    Sets studentsWithoutRows = fullUpdate();
    studentsWithoutRows[9] = nullptr;
    studentsWithoutRows[10] = nullptr;
    Quiz quiz;
    EXPECT_TRUE(quiz.DoUpdateBasedOnRecords(studentsWithoutRows));
    EXPECT_EQ(quiz.name, QStringLiteral("Updated"));
}

TEST(QuizRows, WordsAreAddedOnceInRowOrderFromWhereTheWordTableStands)
{
    Quiz quiz;
    quiz.wbAdditional = Names({ "Apple", "pear" });
    Sets sets = fullUpdate();
    // The cursor is moved past "skipped", so that word is not read. "PEAR" and "apple" match
    // existing words regardless of case, "plum" and "fig" are new, and "Plum" repeats a word added
    // by this same update. Two words are appended, and the existing ones keep their spelling.
    sets[1] = Table(
        Names({ "word" }), { { "skipped" }, { "PEAR" }, { "plum" }, { "apple" }, { "fig" }, { "Plum" } });
    sets[1]->MoveNext();
    ASSERT_TRUE(quiz.DoUpdateBasedOnRecords(sets));
    EXPECT_EQ(quiz.wbAdditional, Names({ "Apple", "pear", "plum", "fig" }));
    EXPECT_TRUE(sets[1]->IsEOF());
}

TEST(QuizRows, QuestionRowsRefillTheirQuestionsOrAppendNewOnes)
{
    Quiz quiz;
    // The quiz starts with identifiers 10, 0 and 30. The 0 stands for a question that has no row
    // on the server yet, and the old choice shows later which questions were refilled.
    for (const auto& [id, text] : { std::pair(10, "ten"), std::pair(0, "no row"), std::pair(30, "thirty") }) {
        const auto question = quiz.AddQuestion();
        question->ServerID = id;
        question->question = QString::fromUtf8(text);
        question->SetChoice(1, QStringLiteral("old choice"));
    }
    Sets sets = fullUpdate();
    // Row "30" refills the third question and "44" appends a fourth. The empty identifier reads as
    // 0 and so finds the second question. The second "44" finds the question appended two rows
    // earlier and overwrites its text instead of adding a fifth.
    sets[2] = Table(Names({ "server_id", "question", "question_type" }),
        { { "30", "thirty again", "1" }, { "44", "new", "2" }, { "", "was without row", "3" },
            { "44", "new twice", "2" } });
    // Choice rows are tied to their question by question_id, not by row order, and idx says which
    // choice is set: "30", "1" becomes choice 1 of the third question.
    sets[3]
        = Table(Names({ "question_id", "idx", "choice_text" }), { { "30", "1", "A" }, { "44", "2", "B" } });
    sets[2]->MoveToEnd(); // the question table is read from its first row
    ASSERT_TRUE(quiz.DoUpdateBasedOnRecords(sets));
    EXPECT_EQ(
        questionTexts(quiz), Names({ "10:ten", "0:was without row", "30:thirty again", "44:new twice" }));
    EXPECT_EQ(quiz.Question(1)->Choice(1), QStringLiteral("old choice")); // no row names it
    EXPECT_EQ(quiz.Question(3)->Choice(1), QStringLiteral("A"));
    EXPECT_EQ(quiz.Question(4)->Choice(2), QStringLiteral("B"));
    // An appended question must also get its number and its quiz, since both are set by the quiz
    // and not by the row.
    EXPECT_EQ(quiz.Question(4)->index, 4);
    EXPECT_EQ(quiz.Question(4)->parent, &quiz);
    EXPECT_EQ(quiz.Question(2)->questionType, 3);
    // The detail tables are left at their end as well. Of these nine, the question and choice
    // tables have rows, so they are the ones where the cursor really had to move.
    for (int i = 2; i <= 10; ++i)
        EXPECT_TRUE(sets[i]->IsEOF()) << i;

    // The short layout gives the questions no detail rows.
    Sets shortSets = shortUpdate();
    shortSets[1] = Table(Names({ "server_id", "question" }), { { "30", "short" } });
    ASSERT_TRUE(quiz.DoUpdateBasedOnRecords(shortSets));
    EXPECT_EQ(quiz.Question(3)->question, QStringLiteral("short"));
    // The choice loaded by the full update survives, because a layout without choice rows must not
    // be taken as a question without choices.
    EXPECT_EQ(quiz.Question(3)->Choice(1), QStringLiteral("A"));
}

TEST(QuizRows, StudentRowsRefillOrAppendAndNewStudentsMakeCopyDetectionRunAgain)
{
    Quiz quiz;
    quiz.AddQuestion()->ServerID = 5;
    const auto existing = quiz.AddStudent();
    existing->ServerID = 70;
    existing->Name = QStringLiteral("Old name");
    Sets sets = shortUpdate();
    sets[2] = Table(Names({ "server_id", "name" }), { { "70", "Ada" } });
    // Answers for student 71 are already present although the first update has no row for that
    // student. They must be passed over without creating one. The question_id 5 leads to question
    // number 1, which is the number the student is asked for.
    sets[3] = Table(Names({ "student_id", "question_id", "mc_answer_given" }),
        { { "70", "5", "2" }, { "71", "5", "4" } });
    sets[4] = Table(Names({ "student_id", "question_id", "force_correct" }), { { "71", "5", "1" } });
    quiz.DidCalculateCheating = true;
    ASSERT_TRUE(quiz.DoUpdateBasedOnRecords(sets));
    EXPECT_EQ(quiz.StudentCount(), 1);
    EXPECT_EQ(existing->Name, QStringLiteral("Ada"));
    EXPECT_EQ(existing->MCAnswerGiven(1), 2);
    // The flag stays set because student 70 was refilled in place and no student was added.
    EXPECT_TRUE(quiz.DidCalculateCheating);

    // The other tables are reused as the first call left them. This works because the update
    // leaves the quiz table on its row, and finds the rows for 71 in the answer and override
    // tables wherever their cursors stood. Student 70 has no row this time and is kept, so the
    // count becomes 2.
    sets[2] = Table(Names({ "server_id", "name" }), { { "71", "Bea" } });
    ASSERT_TRUE(quiz.DoUpdateBasedOnRecords(sets));
    ASSERT_EQ(quiz.StudentCount(), 2);
    const auto added = quiz.Student(2);
    EXPECT_EQ(added->Name, QStringLiteral("Bea"));
    EXPECT_EQ(added->parent, &quiz);
    EXPECT_EQ(added->MCAnswerGiven(1), 4);
    EXPECT_EQ(added->ForceCorrect(1), 1);
    EXPECT_FALSE(quiz.DidCalculateCheating);
}

TEST(QuizRows, ARefusedRowLeavesTheWholeQuizAsItWas)
{
    Quiz quiz;
    quiz.name = QStringLiteral("Original");
    quiz.wbAdditional = Names({ "kept" });
    Sets sets = fullUpdate();
    sets[1] = Table(Names({ "word" }), { { "new word" } });
    sets[2] = Table(Names({ "server_id", "question" }), { { "1", "first" }, { "2", "second" } });
    // The bad index belongs to the second question. The word, the first question and the student
    // are valid on their own, so the checks below show that a single refused row also holds back
    // the good ones.
    sets[3] = Table(Names({ "question_id", "idx", "choice_text" }), { { "2", "40", "bad" } });
    sets[8] = Table(Names({ "server_id", "name" }), { { "9", "Ada" } });
    EXPECT_EQ(Raised([&] { quiz.DoUpdateBasedOnRecords(sets); }),
        QStringLiteral(
            "OutOfBoundsException questionRecord.loadFromRecords: a choices row's \"idx\" 40 is outside 0 "
            "to 26."));
    EXPECT_EQ(quiz.name, QStringLiteral("Original"));
    EXPECT_EQ(quiz.wbAdditional, Names({ "kept" }));
    EXPECT_EQ(quiz.QuestionCount(), 0);
    EXPECT_EQ(quiz.StudentCount(), 0);
}

TEST(QuizRows, UnescapingFollowsItsTableInOrder)
{
    const QString lineEnd = QStringLiteral("\n");
    // Each case fixes a rule of order or context. "&amp;lt;" becomes "<" because the ampersand is
    // replaced before the entity it uncovers. "&lt;&gt;" turns into one not-equal sign, while
    // "&lt;=" stays two characters. "&lt;BR&gt;" gives a line end, so an escaped tag counts as a
    // tag. A backslash with "R" is a line end without HTML line breaks and plain text with them,
    // and a raw line feed is dropped while a carriage return stays.
    const struct
    {
        const char* text;
        bool htmlLineBreaks;
        bool backslashEscapes;
        QString expected;
    } cases[] = {
        { "&amp;lt;", false, false, QStringLiteral("<") },
        { "&lt;=", false, false, QStringLiteral("<=") },
        { "&lt;&gt;", false, false, QStringLiteral("\u2260") },
        { "it's", false, false, QStringLiteral("it\u2018s") },
        { "fish Fish flag", false, false, QStringLiteral("\uFB01sh Fish \uFB02ag") },
        { "&AUML; &Auml;", false, false, QStringLiteral("&AUML; \u00C4") },
        { "&#145;&#8730;&nbsp;&#131;", false, false, QStringLiteral("\u2018\u221A\u00A0\u0192") },
        { "\xe2\x88\x9a\xc3\x91", false, false, QStringLiteral("\u20AC") },
        { "a<br>b", true, false, QStringLiteral("a") + lineEnd + QStringLiteral("b") },
        { "a\\rb", true, false, QStringLiteral("a\\rb") },
        { "a<br>b", false, false, QStringLiteral("a<br>b") },
        { "a\\Rb", false, false, QStringLiteral("a") + lineEnd + QStringLiteral("b") },
        { "&lt;BR&gt;", true, false, lineEnd },
        { "a\nb\rc", false, false, QStringLiteral("ab\rc") },
        { "a\\\"b", true, true, QStringLiteral("a\"b") },
        { "a\\\"b", true, false, QStringLiteral("a\\\"b") },
        { "\\\\'", false, true, QStringLiteral("\\\u2018") },
        { "\\\\x", false, true, QStringLiteral("\\x") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            QuizRowsTestAccess::HTMLunescape(QString::fromUtf8(c.text), c.htmlLineBreaks, c.backslashEscapes),
            c.expected)
            << c.text;
    }
    // A zero character cannot be part of the table above, since fromUtf8 on a plain char pointer
    // stops at the first one. It is therefore put into the string as a QChar, and the unescaper
    // removes it.
    EXPECT_EQ(QuizRowsTestAccess::HTMLunescape(
                  QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false, false),
        QStringLiteral("ab"));
}

TEST(QuizRows, TheDatabaseTextsNameTheVendorsDomainFromTheSettings)
{
    // The variable belongs to the whole process and the text is built at each call, so setting it
    // here takes effect at once. The checks are of the kind that continues after a failure, so the
    // variable is removed again even when the first one fails.
    qputenv("PELLIDOR_WEB_DOMAIN", "school-results.test");
    EXPECT_EQ(Quiz::kResults_ErrorDeletingStudentsExplainWendrake(),
        QStringLiteral(
            "The students selected could not be deleted. The school-results.test server could not be "
            "reached. Make sure you are connected to the Internet and try again."));
    qunsetenv("PELLIDOR_WEB_DOMAIN");
    EXPECT_TRUE(Quiz::kResults_ErrorDeletingQuestionsExplainWendrake().contains(
        QStringLiteral(" brelvox.test server ")));
    // The "%x" is a placeholder that the caption still contains when it is returned; the caller
    // has to fill it in.
    EXPECT_EQ(Quiz::kQuiz_UploadDefaultCaption(), QStringLiteral("Saving quiz on %x..."));
    EXPECT_EQ(Quiz::kQuiz_ServerAddrUnknown(), QStringLiteral("Unknown"));
}
