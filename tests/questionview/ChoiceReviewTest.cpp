/*
 * These tests answer a choice question on a built panel, save the answer, draw the review and
 * check it: the mark of each row, the place and size of the rows, and whether the explanation
 * stands below them. The fixture's helpers do the repeated work: one builds and answers the panel,
 * the others work out the expected geometry from the texts. Choices are numbered from 1 in the
 * question but rows count from 0 on screen, so a test has to convert between the two. The expected
 * marks read 0 for none, 1 for chosen but wrong, 2 for correct but not chosen, and 3 for chosen
 * and correct.
 */
#include "ReviewTestSupport.h"
#include "questionview/QuestionContainerElements.h"
#include "support/Named.h"
#include "ui/PagePanel.h"
#include "ui/StaticText.h"
#include "util/gui/GeneralWindows.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Adds the review's layout rules to the base fixture, so that each test states its question, the
// rows ticked and the marks it expects, and leaves the pixel arithmetic to the helpers.
class ChoiceReviewTest : public ReviewTest
{
protected:
    // A multiple-choice or multiple-select question with its explanation, built and answered:
    // the rows given are selected (by display row), the answer saved, the review drawn.
    std::unique_ptr<QuestionContainer> Reviewed(
        const std::shared_ptr<questionRecord>& question, const QList<int>& rows, int width = 640)
    {
        auto panel = Build(question, width);
        for (int row : rows) {
            // The two kinds of question use different controls under different names: check boxes
            // allow several rows, radio buttons one. A lookup under the wrong name would not find
            // the row's control.
            if (question->questionType == questionRecord::kMultipleSelect)
                Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", row)->setChecked(true);
            else
                Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", row)->setChecked(true);
        }
        // Saving has to come first: the review is drawn from the student's record, not from the
        // state of the buttons, so without it the rows just ticked would count as unanswered.
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        return panel;
    }

    std::shared_ptr<questionRecord> Capitals(int32_t type = questionRecord::kMultipleChoice)
    {
        auto question = AddChoiceQuestion(type,
            { QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Marseille"),
                QStringLiteral("Nice") });
        // Choice numbers start at 1, so this names Paris, which stands on display row 0 as long as
        // the choices are not shuffled.
        question->MCCorrectAnswer = 1;
        question->wrongAnswerExplanation = QStringLiteral("Paris has been the capital since 987.");
        return question;
    }

    // Every review row's place: one under the other with a gap of 6, 4 in from the page panel's
    // left and 12 narrower; the page panel ends 6 below the last.
    static void ExpectRowsStacked(const QuestionContainer& panel, const QList<FormattedText>& texts)
    {
        // The panel holds one canAnsChoice more than it has rows, even when there are no rows at
        // all. It is found at index 0, which is why review row i is looked up at i + 1 below.
        ASSERT_EQ(
            NamedCount<QuestionContainerElements::canAnsChoice>(&panel, "canAnsChoice"), texts.size() + 1);
        int32_t top = 0;
        for (int i = 0; i < texts.size(); ++i) {
            // The text gets 536 of the picture's 556, because it starts 20 in, to the right of the
            // mark. The floor of 16 keeps the mark whole beside a text that is lower than that.
            const int32_t height = std::max(StyledTextDrawing::FormattedTextHeight(texts.at(i), 536), 16);
            const auto* row = Named<QuestionContainerElements::canAnsChoice>(&panel, "canAnsChoice", i + 1);
            // At the default width of 640 the page panel is 568 wide, so the row is 556, the same
            // as its picture. On a wider panel the row grows while the picture does not, hence the
            // separate check of the backdrop.
            EXPECT_EQ(row->geometry(), QRect(4, top, panel.PagePanel1()->width() - 12, height)) << i;
            EXPECT_EQ(row->Backdrop().size(), QSize(556, height)) << i;
            top += height + 6;
        }
        // The gap after the last row is counted too: four rows 16 high give 4 * 22 = 88. With no
        // rows the height is 0.
        EXPECT_EQ(panel.PagePanel1()->height(), top);
        EXPECT_EQ(panel.PagePanel1()->Value(), 6);
    }
    static QList<FormattedText> Plain(const QStringList& texts)
    {
        QList<FormattedText> plain;
        for (const QString& text : texts)
            plain.append(FormattedText(text, FormattedText::kPlainText));
        return plain;
    }
    // The panel's height with and without the explanation under the answers.
    static void ExpectExplanation(const QuestionContainer& panel, const QString& text)
    {
        const StaticText* label = Named<StaticText>(&panel, "lblWrongAnswerExplanation");
        const int32_t answersBottom = panel.PagePanel1()->y() + panel.PagePanel1()->height();
        // An empty text stands for "no explanation expected". The label is then hidden and takes
        // no room, so the panel ends 10 below the answers.
        if (text.isEmpty()) {
            EXPECT_TRUE(label->isHidden());
            EXPECT_EQ(panel.height(), answersBottom + 10);
            return;
        }
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), text);
        // The label starts 56 from the left and leaves 20 free at the right, which makes the 76
        // taken off the width: 564 on a panel of 640. Its height is asked of the label itself, so
        // the check holds in whatever font the label has.
        EXPECT_EQ(label->geometry(),
            QRect(56, answersBottom + 6, panel.width() - 76,
                General::IdealHeight(const_cast<StaticText*>(label))));
        EXPECT_EQ(panel.height(), label->y() + label->height() + 10);
    }
};

// Goes through the three outcomes of a single choice: right, wrong and unanswered. An unanswered
// question still shows which row was correct, and it gets the explanation just as a wrong one
// does.
TEST_F(ChoiceReviewTest, MultipleChoiceMarksTheChosenAndTheCorrectRows)
{
    const QString explanation = QStringLiteral("Paris has been the capital since 987.");
    const struct
    {
        // Display rows from 0, while the correct answer is choice 1. Choosing row 2 therefore
        // marks row 0 with 2 (correct, missed) and row 2 with 1 (chosen, wrong).
        QList<int> chosen;
        QList<int> marks;
        bool explained;
    } cases[] = {
        { { 0 }, { 3, 0, 0, 0 }, false },
        { { 2 }, { 2, 0, 1, 0 }, true },
        { {}, { 2, 0, 0, 0 }, true },
    };
    for (const auto& c : cases) {
        auto panel = Reviewed(Capitals(), c.chosen);
        EXPECT_EQ(Marks(*panel), c.marks);
        ExpectRowsStacked(*panel,
            Plain({ QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Marseille"),
                QStringLiteral("Nice") }));
        ExpectExplanation(*panel, c.explained ? explanation : QString());
    }
    // An empty explanation is never shown.
    auto silent = Capitals();
    // Row 1 is a wrong answer, which would bring up the explanation if there were a text, so the
    // empty text alone accounts for the hidden label.
    silent->wrongAnswerExplanation.clear();
    ExpectExplanation(*Reviewed(silent, { 1 }), QString());
}

TEST_F(ChoiceReviewTest, ShuffledRowsKeepTheStudentsOrderAndMarkByChoiceNumber)
{
    quiz->MCRandom = true;
    // One shuffle may happen to leave the choices in their original order and would then prove
    // little, so the test is repeated with a new question and panel each time.
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto question = Capitals();
        auto panel = Build(question);
        // The order is copied before the review is drawn. If the review shuffled again, its rows
        // would no longer match the texts and marks worked out from this copy.
        const QList<int32_t> order = panel->mChoiceRandomOrder;
        const int wrongRow = order.indexOf(3);
        Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", wrongRow)->setChecked(true);
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        QList<int> expected;
        QStringList texts;
        // With the order 2, 3, 1, 4 the student ticks row 1 (choice 3), and the marks expected are
        // 0, 1, 2, 0: they go with the choice's number, not with its row.
        for (int32_t choice : order) {
            expected.append(choice == 1 ? 2 : choice == 3 ? 1 : 0);
            texts.append(question->Choice(choice));
        }
        EXPECT_EQ(Marks(*panel), expected);
        ExpectRowsStacked(*panel, Plain(texts));
    }
}

TEST_F(ChoiceReviewTest, MultipleSelectCountsAsCorrectWhenEveryCorrectChoiceIsTicked)
{
    auto question = Capitals(questionRecord::kMultipleSelect);
    // Choice numbers again, while the ticked rows count from 0: rows 0, 1 and 2 are choices 1, 2
    // and 3. Both correct ones are among them, and choice 2 is marked wrong without making the
    // whole answer wrong.
    question->MSCorrectAnswers = { 1, 3 };
    auto panel = Reviewed(question, { 0, 1, 2 });
    EXPECT_EQ(Marks(*panel, false), (QList<int> { 3, 1, 3, 0 }));
    ExpectExplanation(*panel, QString()); // the extra wrong choice does not matter

    // With no correct choice named there is none left unticked, so the answer passes and no
    // explanation appears, although the ticked row itself is marked wrong.
    panel = Reviewed(Capitals(questionRecord::kMultipleSelect), { 1 });
    EXPECT_EQ(Marks(*panel, false), (QList<int> { 0, 1, 0, 0 })); // no correct choice named
    ExpectExplanation(*panel, QString());

    auto missing = Capitals(questionRecord::kMultipleSelect);
    // The one correct choice is left unticked, which makes the answer wrong: row 3 is marked as
    // missed and the explanation appears.
    missing->MSCorrectAnswers = { 4 };
    panel = Reviewed(missing, {});
    EXPECT_EQ(Marks(*panel, false), (QList<int> { 0, 0, 0, 2 }));
    ExpectExplanation(*panel, missing->wrongAnswerExplanation);
}

TEST_F(ChoiceReviewTest, TrueFalseFollowsItsFullTable)
{
    // The answer passes exactly when given equals isTrue, which includes 0 with 0. The values 5
    // and -1 match nothing the student can give: neither row gets a mark, not even the chosen one,
    // yet the explanation is shown.
    const struct
    {
        int32_t isTrue;
        int given; // 0 none, 1 true, 2 false
        int trueMark;
        int falseMark;
        bool explained;
    } cases[] = {
        { 0, 0, 0, 0, false }, // unanswered matches the unspecified answer
        { 0, 1, 1, 0, true },
        { 0, 2, 0, 1, true },
        { 1, 0, 2, 0, true },
        { 1, 1, 3, 0, false },
        { 1, 2, 2, 1, true },
        { 2, 0, 0, 2, true },
        { 2, 1, 1, 2, true },
        { 2, 2, 0, 3, false },
        { 5, 1, 0, 0, true },
        { -1, 2, 0, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.isTrue) + " given " + std::to_string(c.given));
        auto question = AddQuestion(questionRecord::kTrueFalse);
        question->isTrue = c.isTrue;
        question->wrongAnswerExplanation = QStringLiteral("Think again about boiling.");
        auto panel = Build(question);
        // Row 0 is True and row 1 is False, so the row is given - 1. With 0 no button is touched
        // and an empty answer is saved.
        if (c.given > 0)
            Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", c.given - 1)
                ->setChecked(true);
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        EXPECT_EQ(Marks(*panel), (QList<int> { c.trueMark, c.falseMark }));
        ExpectRowsStacked(*panel, Plain({ QStringLiteral("True"), QStringLiteral("False") }));
        ExpectExplanation(*panel, c.explained ? question->wrongAnswerExplanation : QString());
    }
}

// A survey has no wrong answer: the chosen option gets the mark of a correct choice, and the
// explanation is shown whenever it has text. The review puts the option's number before its text.
TEST_F(ChoiceReviewTest, SurveyMarksTheChosenOptionAndAlwaysExplains)
{
    auto question = AddQuestion(questionRecord::kSurvey);
    question->SurveyChoices = QStringList { QStringLiteral("Too easy"), QStringLiteral("About right") };
    question->wrongAnswerExplanation = QStringLiteral("Thank you for your answer.");
    auto panel = Build(question);
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->setChecked(true);
    panel->SaveAnswer(*student);
    panel->InitializeAnswer(*student);
    EXPECT_EQ(Marks(*panel), (QList<int> { 0, 3 }));
    ExpectRowsStacked(*panel, Plain({ QStringLiteral("1 - Too easy"), QStringLiteral("2 - About right") }));
    ExpectExplanation(*panel, question->wrongAnswerExplanation);

    // Without options: no row, the page panel 0 high.
    auto empty = AddQuestion(questionRecord::kSurvey);
    empty->wrongAnswerExplanation = QStringLiteral("Nothing to choose.");
    panel = Build(empty);
    panel->InitializeAnswer(*student);
    EXPECT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice"), 1);
    EXPECT_EQ(panel->PagePanel1()->height(), 0);
    EXPECT_EQ(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->y(), panel->PagePanel1()->y() + 6);
    // Neither options nor explanation: the page panel has no height and the label is hidden, so
    // only the margin of 10 remains below the page panel's top.
    auto quiet = AddQuestion(questionRecord::kSurvey);
    panel = Build(quiet);
    panel->InitializeAnswer(*student);
    EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + 10);
}

TEST_F(ChoiceReviewTest, ATeachersOverrideDecidesTheExplanationNotTheMarks)
{
    auto question = Capitals();
    // The override is stored for the question's index and has to be in place before the review is
    // drawn. Lyon stays marked wrong and Paris missed, but the answer counts as correct and the
    // explanation stays away.
    student->SetForceCorrect(question->index, 1);
    auto panel = Reviewed(question, { 1 });
    EXPECT_EQ(Marks(*panel), (QList<int> { 2, 1, 0, 0 }));
    ExpectExplanation(*panel, QString());
}

TEST_F(ChoiceReviewTest, RowsAreAsHighAsTheirTextsAndAtLeastSixteen)
{
    const QString longText = QStringLiteral(
        "A long styled choice that the student reads over several lines: nothing of it may be cut off in the "
        "review, where the rows below it move down by as much as it needs, however long the text may be.");
    auto question = AddChoiceQuestion(questionRecord::kMultipleChoice,
        { QStringLiteral("long"), QStringLiteral("tiny"), QStringLiteral("plain c") });
    question->MCCorrectAnswer = 2;
    question->SetStyledChoice(1, Styled(longText));
    auto small = Styled(QStringLiteral("t"));
    // Text this small is lower than 16, so the row tests the minimum height. The size is changed
    // before the choice is handed to the question and the panel built.
    small->StyleRuns().first()->TextSize = 6;
    question->SetStyledChoice(2, small);
    // A styled choice without characters was shown plain to the student, and is reviewed so.
    question->SetStyledChoice(3, Styled(QString()));
    auto panel = Reviewed(question, { 1 }, 760);
    // The expected heights come from the styled texts for the first two rows and from the plain
    // text for the third, whose styled version is empty.
    ExpectRowsStacked(*panel, { *Styled(longText), *small, FormattedText(QStringLiteral("plain c"), 0) });
    EXPECT_GT(Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->height(), 40);
    EXPECT_EQ(Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 2)->height(), 16);
    EXPECT_EQ(Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 3)->y(),
        Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 2)->y() + 22);
    // On a page panel wider than designed the rows widen; their pictures stay 556 wide.
    EXPECT_EQ(Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->width(),
        760 - 72 - 12);
    EXPECT_EQ(Marks(*panel), (QList<int> { 0, 3, 0 }));
    ExpectExplanation(*panel, QString());
}

TEST_F(ChoiceReviewTest, RowsTakeFewerColoursWhenMemoryIsShortAndAreLeftOutWhenThereIsNone)
{
    // Only pictures 556 wide are made to fail, which is the width of the review rows, so pictures
    // of other widths are still made. With 32 bits refused, the row falls back to 16.
    PanelPictures::SetFailureForTesting(
        [](int32_t width, int32_t, int32_t depth) { return width == 556 && depth == 32; });
    auto panel = Reviewed(Capitals(), { 0 });
    ASSERT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice"), 5);
    EXPECT_EQ(PanelPictures::Depth(
                  Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->Backdrop()),
        16);

    // Here 16 bits are refused as well, and the row ends at 1 bit. The rows are still all there:
    // four and the extra one.
    PanelPictures::SetFailureForTesting(
        [](int32_t width, int32_t, int32_t depth) { return width == 556 && depth > 1; });
    panel = Reviewed(Capitals(), { 0 });
    ASSERT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice"), 5);
    EXPECT_EQ(PanelPictures::Depth(
                  Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->Backdrop()),
        1);

    // No picture at all for the second row: it is left out and the rows below move up.
    int rowsMade = 0;
    // Each row first tries 32 bits, so counting those tries counts rows. During the second row the
    // count stays at 2 and every lower depth fails too; the third row's first try raises it to 3
    // and pictures succeed again.
    PanelPictures::SetFailureForTesting([&rowsMade](int32_t width, int32_t, int32_t depth) {
        if (width != 556)
            return false;
        if (depth == 32)
            ++rowsMade;
        return rowsMade == 2;
    });
    panel = Reviewed(Capitals(), { 0 });
    ASSERT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice"), 4);
    // Lyon's row is gone, so three marks remain, and the row at index 2 now holds Marseille,
    // directly below the first.
    EXPECT_EQ(Marks(*panel), (QList<int> { 3, 0, 0 }));
    const int32_t height
        = Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->height();
    EXPECT_EQ(
        Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 2)->y(), height + 6);
    EXPECT_EQ(panel->PagePanel1()->height(), 3 * (height + 6));
}

TEST_F(ChoiceReviewTest, AMissingMarkPictureLeavesTheRowWithItsTextAlone)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QDir(elsewhere.path()).mkpath(QStringLiteral("bin"));
    // The program's path is moved into a new folder that holds no pictures, and then the resources
    // are reset, so that the review looks for its marks there and finds none.
    BundleResources::SetExecutablePathForTesting(elsewhere.filePath(QStringLiteral("bin/pellidor")));
    BundleResources::ResetForTesting();
    auto panel = Reviewed(Capitals(), { 0 });
    ASSERT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice"), 5);
    const QImage& row
        = Named<QuestionContainerElements::canAnsChoice>(panel.get(), "canAnsChoice", 1)->Backdrop();
    // The mark's place, the first 16 pixels, stays empty, while the text keeps its usual start at
    // 20: a missing mark does not move it to the left.
    EXPECT_EQ(DarkPixels(row, QRect(0, 0, 16, 16)), 0);
    EXPECT_GT(DarkPixels(row, QRect(20, 0, 100, 16)), 0);
}

TEST_F(ChoiceReviewTest, AnUnknownTypeKeepsItsPageAndStillGetsTheFrame)
{
    auto question = AddQuestion(12);
    question->wrongAnswerExplanation = QStringLiteral("Unknown kind of question.");
    auto panel = Build(question);
    // Page and height are noted before the review, because a known type would switch the page
    // panel to page 6 and size it to its rows. For an unknown type both must stay, and only the
    // explanation and the outer height are laid out.
    const int32_t page = panel->PagePanel1()->Value();
    const int32_t pageHeight = panel->PagePanel1()->height();
    panel->InitializeAnswer(*student);
    EXPECT_EQ(panel->PagePanel1()->Value(), page);
    EXPECT_EQ(panel->PagePanel1()->height(), pageHeight);
    ExpectExplanation(*panel, question->wrongAnswerExplanation);
}

} // namespace
