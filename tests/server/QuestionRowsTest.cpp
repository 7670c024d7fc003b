/*
 * Checks both directions of a questionRecord's database traffic: WriteToDatabase turns a question
 * into an ordered list of insert rows, and loadFromRecords fills a question from result tables.
 * The writing tests build a question in memory and compare table names, column names and values,
 * so the order of rows and columns is pinned down too. The reading tests build small tables of
 * text cells, pass them by position, and check which fields change, which stay and where the
 * cursors end. Refusals are caught through Raised and compared as text. The tests share only
 * constant column lists and one question builder.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowTestHelpers.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <gtest/gtest.h>
#include <limits>

using RowTests::Column;
using RowTests::ColumnNames;
using RowTests::Names;
using RowTests::Raised;
using RowTests::Table;
using RowTests::Tables;

namespace {

// The order counts: tests compare this list with ColumnNames as a whole, so a column moved in the
// writer fails here just as a missing one does. The partial credit test also uses it as the base
// into which it inserts the five extra columns.
const QStringList kQuestionColumnsWithoutPartialCredit = Names({ "essay_is_single_line", "true_false_answer",
    "mc_correct_answer", "point_value", "question", "question_type", "ta_correct_answer", "ta_answer_type",
    "nm_correct_answer", "nm_calculator_type", "nm_full_allow", "nm_full_allow_is_percent",
    "nm_full_allow_range_type", "nm_partial_do_allow", "wrong_answer_explanation", "results_id", "idx" });

// Builds the question inside the given quiz, so its row can refer to that quiz and carry a
// position. Callers rely on exactly four choices: the question's row is then at 0, the choices at
// 1 to 4 and attachments from 5 on.
std::shared_ptr<questionRecord> multipleChoice(Quiz& quiz)
{
    auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kMultipleChoice;
    question->question = QStringLiteral("Which planet?");
    // Choices are numbered from 1, and MCCorrectAnswer uses the same numbers, so 3 below means
    // "Choice 3".
    for (int i = 1; i <= 4; ++i)
        question->SetChoice(i, QStringLiteral("Choice %1").arg(i));
    question->MCCorrectAnswer = 3;
    question->pointValue = 2.5;
    question->wrongAnswerExplanation = QStringLiteral("Look again.");
    return question;
}

// The rows of the "questions" table and its child tables as the server gives them back.
const QStringList kQuestionFields
    = Names({ "server_id", "essay_is_single_line", "true_false_answer", "mc_correct_answer", "point_value",
        "question", "question_type", "ta_correct_answer", "ta_answer_type", "wrong_answer_explanation",
        "nm_correct_answer", "nm_calculator_type", "nm_full_allow", "nm_full_allow_is_percent",
        "nm_full_allow_range_type", "nm_partial_do_allow", "nm_partial_award_amt", "nm_partial_award_type",
        "nm_partial_allow", "nm_partial_allow_is_percent", "nm_partial_allow_range_type" });

} // namespace

// The list starts with the question's own row, so choice number i is found at index i. No partial
// credit flag is set here, which is why the shorter column list is expected.
TEST(QuestionRowsWriting, AMultipleChoiceQuestionGivesItsRowThenOneRowPerChoice)
{
    Quiz quiz;
    const auto question = multipleChoice(quiz);
    const auto actions = question->WriteToDatabase(true);
    EXPECT_EQ(Tables(actions), Names({ "questions", "choices", "choices", "choices", "choices" }));
    const DatabaseInsertAction& row = *actions.at(0);
    EXPECT_EQ(ColumnNames(row), kQuestionColumnsWithoutPartialCredit);
    // DestID ties the row to the object that is to receive the new identifier. The choice rows
    // below carry a null one, since nothing is waiting for their identifiers.
    EXPECT_EQ(row.DestID, question.get());
    EXPECT_EQ(Column(row, "essay_is_single_line"), RowValue(false));
    EXPECT_EQ(Column(row, "true_false_answer"), RowValue(0));
    EXPECT_EQ(Column(row, "mc_correct_answer"), RowValue(3));
    EXPECT_EQ(Column(row, "point_value"), RowValue(2.5));
    EXPECT_EQ(Column(row, "question"), RowValue(QStringLiteral("Which planet?")));
    EXPECT_EQ(Column(row, "question_type"), RowValue(1));
    EXPECT_EQ(Column(row, "wrong_answer_explanation"), RowValue(QStringLiteral("Look again.")));
    // The reference to the quiz is held as an object pointer, not as a number, so it can be
    // written down before the quiz has an identifier. The cast gives RowValue the base class
    // pointer to compare with.
    EXPECT_EQ(Column(row, "results_id"), RowValue(static_cast<IDable*>(&quiz)));
    EXPECT_EQ(Column(row, "idx"), RowValue(QStringLiteral("1")));
    for (int i = 1; i <= 4; ++i) {
        const DatabaseInsertAction& choice = *actions.at(i);
        EXPECT_EQ(ColumnNames(choice), Names({ "idx", "question_id", "choice_text" }));
        EXPECT_EQ(Column(choice, "idx"), RowValue(QString::number(i)));
        EXPECT_EQ(Column(choice, "question_id"), RowValue(static_cast<IDable*>(question.get())));
        EXPECT_EQ(Column(choice, "choice_text"), RowValue(QStringLiteral("Choice %1").arg(i)));
        EXPECT_EQ(choice.DestID, nullptr);
        // The row points at a question that has no server identifier yet, so it is not ready to be
        // sent.
        EXPECT_TRUE(choice.HasBlankIDField());
    }
    // Once the question row is in, the question holds its identifier and its child rows can go.
    question->SetServerID(77, 0);
    // The same action, built before SetServerID, now reports no blank field. The identifier is
    // therefore looked up through the pointer when asked for, and the rows need not be built again
    // after the parent is inserted.
    EXPECT_FALSE(actions.at(1)->HasBlankIDField());
}

// All the partial credit fields are filled in before the first write, so the two writes differ
// only in NumericPartialDoAllow. Values left over in those fields must not bring their columns
// back while the flag is off.
TEST(QuestionRowsWriting, PartialCreditColumnsComeOnlyWhenPartialCreditIsAllowed)
{
    Quiz quiz;
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kNumeric;
    question->NumericCorrectAnswer = 9.81;
    question->NumericFullAllow = 0.5;
    question->NumericFullAllowIsPercent = true;
    question->NumericFullAllowRangeType = 1;
    question->NumericPartialAllow = 2;
    question->NumericPartialAwardAmt = 50;
    question->NumericPartialAwardType = 1;
    question->NumericPartialAllowIsPercent = true;
    question->NumericPartialAllowRangeType = 2;

    question->NumericPartialDoAllow = false;
    EXPECT_EQ(ColumnNames(*question->WriteToDatabase(false).at(0)), kQuestionColumnsWithoutPartialCredit);

    question->NumericPartialDoAllow = true;
    const auto row = question->WriteToDatabase(false).at(0);
    QStringList expected = kQuestionColumnsWithoutPartialCredit;
    const QStringList partial = Names({ "nm_partial_award_amt", "nm_partial_award_type", "nm_partial_allow",
        "nm_partial_allow_is_percent", "nm_partial_allow_range_type" });
    // The index is 14 in the base list. The five columns go in at 14 to 18, and adding i keeps
    // their order, which pushes "wrong_answer_explanation" to 19, still ahead of "results_id" and
    // "idx".
    const qsizetype at = expected.indexOf(QStringLiteral("wrong_answer_explanation"));
    for (qsizetype i = 0; i < partial.size(); ++i)
        expected.insert(at + i, partial.at(i));
    EXPECT_EQ(ColumnNames(*row), expected);
    EXPECT_EQ(Column(*row, "nm_correct_answer"), RowValue(9.81));
    EXPECT_EQ(Column(*row, "nm_full_allow_is_percent"), RowValue(true));
    EXPECT_EQ(Column(*row, "nm_full_allow_range_type"), RowValue(1));
    // The award amount and the allowance are compared as floating-point values, the type and range
    // codes as integers.
    EXPECT_EQ(Column(*row, "nm_partial_award_amt"), RowValue(50.0));
    EXPECT_EQ(Column(*row, "nm_partial_award_type"), RowValue(1));
    EXPECT_EQ(Column(*row, "nm_partial_allow"), RowValue(2.0));
    EXPECT_EQ(Column(*row, "nm_partial_allow_range_type"), RowValue(2));
}

// Fills every kind of child list on one matching question, so a writer that chose its child tables
// by questionType would lose rows here. The checks below address rows by position: 0 question, 1
// and 2 survey choices, 3 to 5 matches, 6 and 7 choices, 8 and 9 additional answers, 10 and 11
// correct indexes, 12 the attachment.
TEST(QuestionRowsWriting, ChildRowsFollowInTheirFixedOrderWhateverTheType)
{
    Quiz quiz;
    const auto question = quiz.AddQuestion();
    quiz.AddQuestion(); // the question keeps its own position in "idx"
    question->questionType = questionRecord::kMatching;
    question->SurveyChoices = Names({ "Never", "Often" });
    question->matches = Names({ "Paris", "Rome", "Oslo" });
    question->matches2 = Names({ "France", "Italy", "Norway" });
    question->SetChoice(1, QStringLiteral("A"));
    question->SetChoice(3, QStringLiteral("C")); // a gap: each choice keeps its own number
    question->moreCorrectAnswers = Names({ "first", "second" });
    // Deliberately unsorted: the row at index 10 must hold 3, so the list's own order is what gets
    // written.
    question->MSCorrectAnswers = { 3, 1 };
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    // The null entry must be stepped over: two entries here give a single "textresources" row.
    question->resources = { link, nullptr };

    const auto actions = question->WriteToDatabase(true);
    EXPECT_EQ(Tables(actions),
        Names({ "questions", "surveychoices", "surveychoices", "matches", "matches", "matches", "choices",
            "choices", "additionaltaanswers", "additionaltaanswers", "selectcorrectanswers",
            "selectcorrectanswers", "textresources" }));
    EXPECT_EQ(Column(*actions.at(0), "idx"), RowValue(QStringLiteral("1")));
    EXPECT_EQ(ColumnNames(*actions.at(1)), Names({ "idx", "question_id", "choice_text" }));
    // Survey choices count from 0, unlike multiple-choice texts, which count from 1. "Often" is
    // the second entry and so gets "1".
    EXPECT_EQ(Column(*actions.at(2), "idx"), RowValue(QStringLiteral("1")));
    EXPECT_EQ(Column(*actions.at(2), "choice_text"), RowValue(QStringLiteral("Often")));
    for (int i = 0; i < 3; ++i) {
        const DatabaseInsertAction& pair = *actions.at(3 + i);
        EXPECT_EQ(ColumnNames(pair), Names({ "idx", "question_id", "match1_text", "match2_text" }));
        EXPECT_EQ(Column(pair, "idx"), RowValue(int32_t(i))); // a number here, a text elsewhere
        EXPECT_EQ(Column(pair, "match1_text"), RowValue(question->matches.at(i)));
        EXPECT_EQ(Column(pair, "match2_text"), RowValue(question->matches2.at(i)));
    }
    EXPECT_EQ(Column(*actions.at(6), "choice_text"), RowValue(QStringLiteral("A")));
    EXPECT_EQ(Column(*actions.at(7), "idx"), RowValue(QStringLiteral("3")));
    EXPECT_EQ(Column(*actions.at(7), "choice_text"), RowValue(QStringLiteral("C")));
    EXPECT_EQ(ColumnNames(*actions.at(8)), Names({ "question_id", "additional_answer" }));
    EXPECT_EQ(Column(*actions.at(9), "additional_answer"), RowValue(QStringLiteral("second")));
    EXPECT_EQ(ColumnNames(*actions.at(10)), Names({ "question_id", "correct_index" }));
    EXPECT_EQ(Column(*actions.at(10), "correct_index"), RowValue(3));
    // An attachment's row names the resource itself as the receiver of the identifier, while
    // "question_id" points at the question that owns it.
    EXPECT_EQ(actions.at(12)->DestID, link.get());
    EXPECT_EQ(Column(*actions.at(12), "question_id"), RowValue(static_cast<IDable*>(question.get())));

    // The argument decides whether attachments are written: 13 rows with true, and 12 with false
    // because the one "textresources" row drops out. The other child rows come either way.
    EXPECT_EQ(question->WriteToDatabase(false).size(), 12);
    // Writing changed nothing: the gap among the choices is still there.
    EXPECT_EQ(question->Choice(3), QStringLiteral("C"));
}

// A choice's row carries its own number: the correct answer and the students' answers name
// choices by number, so a gap before a choice must neither drop it nor renumber it.
TEST(QuestionRowsWriting, EveryChoiceThatHoldsTextGetsARowUnderItsOwnNumber)
{
    const struct
    {
        const char* name;
        // The braces in the table below initialise this member directly, so the arrays behind it
        // live as long as cases does. A copy of the list would not keep them alive any longer.
        std::initializer_list<std::pair<int, const char*>> choices;
        const char* rows; // "number:text" joined by ";"
    } cases[] = {
        { "no gap", { { 1, "A" }, { 2, "B" }, { 3, "C" }, { 4, "D" } }, "1:A;2:B;3:C;4:D" },
        { "one gap", { { 1, "A" }, { 2, "B" }, { 4, "D" } }, "1:A;2:B;4:D" },
        { "gap first", { { 2, "B" }, { 3, "C" } }, "2:B;3:C" },
        { "first and last", { { 1, "A" }, { 26, "Z" } }, "1:A;26:Z" },
        { "a blank is text", { { 1, " " }, { 3, "C" } }, "1: ;3:C" },
        { "none", {}, "" },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        const auto question = quiz.AddQuestion();
        question->questionType = questionRecord::kMultipleChoice;
        for (const auto& [number, text] : c.choices)
            question->SetChoice(number, QString::fromUtf8(text));
        // Set to 4 in every case, even where choice 4 holds no text, so writing must not depend on
        // the correct answer having a row. In "one gap", renumbering would turn D into 3 and leave
        // this 4 pointing at nothing.
        question->MCCorrectAnswer = 4;
        QStringList rows;
        for (const auto& action : question->WriteToDatabase(false)) {
            // The question's own row comes in the same list and has other columns, so it is
            // skipped before the choice columns are read.
            if (action->TableName != QLatin1String("choices"))
                continue;
            EXPECT_EQ(Column(*action, "question_id"), RowValue(static_cast<IDable*>(question.get())))
                << c.name;
            // Each row becomes "number:text". For "one gap" the loop collects 1:A, 2:B and 4:D,
            // which join to "1:A;2:B;4:D", so a lost row, a changed number and a changed order
            // would all show in one comparison.
            rows.append(Column(*action, "idx").Text() + u':' + Column(*action, "choice_text").Text());
        }
        // With no choices the join gives an empty string, which equals the empty text expected for
        // "none".
        EXPECT_EQ(rows.join(u';'), QString::fromUtf8(c.rows)) << c.name;
    }

    // A styled form under a choice without text makes no row either.
    Quiz quiz;
    const auto question = quiz.AddQuestion();
    question->SetChoice(1, QStringLiteral("A"));
    // Choice 2 gets only a styled form; its plain text stays empty. The plain text alone decides
    // whether there is a row, so this one must yield nothing.
    question->SetStyledChoice(
        2, std::make_shared<FormattedText>(QStringLiteral("B"), FormattedText::kPlainText));
    question->SetChoice(3, QStringLiteral("C"));
    question->SetStyledChoice(
        3, std::make_shared<FormattedText>(QStringLiteral("C"), FormattedText::kPlainText));
    const auto actions = question->WriteToDatabase(false);
    // Stops the test on a wrong row count, because the lines below index into the list. Index 2 is
    // the second choice row, which belongs to choice 3.
    ASSERT_EQ(Tables(actions), Names({ "questions", "choices", "choices" }));
    EXPECT_EQ(Column(*actions.at(2), "idx"), RowValue(QStringLiteral("3")));
    EXPECT_TRUE(Column(*actions.at(2), "styled_choice_text").Text().contains(QStringLiteral("C")));
}

// Works in two stages on one question: first everything can be written, then a null run is added
// to the attachment's text and later to the question's text, to show how differently the two
// failures end.
TEST(QuestionRowsWriting, StyledTextsGoAsHTMLAndAnAttachmentThatFailsCostsOnlyItsRow)
{
    Quiz quiz;
    const auto question = multipleChoice(quiz);
    auto styledFile = std::make_shared<resource>();
    styledFile->type = resource::kStyledText;
    styledFile->myTextFileStyled
        = std::make_shared<FormattedText>(QStringLiteral("x"), FormattedText::kPlainText);
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    question->resources = { styledFile, link };
    question->StyledQuestion
        = std::make_shared<FormattedText>(QStringLiteral("Q"), FormattedText::kPlainText);
    // One changed run is enough to make the markup visible: italic gives the i tags and a text
    // size of 20 gives the span expected below. The attachment's text is left unstyled and comes
    // out as a bare "x".
    question->StyledQuestion->StyleRuns().at(0)->Italic = true;
    question->SetStyledChoice(
        2, std::make_shared<FormattedText>(QStringLiteral("two"), FormattedText::kPlainText));
    question->StyledChoice(2)->StyleRuns().at(0)->TextSize = 20;
    const auto actions = question->WriteToDatabase(true);
    EXPECT_EQ(Column(*actions.at(0), "styled_question"), RowValue(QStringLiteral("<i>Q</i>")));
    // Position 6 is directly after "question_type", which is at 5 in the base list. The column
    // exists only when the question has a styled text, so it is not part of that list.
    EXPECT_EQ(ColumnNames(*actions.at(0)).indexOf(QStringLiteral("styled_question")), 6);
    // Choice 1 has no styled form, so its row lacks the column altogether instead of carrying an
    // empty value.
    EXPECT_FALSE(actions.at(1)->Data->HasKey(QStringLiteral("styled_choice_text")));
    EXPECT_EQ(Column(*actions.at(2), "styled_choice_text"),
        RowValue(QStringLiteral("<span style='font-size: 20px; '>two</span>")));
    // Skips the question's row and the four choice rows, leaving only the attachments.
    EXPECT_EQ(Tables(actions).mid(5), Names({ "textresources", "textresources" }));
    EXPECT_EQ(Column(*actions.at(5), "textdata"), RowValue(QStringLiteral("x")));

    // A styled text with a missing run cannot be written: the attachment loses its row, the
    // question keeps the others; in the question's own row it is the question's failure.
    styledFile->myTextFileStyled->StyleRuns().append(nullptr);
    const auto withoutFile = question->WriteToDatabase(true);
    EXPECT_EQ(Tables(withoutFile).mid(5), Names({ "textresources" }));
    EXPECT_EQ(withoutFile.last()->DestID, link.get());
    question->StyledQuestion->StyleRuns().append(nullptr);
    // Attachments are left out here, so the broken attachment plays no part and the exception
    // comes from the question's own text. The "run 1" in the message counts from 0: the null was
    // appended after the single existing run.
    EXPECT_EQ(Raised([&] { question->WriteToDatabase(false); }),
        QStringLiteral("NilObjectException FormattedText.ToHTML: run 1 is nil."));
}

// Pair numbers in the message count from 0. Pair 0 has both sides, "a" and "1"; pair 1 has "b" on
// the left and nothing on the right. The call throws, so the caller receives no list at all, not
// even the rows for the good pair.
TEST(QuestionRowsWriting, AMatchingPairWithoutARightSideIsRefusedBeforeAnyRow)
{
    questionRecord question;
    question.matches = Names({ "a", "b" });
    question.matches2 = Names({ "1" });
    EXPECT_EQ(Raised([&] { question.WriteToDatabase(true); }),
        QStringLiteral(
            "OutOfBoundsException questionRecord.WriteToDatabase: matching pair 1 has no right side."));
}

TEST(QuestionRowsReading, TheQuestionRowFillsEveryColumnByItsKind)
{
    // The first row gives each column a value that shows how its kind is converted. The second is
    // blank in nearly every cell, to show what a field becomes when there is nothing to convert.
    const auto rows = Table(kQuestionFields,
        { { "41", "1", "2", "99999999999", "1.5", "Is it?", "4.9", "Paris", "101", "Because.", "-2.25", "3",
              "0.1", "true", "2", "1", "25", "-5", "0.75", "1", "1" },
            { "", "t", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "" } });
    questionRecord question;
    question.StyledQuestion
        = std::make_shared<FormattedText>(QStringLiteral("kept"), FormattedText::kPlainText);
    // The tables go by position: questions, choices, matches, additional answers, correct indexes,
    // survey choices, files, texts. Only the first is required; a null in any later place means
    // that part of the question is not read.
    question.loadFromRecords(rows.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(question.ServerID, 41);
    EXPECT_TRUE(question.essayIsSingleLine);
    EXPECT_EQ(question.isTrue, 2);
    // The cell's 99999999999 does not fit 32 bits, so it is held at 2147483647 instead of wrapping
    // round to some unrelated number.
    EXPECT_EQ(question.MCCorrectAnswer, std::numeric_limits<int32_t>::max()); // saturated
    EXPECT_EQ(question.pointValue, 1.5);
    EXPECT_EQ(question.question, QStringLiteral("Is it?"));
    EXPECT_EQ(question.questionType, 4); // the fraction dropped
    EXPECT_EQ(question.TACorrectAnswer, QStringLiteral("Paris"));
    EXPECT_EQ(question.TAAnswerType, 101);
    EXPECT_EQ(question.wrongAnswerExplanation, QStringLiteral("Because."));
    EXPECT_EQ(question.NumericCorrectAnswer, -2.25);
    EXPECT_EQ(question.NumericCalculatorOption, 3);
    EXPECT_EQ(question.NumericFullAllow, 0.1);
    EXPECT_FALSE(question.NumericFullAllowIsPercent); // only "1" is true
    EXPECT_EQ(question.NumericFullAllowRangeType, 2);
    EXPECT_TRUE(question.NumericPartialDoAllow);
    EXPECT_EQ(question.NumericPartialAwardAmt, 25);
    EXPECT_EQ(question.NumericPartialAwardType, -5);
    EXPECT_EQ(question.NumericPartialAllow, 0.75);
    EXPECT_TRUE(question.NumericPartialAllowIsPercent);
    EXPECT_EQ(question.NumericPartialAllowRangeType, 1);
    // No "styled_question" column: the styled text the question had stays.
    ASSERT_NE(question.StyledQuestion, nullptr);
    EXPECT_EQ(question.StyledQuestion->Text(), QStringLiteral("kept"));
    EXPECT_EQ(rows->Field(QStringLiteral("server_id")), QStringLiteral("41")) << "the cursor stays";

    // Loading reads the row under the cursor and does not move it, so the caller steps to the next
    // question itself.
    rows->MoveNext();
    question.loadFromRecords(rows.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The same object is loaded again, so these checks also show that blank cells overwrite the
    // earlier values with 0, false or empty text. An old 41 or 1.5 must not survive.
    EXPECT_EQ(question.ServerID, 0);
    EXPECT_FALSE(question.essayIsSingleLine);
    EXPECT_EQ(question.pointValue, 0);
    EXPECT_EQ(question.question, QString());
    EXPECT_FALSE(question.NumericPartialDoAllow);
}

// Each child table mixes rows of question 12 with rows of others. One load has to pick out its own
// rows, place them, and drop repeats.
TEST(QuestionRowsReading, ChildRowsOfOtherQuestionsArePassedOver)
{
    // Only "server_id" is kept from the column list, as the identifier is all that the child
    // tables are matched by. The question's other columns may be absent.
    const auto questionRows = Table(kQuestionFields.mid(0, 1), { { "12" } });
    // "12.0" and " 12" count as question 12, so identifiers are compared as numbers and not as
    // text. The rows are also out of order, since "idx" decides a choice's place.
    const auto choices = Table(Names({ "question_id", "idx", "choice_text", "styled_choice_text" }),
        { { "11", "1", "other", "" }, { "12", "2", "Beta", "" }, { "12.0", "1", "Alpha", "" },
            { "13", "3", "x", "" }, { " 12", "26", "Zed", "" } });
    const auto matches = Table(Names({ "question_id", "idx", "match1_text", "match2_text" }),
        { { "12", "5", "left b", "right b" }, { "11", "0", "x", "y" }, { "12", "0", "left a", "right a" } });
    // Additional answers are compared without regard to case, and the first spelling wins:
    // "COLOUR" is dropped as a repeat of "Colour", while "Color" is a different word and stays.
    const auto answers = Table(Names({ "question_id", "additional_answer" }),
        { { "12", "Colour" }, { "12", "COLOUR" }, { "12", "Color" }, { "99", "no" } });
    // The second 3 is dropped and the order of first appearance kept, which gives 3, 1.
    const auto correct = Table(Names({ "question_id", "correct_index" }),
        { { "12", "3" }, { "12", "1" }, { "12", "3" }, { "1", "7" } });
    // "idx" is the position counted from 0, so the highest one, 5, makes a list of six. The
    // positions without a row are filled with empty texts.
    const auto survey = Table(
        Names({ "question_id", "idx", "choice_text" }), { { "12", "5", "sixth" }, { "12", "1", "second" } });

    questionRecord question;
    // A leftover from before the load, at a number that has no row. It must be gone afterwards,
    // which the loop over StyledMCChoices checks at 4.
    question.SetStyledChoice(
        4, std::make_shared<FormattedText>(QStringLiteral("old"), FormattedText::kPlainText));
    question.loadFromRecords(questionRows.get(), choices.get(), matches.get(), answers.get(), correct.get(),
        survey.get(), nullptr, nullptr);
    // The list runs from 0 to 26 so that a choice's number is its index. Entry 0 stays empty here,
    // because no row names it.
    QStringList expectedChoices(27);
    expectedChoices[1] = QStringLiteral("Alpha");
    expectedChoices[2] = QStringLiteral("Beta");
    expectedChoices[26] = QStringLiteral("Zed");
    EXPECT_EQ(question.MCChoices, expectedChoices);
    // With a styled column every choice of this question gets a styled text, an empty one for an
    // empty text; the others have none.
    ASSERT_EQ(question.StyledMCChoices.size(), 27);
    for (int i = 0; i <= 26; ++i) {
        const bool expected = i == 1 || i == 2 || i == 26;
        EXPECT_EQ(question.StyledMCChoices.at(i) != nullptr, expected) << i;
        if (expected) {
            // An empty styled text has no runs at all, not one run with empty text.
            EXPECT_TRUE(question.StyledMCChoices.at(i)->StyleRuns().isEmpty()) << i;
        }
    }
    EXPECT_EQ(question.matches, Names({ "left b", "left a" })); // in row order, "idx" unread
    EXPECT_EQ(question.matches2, Names({ "right b", "right a" }));
    EXPECT_EQ(question.moreCorrectAnswers, Names({ "Colour", "Color" }));
    EXPECT_EQ(question.MSCorrectAnswers, QList<int32_t>({ 3, 1 }));
    EXPECT_EQ(question.SurveyChoices, Names({ "", "second", "", "", "", "sixth" }));
    for (const auto& table : { choices, matches, answers, correct, survey })
        EXPECT_TRUE(table->IsEOF()) << "a read table is left at its end";
    // Child tables are read through to the end, but the question table stays on its row, because
    // stepping through questions is the caller's job.
    EXPECT_FALSE(questionRows->IsEOF());
}

// Separates two cases that are easily confused: a null table leaves the old values untouched,
// while a table that is given replaces them, even where it has no row for an old entry.
TEST(QuestionRowsReading, AbsentTablesLeaveTheirFieldsAndWithoutAStyledColumnChoicesHaveNone)
{
    const auto questionRows = Table(kQuestionFields.mid(0, 1), { { "5" } });
    questionRecord question;
    question.SetChoice(1, QStringLiteral("kept"));
    question.matches = Names({ "kept" });
    question.matches2 = Names({ "kept too" });
    question.moreCorrectAnswers = Names({ "kept" });
    question.MSCorrectAnswers = { 2 };
    question.SurveyChoices = Names({ "kept" });
    auto attachment = std::make_shared<resource>();
    question.resources = { attachment };
    question.loadFromRecords(
        questionRows.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(question.Choice(1), QStringLiteral("kept"));
    EXPECT_EQ(question.matches2, Names({ "kept too" }));
    EXPECT_EQ(question.moreCorrectAnswers, Names({ "kept" }));
    EXPECT_EQ(question.MSCorrectAnswers, QList<int32_t>({ 2 }));
    EXPECT_EQ(question.SurveyChoices, Names({ "kept" }));
    EXPECT_EQ(question.resources.size(), 1);

    const auto plainChoices = Table(Names({ "question_id", "idx", "choice_text" }), { { "5", "2", "B" } });
    question.SetStyledChoice(
        2, std::make_shared<FormattedText>(QStringLiteral("old"), FormattedText::kPlainText));
    question.loadFromRecords(
        questionRows.get(), plainChoices.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Choice 1 survived the load without a choices table, but this table holds only choice 2. The
    // whole set is replaced, so the old text goes.
    EXPECT_EQ(question.Choice(1), QString());
    EXPECT_EQ(question.Choice(2), QStringLiteral("B"));
    EXPECT_EQ(question.StyledChoice(2), nullptr);
}

// Loads twice into the same question, first with the texts alone and then with both tables, to
// check the filtering by "rtype", the order and the replacing of earlier attachments.
TEST(QuestionRowsReading, AttachmentsComeFromTheGivenTablesFilesFirst)
{
    const auto questionRows = Table(kQuestionFields.mid(0, 1), { { "8" } });
    // Of these rows only the first is taken: the second belongs to question 9, and the third has
    // an "rtype" of 1, which is not accepted from the files table.
    const auto files = Table(Names({ "server_id", "question_id", "rtype", "name", "filename" }),
        { { "1", "8", "0", "Map", "map.png" }, { "2", "9", "0", "Other", "o.png" },
            { "3", "8", "1", "Wrong", "" } });
    // From this table "rtype" 1 and 3 are accepted and 2 is passed over, so rows 4 and 6 remain.
    const auto texts = Table(Names({ "server_id", "question_id", "rtype", "name", "textdata" }),
        { { "4", "8", "1", "Site", "https://example.test" }, { "5", "8", "2", "Wrong", "" },
            { "6", "8", "3", "Notes", "text" } });
    questionRecord question;
    // One attachment table is enough to replace the list: this entry must disappear although the
    // files table is null in the first load.
    question.resources = { std::make_shared<resource>() };
    question.loadFromRecords(
        questionRows.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, texts.get());
    ASSERT_EQ(question.resources.size(), 2);
    EXPECT_EQ(question.resources.at(0)->name, QStringLiteral("Site"));
    EXPECT_EQ(question.resources.at(1)->myTextFile, QStringLiteral("text"));

    // The texts table was already read by the first load, yet its rows must be found again.
    // Loading therefore cannot depend on where an earlier read left a child table's cursor.
    question.loadFromRecords(
        questionRows.get(), nullptr, nullptr, nullptr, nullptr, nullptr, files.get(), texts.get());
    QStringList loaded;
    for (const auto& attachment : std::as_const(question.resources))
        loaded.append(attachment->name + QLatin1Char('/') + QString::number(attachment->ServerID));
    // Files come before texts, each in row order. There are three entries and not five, so the two
    // from the first load were replaced, not added to.
    EXPECT_EQ(loaded, Names({ "Map/1", "Site/4", "Notes/6" }));
    EXPECT_TRUE(files->IsEOF());
}

// Every case pairs a question that holds old values with input that must be refused, then checks
// that nothing was taken over. All child indexes therefore have to be checked before the first
// field is assigned.
TEST(QuestionRowsReading, BadTablesAndNumbersAreRefusedBeforeTheQuestionChanges)
{
    const auto questionRows = Table(Names({ "server_id", "question" }), { { "3", "New text" } });
    // The good row comes first on purpose. A loader that stored rows as it went would have put
    // "fine" into choice 1 before it met the bad one, and the check for "old" would fail.
    const auto choices = [](const char* idx) {
        return Table(
            Names({ "question_id", "idx", "choice_text" }), { { "3", "1", "fine" }, { "3", idx, "bad" } });
    };
    // The index decides how long the survey list becomes, so it needs an upper limit. 99999999999
    // is first held at 2147483647, which is the number the message then shows.
    const auto survey = [](const char* idx) {
        return Table(Names({ "question_id", "idx", "choice_text" }), { { "3", idx, "bad" } });
    };
    const struct
    {
        const char* what;
        std::shared_ptr<pgSQLRecordSet> questionRows, choiceRows, surveyRows;
        QString outcome;
    } cases[] = {
        { "no question table", nullptr, nullptr, nullptr,
            QStringLiteral("NilObjectException questionRecord.loadFromRecords: questionRows is nil.") },
        { "choice 27", questionRows, choices("27"), nullptr,
            QStringLiteral(
                "OutOfBoundsException questionRecord.loadFromRecords: a choices row's \"idx\" 27 is outside "
                "0 to 26.") },
        { "choice -1", questionRows, choices("-1"), nullptr,
            QStringLiteral(
                "OutOfBoundsException questionRecord.loadFromRecords: a choices row's \"idx\" -1 is outside "
                "0 to 26.") },
        { "survey choice -1", questionRows, nullptr, survey("-1"),
            QStringLiteral(
                "OutOfBoundsException questionRecord.loadFromRecords: a surveychoices row's \"idx\" -1 is "
                "outside 0 to 9999.") },
        { "survey choice 2147483647", questionRows, nullptr, survey("99999999999"),
            QStringLiteral(
                "OutOfBoundsException questionRecord.loadFromRecords: a surveychoices row's \"idx\" "
                "2147483647 is outside 0 to 9999.") },
    };
    for (const auto& c : cases) {
        // A fresh question for each case, so that a change made by one case cannot hide or cause a
        // failure in the next.
        questionRecord question;
        question.question = QStringLiteral("Old text");
        question.ServerID = 9;
        question.SetChoice(1, QStringLiteral("old"));
        EXPECT_EQ(Raised([&] {
            question.loadFromRecords(c.questionRows.get(), c.choiceRows.get(), nullptr, nullptr, nullptr,
                c.surveyRows.get(), nullptr, nullptr);
        }),
            c.outcome)
            << c.what;
        // The question row itself is valid and offers "New text" and identifier 3, so the old
        // values remain only if the refusal comes before that row is applied.
        EXPECT_EQ(question.question, QStringLiteral("Old text")) << c.what;
        EXPECT_EQ(question.ServerID, 9) << c.what;
        EXPECT_EQ(question.Choice(1), QStringLiteral("old")) << c.what;
    }
}

// A blank identifier reads as 0, and so do the blank and "abc" cells in the child table. They all
// match a question without an identifier, as "0" does; only the row with "1" is left out.
TEST(QuestionRowsReading, AQuestionWithoutIdentifierTakesTheChildRowsOfIdentifierZero)
{
    const auto questionRows = Table(Names({ "server_id" }), { { "" } });
    const auto answers = Table(Names({ "question_id", "additional_answer" }),
        { { "", "empty" }, { "0", "zero" }, { "abc", "text" }, { "1", "one" } });
    questionRecord question;
    question.loadFromRecords(
        questionRows.get(), nullptr, nullptr, answers.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(question.moreCorrectAnswers, Names({ "empty", "zero", "text" }));
}
