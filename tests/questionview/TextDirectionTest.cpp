// A teacher's text runs in its own direction wherever a panel shows it, as Qt's label shows the
// same text: a choice's caption beside its radio button or check box. Read from the ink: a text's
// closing mark stands on the side of its words that Qt's label shows it on
// (tests/support/MarkInk.h).
#include "PanelTestSupport.h"
#include "questionview/QuestionContainerElements.h"
#include "support/MarkInk.h"
#include "support/Named.h"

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

} // namespace
