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
    for (const MarkedText& text : MarkInk::MarkedTexts()) {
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

} // namespace
