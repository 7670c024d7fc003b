/*
 * Checks how a question panel shows each kind of question: where its rows and fields stand, what
 * they say, and which answer is preset. A test adds a question to the quiz, stores an answer for
 * the student, builds a panel, then finds the controls by name and index and compares them. Quiz
 * settings, stored answers and the application font are set before Build, because the checks read
 * the finished panel straight away. The answers' page is 72 narrower than the panel, and its
 * content starts 4 from its top and left edges. Choice numbers count from one in multiple choice
 * and multiple select, but survey answers and matching entries count from zero.
 */
#include "PanelTestSupport.h"
#include "platform/RuntimeException.h"
#include "questionview/PanelPictures.h"
#include "questionview/QuestionContainerElements.h"
#include "streams/BoxedArrays.h"
#include "support/DesktopFonts.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/LineHeight.h"
#include "ui/PagePanel.h"
#include "ui/TextArea.h"
#include "util/gui/GeneralWindows.h"

#include <QSet>
#include <algorithm>

namespace {

class AnswerEntryTest : public PanelTest
{
protected:
    // The failure hook is set through a static function, so it would outlast the test that
    // installed it and make pictures fail in later tests. It is cleared here and not at the end of
    // that test, so that a failed assertion cannot skip the reset.
    void TearDown() override
    {
        PanelPictures::SetFailureForTesting(nullptr);
        PanelTest::TearDown();
    }

    // The rows of a choice question, each below the last by its height and 2: checks every row's
    // place and returns their heights.
    template <typename Row>
    QList<int32_t> ExpectStackedRows(const QList<Row*>& rows, int32_t pageWidth, int32_t captionIndent)
    {
        QList<int32_t> heights;
        // A row 20 high at 4 puts the next one at 4 + 20 + 2 = 26.
        int32_t top = 4;
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Row* row = rows.at(i);
            EXPECT_EQ(row->x(), 4);
            EXPECT_EQ(row->y(), top);
            // The width of row 0 is not checked here; a caller that cares about it compares it
            // separately.
            if (i > 0) {
                EXPECT_EQ(row->width(), pageWidth - 8);
            }
            // The indent is the part of the row that the button's mark takes from the caption:
            // callers pass 24 for radio buttons and 32 for check boxes. On a page 568 wide a row
            // is 560 wide, so a radio caption wraps at 536. The height is worked out from the
            // row's real width, so a wrong width in row 0 does not show up as a wrong height.
            const int32_t height = TextHeight(row->Caption(), row->width() - captionIndent) + 5;
            EXPECT_EQ(row->height(), height);
            heights.append(height);
            top += height + 2;
        }
        return heights;
    }
};

TEST_F(AnswerEntryTest, MultipleChoiceListsItsChoicesInOrderPresetFromTheRecord)
{
    const QStringList choices { QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Marseille"),
        QStringLiteral("A long choice that runs well past the width of one line of the panel, so that the "
                       "student reads it over two or even three lines without anything cut off") };
    // 640 gives a page of 568 and rows of 560; 760 gives 688 and 680. The second width shows that
    // rows follow the panel and are not fixed at the usual size.
    for (int width : { 640, 760 }) {
        SCOPED_TRACE(width);
        auto question = AddChoiceQuestion(questionRecord::kMultipleChoice, choices);
        // The stored number counts from one, so 3 must check the row at index 2.
        student->SetMCAnswerGiven(question->index, 3);
        auto panel = Build(question, width);
        EXPECT_EQ(panel->mChoiceRandomOrder, (QList<int32_t> { 1, 2, 3, 4 }));
        // An assertion that stops the test, because the loop below looks up rows 0 to 3 and uses
        // them without a null check.
        ASSERT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 4);
        QList<QuestionContainerElements::radChoice*> rows;
        for (int i = 0; i < 4; ++i) {
            rows.append(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", i));
            EXPECT_EQ(rows.last()->Caption(), choices.at(i));
            EXPECT_EQ(rows.last()->isChecked(), i == 2);
        }
        const int32_t pageWidth = width - 72;
        EXPECT_EQ(rows.first()->width(), pageWidth - 8);
        const QList<int32_t> heights = ExpectStackedRows(rows, pageWidth, 24);
        EXPECT_GT(heights.last(), heights.first()); // the long choice wraps
        // The page ends exactly at the bottom of the last row: the two 4s cancel out, and the gap
        // of 2 that follows each row is not counted after the last.
        EXPECT_EQ(panel->PagePanel1()->height(), rows.last()->y() + heights.last() - 4 + 4);
        EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + panel->PagePanel1()->height() + 10);
        // One canMCChoice exists although no choice here is styled. It is element 0; the styled
        // choices' pictures come after it, from index 1.
        EXPECT_EQ(NamedCount<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice"), 1);
    }
}

TEST_F(AnswerEntryTest, ShuffledChoicesSelectTheRowOfTheStoredChoice)
{
    // With this set, mChoiceRandomOrder decides which choice each row shows. The stored answer
    // keeps the choice's own number, so the panel has to translate between the two.
    quiz->MCRandom = true;
    QSet<QList<int32_t>> orders;
    // Four choices have 24 orders. If all are equally likely, twelve panels agree by chance about
    // once in 24 to the power of 11, so the final check on the number of orders practically never
    // fails by bad luck.
    for (int attempt = 0; attempt < 12; ++attempt) {
        auto question = AddChoiceQuestion(questionRecord::kMultipleChoice,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
        student->SetMCAnswerGiven(question->index, 2);
        auto panel = Build(question);
        QList<int32_t> sorted = panel->mChoiceRandomOrder;
        std::sort(sorted.begin(), sorted.end());
        // Sorting must give back 1 to 4, which proves that the shuffle neither loses nor doubles a
        // choice. It also guarantees the four entries that the loop below reads.
        ASSERT_EQ(sorted, (QList<int32_t> { 1, 2, 3, 4 }));
        orders.insert(panel->mChoiceRandomOrder);
        for (int i = 0; i < 4; ++i) {
            // With the order 3, 1, 2, 4 the stored choice 2 is shown at row index 2, so that row
            // is checked and not row index 1.
            const int32_t choice = panel->mChoiceRandomOrder.at(i);
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", i)->Caption(),
                question->Choice(choice));
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", i)->isChecked(),
                choice == 2);
        }
    }
    EXPECT_GT(orders.size(), 1); // each panel draws its own order
}

TEST_F(AnswerEntryTest, NothingStoredSelectsNothing)
{
    auto mc
        = AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("a"), QStringLiteral("b") });
    student->SetMCAnswerGiven(mc->index, 7); // a choice the question does not show
    auto panel = Build(mc);
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->isChecked());
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->isChecked());

    auto survey = AddQuestion(questionRecord::kSurvey);
    survey->SurveyChoices = QStringList { QStringLiteral("yes"), QStringLiteral("no") };
    // Survey answers count from zero, so with two choices only 0 and 1 have a row; 5 matches
    // neither and must leave both unchecked.
    student->SetSVAnswerGiven(survey->index, 5);
    panel = Build(survey);
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->isChecked());
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->isChecked());
}

TEST_F(AnswerEntryTest, StyledChoicesArePicturesBesideBareButtons)
{
    const QString longText = QStringLiteral(
        "A styled choice long enough to wrap over several lines: the cells of the leaf take in carbon "
        "dioxide "
        "through small openings, and the light gives them the energy to turn it and water into sugar, "
        "giving off oxygen as they do.");
    auto question = AddChoiceQuestion(questionRecord::kMultipleChoice,
        { QStringLiteral("plain a"), QStringLiteral("plain b"), QStringLiteral("plain c"),
            QStringLiteral("plain d") });
    // Choices are numbered from one here too: styled choice 1 belongs to row 0. The plain text
    // given above stays on the question and is what a row falls back to. Choice 4 gets no styled
    // form at all.
    question->SetStyledChoice(1, Styled(longText));
    auto small = Styled(QStringLiteral("x"));
    // The smaller text keeps this picture under 20 high, which the check of the minimum row height
    // below depends on.
    small->StyleRuns().first()->TextSize = 8;
    question->SetStyledChoice(2, small);
    question->SetStyledChoice(3, Styled(QString())); // holds no text: the plain form
    auto panel = Build(question);

    // The picture gets what the bare button leaves of the row: 560 - 20 = 540. It starts at 4 + 20
    // = 24 and so ends at 564, where a plain row ends too.
    const int32_t tallHeight = StyledTextDrawing::FormattedTextHeight(*Styled(longText), 540) + 5;
    // Makes sure that the text really wraps. If it fitted in a row of 20, the place of the next
    // row would not show whether the picture's height was used.
    ASSERT_GT(tallHeight, 40);
    // Element 0 and one picture each for choices 1 and 2. The styled choice without text must not
    // add a fourth.
    ASSERT_EQ(NamedCount<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice"), 3);
    const auto* tall = Named<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice", 1);
    const auto* row0 = Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0);
    EXPECT_EQ(row0->size(), QSize(20, 20));
    // The caption is left out of the button because the picture already shows the choice.
    EXPECT_TRUE(row0->Caption().isEmpty());
    EXPECT_EQ(tall->geometry(), QRect(24, 4, 540, tallHeight));
    EXPECT_EQ(tall->Backdrop().size(), QSize(540, tallHeight));
    EXPECT_EQ(tall->AssociatedControl, row0);
    EXPECT_EQ(
        Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->y(), 4 + tallHeight + 2);

    // A short picture still takes a row of 20.
    const auto* shortPicture = Named<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice", 2);
    EXPECT_LT(shortPicture->height(), 20);
    // The step is 20 + 2 = 22 from the minimum row height, and not the picture's own smaller
    // height plus 2.
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 2)->y(),
        Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->y() + 22);
    // Styled but empty: the plain choice at full width.
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 2)->Caption(),
        QStringLiteral("plain c"));
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 2)->width(), 560);

    // The picture starts white and holds the text.
    const QImage& picture = tall->Backdrop();
    // The top right corner lies outside the text, so it shows the background the picture was
    // filled with before drawing.
    EXPECT_EQ(picture.pixel(picture.width() - 1, 0), qRgb(255, 255, 255));
    // Looks for one dark pixel in the area where the first line of text stands. Both loops test
    // the flag, so the search ends at the first hit. Grey below 128 counts as ink, which lets pale
    // edge smoothing pass without being taken for text.
    bool inked = false;
    for (int x = 0; x < 200 && !inked; ++x)
        for (int y = 2; y < 16 && !inked; ++y)
            inked = qGray(picture.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

TEST_F(AnswerEntryTest, AStyledChoiceWhosePictureCannotBeMadeIsShownPlain)
{
    // The hook answers true for every size it is asked about, so each picture fails. It has to be
    // in place before Build, since the pictures are made while the panel is built.
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t) { return true; });
    auto question = AddChoiceQuestion(questionRecord::kMultipleSelect, { QStringLiteral("plain a") });
    question->SetStyledChoice(1, Styled(QStringLiteral("styled a")));
    auto panel = Build(question);
    // Only element 0 remains: the failed picture must not leave a control of its own behind.
    EXPECT_EQ(NamedCount<QuestionContainerElements::canMSChoice>(panel.get(), "canMSChoice"), 1);
    EXPECT_EQ(Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", 0)->Caption(),
        QStringLiteral("plain a"));
    // A plain row takes the full 560. A width of 20 would mean that the button had been stripped
    // for a picture that is not there.
    EXPECT_EQ(Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", 0)->width(), 560);
}

TEST_F(AnswerEntryTest, QuestionsWithoutChoicesEntriesOrPairsGetAPagePanelFourHigh)
{
    auto survey = AddQuestion(questionRecord::kSurvey);
    // These are the kinds whose rows come from lists in the question, and all the lists are empty
    // here. The survey is added without SurveyChoices for the same reason.
    for (const auto& question : { AddQuestion(questionRecord::kMultipleChoice),
             AddQuestion(questionRecord::kMultipleSelect), AddQuestion(questionRecord::kMatching), survey }) {
        SCOPED_TRACE(question->questionType);
        auto panel = Build(question);
        // With no rows, only the top margin of 4 is left.
        EXPECT_EQ(panel->PagePanel1()->height(), 4);
        EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + 4 + 10);
        EXPECT_TRUE(panel->mChoiceRandomOrder.isEmpty());
        // Holds for the matching question as well: without pairs there are no letters in use to
        // keep track of.
        EXPECT_FALSE(panel->DoUpdateMatchUsage);
    }
}

TEST_F(AnswerEntryTest, TrueFalseShowsTwoRowsAlwaysInTheSameOrder)
{
    // The stored value is 0 for no answer, 1 for True and 2 for False. Each case adds its own
    // question, so an answer from an earlier case cannot show up in a later one.
    const struct
    {
        int32_t stored;
        bool trueSet;
        bool falseSet;
    } cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true } };
    // At 800 a row that followed the page would be 720 wide, yet the second row is expected to
    // stay at 560. That is why ExpectStackedRows, which wants every later row to fill the page,
    // does not fit this kind.
    for (int width : { 640, 800 }) {
        for (const auto& c : cases) {
            auto question = AddQuestion(questionRecord::kTrueFalse);
            student->SetTrueFalseAnswer(question->index, c.stored);
            auto panel = Build(question, width);
            ASSERT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 2);
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->Caption(),
                QStringLiteral("True"));
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->Caption(),
                QStringLiteral("False"));
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->isChecked(),
                c.trueSet);
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->isChecked(),
                c.falseSet);
            // The second row keeps a new element's size, whatever the width.
            EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->geometry(),
                QRect(4, 26, 560, 20));
            // The second row ends at 26 + 20 = 46, and the page ends with it.
            EXPECT_EQ(panel->PagePanel1()->height(), 46);
            EXPECT_TRUE(panel->mChoiceRandomOrder.isEmpty());
        }
    }
}

TEST_F(AnswerEntryTest, TypedAnswersArePresetInTheirFields)
{
    // Page 2 holds the one-line field and is 4 + 22 + 4 = 30 high; page 3 holds the essay area and
    // is 4 + 240 + 4 = 248 high. Only for an essay does singleLine choose between them: the first
    // two kinds use page 2 although it is false.
    const struct
    {
        int32_t type;
        bool singleLine;
        int32_t page;
        int32_t pageHeight;
    } cases[] = {
        { questionRecord::kFillInTheBlank, false, 2, 30 },
        { questionRecord::kNumeric, false, 2, 30 },
        { questionRecord::kEssay, true, 2, 30 },
        { questionRecord::kEssay, false, 3, 248 },
    };
    for (int width : { 640, 700 }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type);
            auto question = AddQuestion(c.type);
            question->essayIsSingleLine = c.singleLine;
            // The question's index is part of the text, so an answer taken from another question
            // would be noticed.
            const QString stored = QStringLiteral("answer of %1").arg(question->index);
            // The same text goes into all three stores, so the test holds whichever of them the
            // field is preset from. It does not prove which store belongs to which kind.
            student->SetTAAnswerGiven(question->index, stored);
            student->SetTGAnswerGiven(question->index, stored);
            student->SetNumericAnswerGiven(question->index, stored);
            auto panel = Build(question, width);
            EXPECT_EQ(panel->PagePanel1()->Value(), c.page);
            EXPECT_EQ(panel->PagePanel1()->height(), c.pageHeight);
            EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + c.pageHeight + 10);
            if (c.page == 2) {
                EXPECT_EQ(panel->fldAnswer()->text(), stored);
                // The one-line field is 264 wide at both panel widths, while the essay area below
                // grows with the panel: 560 at 640 and 620 at 700.
                EXPECT_EQ(panel->fldAnswer()->geometry(), QRect(4, 4, 264, 22));
            } else {
                EXPECT_EQ(Named<TextArea>(panel.get(), "fldEssay")->Text(), stored);
                EXPECT_EQ(Named<TextArea>(panel.get(), "fldEssay")->geometry(), QRect(4, 4, width - 80, 240));
            }
        }
    }
}

TEST_F(AnswerEntryTest, SurveyCaptionsAreNumberedFromOne)
{
    auto question = AddQuestion(questionRecord::kSurvey);
    question->SurveyChoices = QStringList { QStringLiteral("Agree"), QStringLiteral("Disagree"),
        QStringLiteral("I have not made up my mind about this yet, and would like to hear more from the "
                       "class before I choose one of the other answers") };
    // Counted from zero, unlike the number in the caption: a stored 1 selects the row "2 -
    // Disagree".
    student->SetSVAnswerGiven(question->index, 1);
    quiz->MCRandom = true; // surveys are never shuffled
    auto panel = Build(question);
    ASSERT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 3);
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->Caption(),
        QStringLiteral("1 - Agree"));
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->Caption(),
        QStringLiteral("2 - Disagree"));
    EXPECT_TRUE(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->isChecked());
    QList<QuestionContainerElements::radChoice*> rows { Named<QuestionContainerElements::radChoice>(
                                                            panel.get(), "radChoice", 0),
        Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1),
        Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 2) };
    // 568 is the page of a panel 640 wide. The heights are measured from each row's own caption,
    // number included, since the prefix can push a word onto another line.
    const QList<int32_t> heights = ExpectStackedRows(rows, 568, 24);
    EXPECT_EQ(panel->PagePanel1()->height(), rows.last()->y() + heights.last());
}

TEST_F(AnswerEntryTest, MultipleSelectChecksEveryStoredChoice)
{
    quiz->MCRandom = true;
    auto question = AddChoiceQuestion(questionRecord::kMultipleSelect,
        { QStringLiteral("Oxygen"), QStringLiteral("Helium"), QStringLiteral("Carbon dioxide"),
            QStringLiteral("Nitrogen") });
    auto stored = std::make_shared<integerArray>();
    // Choice numbers counted from one, given out of order on purpose: the panel must treat them as
    // a set, and the loop below expects choices 1 and 3 checked wherever the shuffle put them.
    stored->integers = { 3, 1 };
    student->SetMSAnswerGiven(question->index, stored);
    auto panel = Build(question, 720);
    EXPECT_EQ(panel->PagePanel1()->Value(), 1);
    ASSERT_EQ(NamedCount<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice"), 4);
    QList<QuestionContainerElements::chkChoice*> rows;
    for (int i = 0; i < 4; ++i) {
        const int32_t choice = panel->mChoiceRandomOrder.at(i);
        rows.append(Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", i));
        EXPECT_EQ(rows.last()->Caption(), question->Choice(choice));
        EXPECT_EQ(rows.last()->isChecked(), choice == 1 || choice == 3);
    }
    // Check boxes leave less room for the caption than radio buttons: at 720 the page is 648 and a
    // row 640, so the caption wraps at 640 - 32 = 608.
    ExpectStackedRows(rows, 720 - 72, 32);
    // A panel makes only the controls of its own question's type.
    EXPECT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 0);
}

// A student's desktop font may be larger than the design's 13 pixels: every caption row still shows
// its whole caption, measured in the font and at the width the row paints it in, and the rows
// stack by their heights. The design's height stays wherever it holds the caption.
TEST_F(AnswerEntryTest, CaptionRowsHoldTheirWholeCaptionInTheDesktopsFont)
{
    const QString fourLines = QStringLiteral(
        "Plants take in carbon dioxide through the small openings on the underside of their leaves, "
        "take up water through their roots, and use the energy of the light that falls on the leaves "
        "to turn both into sugar, giving off oxygen as they do; at night they only use the sugar.");
    const QStringList captions { QStringLiteral("Oxygen"), fourLines,
        QStringLiteral("A choice of two lines: the light reactions happen in the thylakoid membranes, "
                       "the sugar is made in the stroma") };
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        // The font must change before the panels are built, because the rows get their heights
        // from it during Build.
        QApplication::setFont(desktop.font);

        auto mc = AddChoiceQuestion(questionRecord::kMultipleChoice, captions);
        auto ms = AddChoiceQuestion(questionRecord::kMultipleSelect, captions);
        auto survey = AddQuestion(questionRecord::kSurvey);
        survey->SurveyChoices = captions;
        // 460 gives a page of 388 and rows of 380, so captions wrap into more lines than at 640.
        for (int width : { 640, 460 }) {
            SCOPED_TRACE(width);
            auto mcPanel = Build(mc, width);
            auto msPanel = Build(ms, width);
            auto surveyPanel = Build(survey, width);
            // Takes the rows as plain buttons so that one check serves radio buttons and check
            // boxes. It steps by each row's actual height, so the stacking is tested apart from
            // the question of whether the height is enough.
            const auto checkRows = [](const QuestionContainer& panel, const QList<QAbstractButton*>& rows,
                                       const QStringList& shown, int indent) {
                int32_t top = 4;
                for (int i = 0; i < rows.size(); ++i) {
                    SCOPED_TRACE(i);
                    QAbstractButton* row = rows.at(i);
                    // The cast gives null for a check box, and the other branch then casts without
                    // a check. This is right only while the lists hold nothing but these two kinds
                    // of button.
                    const auto* radio = qobject_cast<QuestionContainerElements::radChoice*>(row);
                    const QRect area = radio != nullptr
                        ? radio->CaptionRect()
                        : static_cast<QuestionContainerElements::chkChoice*>(row)->CaptionRect();
                    // Lays the caption out again inside the rectangle the row reports for it, with
                    // word wrap. If the text needs more lines than fit, the result reaches below
                    // the rectangle and the check fails.
                    const QRect laidOut
                        = QFontMetrics(row->font())
                              .boundingRect(
                                  area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown.at(i));
                    EXPECT_TRUE(area.contains(laidOut))
                        << "needs " << laidOut.height() << ", has " << area.height();
                    EXPECT_EQ(row->y(), top);
                    // A lower limit, not an exact height as in ExpectStackedRows: with a larger
                    // font a row may need to be higher than this formula gives.
                    EXPECT_GE(row->height(), TextHeight(shown.at(i), row->width() - indent) + 5);
                    top += row->height() + 2;
                }
                // Takes back the gap of 2 that the loop added after the last row.
                EXPECT_EQ(panel.PagePanel1()->height(), top - 2);
                EXPECT_EQ(panel.height(), panel.PagePanel1()->y() + panel.PagePanel1()->height() + 10);
            };
            QList<QAbstractButton*> mcRows;
            QList<QAbstractButton*> msRows;
            QList<QAbstractButton*> surveyRows;
            QStringList surveyCaptions;
            for (int i = 0; i < captions.size(); ++i) {
                mcRows.append(Named<QuestionContainerElements::radChoice>(mcPanel.get(), "radChoice", i));
                msRows.append(Named<QuestionContainerElements::chkChoice>(msPanel.get(), "chkChoice", i));
                surveyRows.append(
                    Named<QuestionContainerElements::radChoice>(surveyPanel.get(), "radChoice", i));
                // The survey rows are checked against the numbered caption they really show, which
                // is longer than the choice alone.
                surveyCaptions.append(QStringLiteral("%1 - %2").arg(i + 1).arg(captions.at(i)));
            }
            checkRows(*mcPanel, mcRows, captions, 24);
            checkRows(*msPanel, msRows, captions, 32);
            checkRows(*surveyPanel, surveyRows, surveyCaptions, 24);
        }
    }
}

TEST_F(AnswerEntryTest, MatchingListsTheRightColumnShuffledUnderLetters)
{
    quiz->MCRandom = false; // the matching column is shuffled all the same
    const QStringList left { QStringLiteral("Paris"), QStringLiteral("Rome"),
        QStringLiteral("A left item long enough to need a second line in the narrow left column") };
    const QStringList right { QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Spain") };
    auto question = AddMatching(left, right);
    // The arguments after the question are the left row and the right entry, both from zero: row 0
    // is matched with entry 2, "Spain". For row 1, -1 means unmatched, and row 2 has nothing
    // stored at all.
    student->SetMTAnswerGiven(question->index, 0, 2);
    student->SetMTAnswerGiven(question->index, 1, -1);
    auto panel = Build(question);
    EXPECT_EQ(panel->PagePanel1()->Value(), 4);
    // Maps a place in the shown list to an entry of the right column. With 1, 2, 0 the list reads
    // "A. Italy", "B. Spain", "C. France".
    const QList<int32_t>& order = panel->mMatchRandomOrder;
    QList<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (QList<int32_t> { 0, 1, 2 }));

    ASSERT_EQ(NamedCount<QuestionContainerElements::popMatch>(panel.get(), "popMatch"), 3);
    ASSERT_EQ(NamedCount<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect"), 3);
    int32_t top = 4;
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto* leftLabel = Named<QuestionContainerElements::lblMatch>(panel.get(), "lblMatch", r);
        auto* entry = Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", r);
        auto* popup = Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", r);
        EXPECT_EQ(leftLabel->text(), left.at(r));
        EXPECT_EQ(entry->text(), QStringLiteral("%1. %2").arg(QChar(u'A' + r)).arg(right.at(order.at(r))));
        // One empty item and then a letter for each entry, so a letter's index in the menu is its
        // place in the list plus one.
        ASSERT_EQ(popup->count(), 4);
        EXPECT_EQ(popup->itemText(0), QString());
        EXPECT_EQ(popup->itemText(3), QStringLiteral("C"));
        // Both texts of a row get the height of the taller one, which keeps the next row clear of
        // either when it wraps.
        const int32_t height = std::max(General::IdealHeight(leftLabel), General::IdealHeight(entry));
        EXPECT_EQ(leftLabel->geometry(), QRect(60, top, 173, height));
        EXPECT_EQ(entry->geometry(), QRect(260, top, 300, height));
        EXPECT_EQ(popup->geometry(), QRect(4, top, 48, 18));
        EXPECT_EQ(
            Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", r)->geometry(),
            QRect(3, top, 48, 18));
        // The mark is already placed over its menu but stays hidden while the question is being
        // answered.
        EXPECT_TRUE(
            Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", r)->isHidden());
        top += height + 6;
    }
    // Shows that the long left item really wrapped; otherwise the row heights above would only
    // have been tested with single lines.
    EXPECT_GT(Named<QuestionContainerElements::lblMatch>(panel.get(), "lblMatch", 2)->height(),
        Named<QuestionContainerElements::lblMatch>(panel.get(), "lblMatch", 0)->height());
    // Here the gap of 6 after the last row does count towards the page, unlike the gap of 2 on the
    // choice pages.
    EXPECT_EQ(panel->PagePanel1()->height(), top - 4 + 4);
    // Row 0 shows the letter under which entry 2 is listed; row 1 (unmatched) the empty item.
    EXPECT_EQ(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0)->currentIndex(),
        order.indexOf(2) + 1);
    EXPECT_EQ(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->currentIndex(), 0);
    EXPECT_EQ(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 2)->currentIndex(), 0);
    EXPECT_TRUE(panel->DoUpdateMatchUsage);

    // The letter chosen in row 0 marks its entry as used.
    const int32_t used = order.indexOf(2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", k)->isEnabled(),
            k != used)
            << k;
        EXPECT_EQ(
            Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", k)->font().italic(),
            k == used)
            << k;
    }
}

TEST_F(AnswerEntryTest, AnEntryStaysMarkedWhileAnyRowChoosesItsLetter)
{
    auto question = AddMatching({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
        { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    // 160 wider than the usual 640, and the whole difference goes to the right column.
    auto panel = Build(question, 800);
    EXPECT_EQ(Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->width(),
        300 + 160); // every entry as wide as the first
    EXPECT_EQ(
        Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 2)->width(), 300 + 160);
    // Index 2 is the letter B, so both rows now choose the entry at place 1. The checks follow
    // with no event processing in between, so the marks have to be updated within setCurrentIndex
    // itself.
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0)->setCurrentIndex(2);
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->setCurrentIndex(2);
    EXPECT_FALSE(Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->isEnabled());
    // Row 1 still holds B. Simply freeing the letter that a row gives up would wrongly clear the
    // mark here; the choices of all rows have to be considered.
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0)->setCurrentIndex(0);
    EXPECT_FALSE(Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->isEnabled());
    EXPECT_TRUE(
        Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->font().italic());
    // The last row lets go of B, so both signs of use, the disabled state and the italics, must
    // go.
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->setCurrentIndex(0);
    EXPECT_TRUE(Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->isEnabled());
    EXPECT_FALSE(
        Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", 1)->font().italic());
    // A letter already in use can still be chosen in another row.
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 2)->setCurrentIndex(3);
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->setCurrentIndex(3);
    EXPECT_EQ(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->currentIndex(), 3);
}

TEST_F(AnswerEntryTest, MatchingRowsGrowWithTheInterfaceFont)
{
    // The design's 11 pixels at its 13-pixel interface font, in proportion to a larger one: the
    // letters' menus as their entries and the answer fields beside them, each row as high as the
    // highest of the three.
    struct Case
    {
        const char* font;
        QFont interface;
        // The size expected in pixels for menu, left item and entry alike. At 96 dots per inch 14
        // points are about 18.7 pixels, and 11 × 18.7 / 13 is about 15.8, rounded to 16; 16 points
        // are about 21.3 pixels, which gives 18.
        double textSize;
    };
    const auto points = [](double size) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(size);
        return font;
    };
    // The first case takes the application's font now, while the list is made and before the loop
    // starts to replace it.
    const QList<Case> cases { { "13 px", QApplication::font(), 11 }, { "14 pt", points(14), 16 },
        { "16 pt", points(16), 18 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        QApplication::setFont(c.interface);
        auto panel = Build(AddMatching({ QStringLiteral("France"), QStringLiteral("Italy") },
            { QStringLiteral("Paris"), QStringLiteral("Rome") }));
        int32_t top = 4;
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(r);
            auto* leftLabel = Named<QuestionContainerElements::lblMatch>(panel.get(), "lblMatch", r);
            auto* entry = Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", r);
            auto* popup = Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", r);
            EXPECT_EQ(ControlText::TextSize(popup), c.textSize);
            EXPECT_EQ(ControlText::TextSize(leftLabel), c.textSize);
            EXPECT_EQ(ControlText::TextSize(entry), c.textSize);
            EXPECT_EQ(popup->y(), top);
            EXPECT_EQ(popup->width(), 48);
            // The menu's width stays at 48, but its height may not remain at the design's 18 once
            // a line of the larger font needs more.
            EXPECT_GE(popup->height(), LineHeight::OneLineHeight(popup));
            // The menu counts here because with a large font and short texts it can be the highest
            // of the three; without it the next row's menu could overlap this one.
            const int32_t height
                = std::max({ General::IdealHeight(leftLabel), General::IdealHeight(entry), popup->height() });
            EXPECT_EQ(leftLabel->geometry(), QRect(60, top, 173, height));
            EXPECT_EQ(entry->geometry(), QRect(260, top, 300, height));
            top += height + 6;
        }
        EXPECT_EQ(panel->PagePanel1()->height(), top);
    }
}

TEST_F(AnswerEntryTest, AMatchingQuestionWithAMissingRightSideFailsToLoad)
{
    auto question = AddMatching({ QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("x") });
    // The panel is made directly and not through Build, so that the exception can be caught from
    // Initialize itself. Two left items with one right item must end in this exception and not in
    // a row without an entry.
    QuestionContainer panel;
    EXPECT_THROW(panel.Initialize(1, question, student), OutOfBoundsException);
}

// A question of a kind the program does not know keeps its place on the page and its empty answer,
// and offers nothing to click or type into: a note says that it cannot be shown.
TEST_F(AnswerEntryTest, AQuestionOfAnUnknownKindShowsANoteAndNothingToAnswerWith)
{
    // Values below, just above and far above the known kinds, so that no single limit check is
    // enough to pass.
    for (const int32_t type : { 0, 11, 99 }) {
        SCOPED_TRACE(type);
        auto panel = Build(AddQuestion(type));
        panel->show();
        // Collects names instead of a count, so that a failure tells which control could still be
        // reached.
        QStringList answerable;
        for (const QWidget* control : panel->findChildren<QWidget*>()) {
            // A control counts as answerable when it would be seen in the panel, is enabled and
            // can be reached with the Tab key. Visibility is asked relative to the panel, so
            // controls on a page that is not showing are left out.
            if (control->isVisibleTo(panel.get()) && control->isEnabled()
                && (control->focusPolicy() & Qt::TabFocus) != 0)
                answerable.append(control->objectName());
        }
        EXPECT_EQ(answerable, QStringList());
        ASSERT_TRUE(Named<CPStaticTextBig>(panel.get(), "lblCannotShow")->isVisibleTo(panel.get()));
        EXPECT_EQ(Named<CPStaticTextBig>(panel.get(), "lblCannotShow")->text(),
            QuestionContainer::kQuestionContainer_CannotShow());
        // The place it has always had: the answers' page at its design height below the text.
        EXPECT_EQ(panel->PagePanel1()->height(), 100);
        EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + 100 + 10);
        // A new record starts without answers, so whatever the maps hold afterwards can only come
        // from SaveAnswer.
        auto record = quiz->AddStudent();
        panel->SaveAnswer(*record);
        // Goes through the maps by number up to the count, so an answer stored under any kind is
        // found, not just under the likely ones.
        for (int map = 0; map < studentRecord::kAnswerMapCount; ++map)
            EXPECT_TRUE(record->StoredQuestions(static_cast<studentRecord::AnswerMap>(map)).isEmpty());
    }
}

} // namespace
