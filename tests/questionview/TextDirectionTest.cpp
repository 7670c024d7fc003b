// A teacher's text runs in its own direction wherever a panel shows it, as Qt's label shows the
// same text: a choice's caption beside its radio button or check box, and a matching entry after
// the letter the panel puts before it. Read from the ink: a text's closing mark stands on the side
// of its words that Qt's label shows it on (tests/support/MarkInk.h).
#include "PanelTestSupport.h"
#include "questionview/QuestionContainerElements.h"
#include "support/MarkInk.h"
#include "support/Named.h"
#include "util/General.h"

#include <QAccessible>
#include <QImage>
#include <algorithm>

namespace {

using TextDirectionTest = PanelTest;
using MarkInk::MarkedText;

// The captions of a question's first two choice rows as the buttons paint them, cut to one size.
template <typename Row> std::pair<QImage, QImage> captionPictures(const QWidget* panel, const char* array)
{
    const Row* first = Named<Row>(panel, array, 0);
    const Row* second = Named<Row>(panel, array, 1);
    const QSize size(std::min(first->CaptionRect().width(), second->CaptionRect().width()),
        std::min(first->CaptionRect().height(), second->CaptionRect().height()));
    return { const_cast<Row*>(first)->grab(QRect(first->CaptionRect().topLeft(), size)).toImage(),
        const_cast<Row*>(second)->grab(QRect(second->CaptionRect().topLeft(), size)).toImage() };
}

TEST_F(TextDirectionTest, AChoiceShowsItsMarkWhereALabelDoes)
{
    for (const MarkedText& text : MarkInk::MarkedTexts()) {
        SCOPED_TRACE(text.label);
        for (const bool multipleSelect : { false, true }) {
            SCOPED_TRACE(multipleSelect ? "a check box" : "a radio button");
            auto panel = Build(AddChoiceQuestion(
                multipleSelect ? questionRecord::kMultipleSelect : questionRecord::kMultipleChoice,
                { text.Marked(), text.words }));
            const auto [marked, bare] = multipleSelect
                ? captionPictures<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice")
                : captionPictures<QuestionContainerElements::radChoice>(panel.get(), "radChoice");
            const QFont font = multipleSelect
                ? Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", 0)->font()
                : Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->font();
            ASSERT_EQ(MarkInk::LabelMarkSide(text, font, marked.size()), text.labelSide);
            EXPECT_EQ(MarkInk::MarkSide(marked, bare), text.labelSide);
        }
    }
}

// The right column's entries: the letter stays first, at the left, and the teacher's text after
// it runs in its own direction; a screen reader reads the entry as before.
TEST_F(TextDirectionTest, AMatchingEntryShowsItsMarkWhereALabelShowsTheTeachersText)
{
    QList<MarkedText> texts = MarkInk::MarkedTexts();
    // An end of embedding that ends nothing of the teacher's own must not end the program's.
    texts.append({ "Hebrew, an end of embedding before the mark", QStringLiteral("חיפה‬"),
        QStringLiteral("!"), MarkInk::Side::kLeft });
    for (const MarkedText& text : texts) {
        SCOPED_TRACE(text.label);
        auto markedPanel = Build(AddMatching({ QStringLiteral("Cat") }, { text.Marked() }));
        auto barePanel = Build(AddMatching({ QStringLiteral("Cat") }, { text.words }));
        auto* marked = Named<QuestionContainerElements::lblMatchList>(markedPanel.get(), "lblMatchList", 0);
        auto* bare = Named<QuestionContainerElements::lblMatchList>(barePanel.get(), "lblMatchList", 0);
        ASSERT_EQ(marked->size(), bare->size());
        ASSERT_EQ(MarkInk::LabelMarkSide(text, marked->font(), marked->size()), text.labelSide);
        EXPECT_EQ(MarkInk::MarkSide(marked->grab().toImage(), bare->grab().toImage()), text.labelSide);
        // The letter's ink comes first: the entry's first columns are those of its letter alone.
        const int32_t letterEnd = QFontMetrics(marked->font()).horizontalAdvance(QStringLiteral("A"));
        const QImage entry = marked->grab(QRect(0, 0, letterEnd, marked->height())).toImage();
        const QImage letter = MarkInk::LabelPicture(QStringLiteral("A"), marked->font(), marked->size())
                                  .copy(0, 0, letterEnd, marked->height());
        EXPECT_EQ(MarkInk::InkColumns(entry), MarkInk::InkColumns(letter));
        // What keeps the text's direction takes no room: the entry is as high as its words alone.
        EXPECT_EQ(General::IdealLabelHeight(marked->font(), marked->text(), marked->width()),
            General::IdealLabelHeight(
                marked->font(), QStringLiteral("A. ") + text.Marked(), marked->width()));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(marked);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("A. ") + text.Marked());
    }
}

// The results page draws every choice's row and survey's row as styled text: each shows its mark on
// the side the test page shows it, as Qt's label does, whether the choice is plain or styled.
TEST_F(TextDirectionTest, AResultsRowShowsItsMarkWhereTheTestPageDoes)
{
    // The text of a results row, without the mark picture at its left.
    constexpr int kRowTextLeft = 20;
    const auto resultsRow = [](const QuestionContainer& panel, int row) {
        const QImage backdrop
            = Named<QuestionContainerElements::canAnsChoice>(&panel, "canAnsChoice", row + 1)->Backdrop();
        return backdrop.copy(kRowTextLeft, 0, backdrop.width() - kRowTextLeft, backdrop.height());
    };
    const auto reviewed = [&](const std::shared_ptr<questionRecord>& question) {
        auto panel = Build(question);
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        return panel;
    };
    const auto sameSize = [](const QImage& a, const QImage& b) {
        const QSize size = a.size().boundedTo(b.size());
        return std::pair { a.copy(QRect(QPoint(0, 0), size)), b.copy(QRect(QPoint(0, 0), size)) };
    };
    for (const MarkedText& text : MarkInk::MarkedTexts()) {
        SCOPED_TRACE(text.label);
        {
            SCOPED_TRACE("a plain choice");
            auto question = AddChoiceQuestion(questionRecord::kMultipleChoice, { text.Marked(), text.words });
            auto panel = Build(question);
            const auto [marked, bare]
                = captionPictures<QuestionContainerElements::radChoice>(panel.get(), "radChoice");
            EXPECT_EQ(MarkInk::MarkSide(marked, bare), text.labelSide) << "on the test page";
            auto results = reviewed(question);
            const auto [resultsMarked, resultsBare]
                = sameSize(resultsRow(*results, 0), resultsRow(*results, 1));
            EXPECT_EQ(MarkInk::MarkSide(resultsMarked, resultsBare), text.labelSide) << "on the results page";
        }
        {
            SCOPED_TRACE("a styled choice");
            auto question = AddChoiceQuestion(questionRecord::kMultipleChoice, { text.Marked(), text.words });
            question->SetStyledChoice(1, Styled(text.Marked()));
            question->SetStyledChoice(2, Styled(text.words));
            auto panel = Build(question);
            // The first canvas of the array is its pattern; the choices' own follow it.
            const auto [marked, bare] = sameSize(
                Named<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice", 1)->Backdrop(),
                Named<QuestionContainerElements::canMCChoice>(panel.get(), "canMCChoice", 2)->Backdrop());
            EXPECT_EQ(MarkInk::MarkSide(marked, bare), text.labelSide) << "on the test page";
            auto results = reviewed(question);
            const auto [resultsMarked, resultsBare]
                = sameSize(resultsRow(*results, 0), resultsRow(*results, 1));
            EXPECT_EQ(MarkInk::MarkSide(resultsMarked, resultsBare), text.labelSide) << "on the results page";
        }
        {
            // Each row numbered 1, so that the two pictures differ in the mark alone.
            SCOPED_TRACE("a survey's row");
            auto markedQuestion = AddQuestion(questionRecord::kSurvey);
            markedQuestion->SurveyChoices = QStringList { text.Marked() };
            auto bareQuestion = AddQuestion(questionRecord::kSurvey);
            bareQuestion->SurveyChoices = QStringList { text.words };
            auto markedPanel = Build(markedQuestion);
            auto barePanel = Build(bareQuestion);
            const auto* markedButton
                = Named<QuestionContainerElements::radChoice>(markedPanel.get(), "radChoice", 0);
            const auto* bareButton
                = Named<QuestionContainerElements::radChoice>(barePanel.get(), "radChoice", 0);
            const auto [marked, bare]
                = sameSize(const_cast<QuestionContainerElements::radChoice*>(markedButton)
                               ->grab(markedButton->CaptionRect())
                               .toImage(),
                    const_cast<QuestionContainerElements::radChoice*>(bareButton)
                        ->grab(bareButton->CaptionRect())
                        .toImage());
            EXPECT_EQ(MarkInk::MarkSide(marked, bare), text.labelSide) << "on the test page";
            auto markedResults = reviewed(markedQuestion);
            auto bareResults = reviewed(bareQuestion);
            const auto [resultsMarked, resultsBare]
                = sameSize(resultsRow(*markedResults, 0), resultsRow(*bareResults, 0));
            EXPECT_EQ(MarkInk::MarkSide(resultsMarked, resultsBare), text.labelSide) << "on the results page";
        }
    }
}

} // namespace
