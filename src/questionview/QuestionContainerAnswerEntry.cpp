// The answer controls of each question type, preset from the student's record.
#include "questions/questionRecord.h"
#include "questionview/PanelPictures.h"
#include "questionview/QuestionAccessibility.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "ui/CPEditFieldBig.h"
#include "ui/EdgeLocks.h"
#include "ui/LineHeight.h"
#include "ui/PagePanel.h"
#include "ui/TextArea.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/StaticRandom.h"
#include "util/gui/GeneralWindows.h"

#include <QPainter>
#include <algorithm>

namespace {

// Rows of choices: the gap between rows, the bare button beside a choice's picture, the height
// of a row at least, and the picture's margins (4 pixels inside the page's right edge).
constexpr int32_t kRowGap = 2;
constexpr int32_t kBareButtonWidth = 20;
constexpr int32_t kLeastRowHeight = 20;
constexpr int32_t kChoicePictureMargin = 28;
constexpr int32_t kChoicePictureExtraHeight = 5;
constexpr int32_t kChoicePictureTop = 2;
// The width a plain caption leaves beside a radio button and a check box.
constexpr int32_t kRadioCaptionIndent = 24;
constexpr int32_t kCheckBoxCaptionIndent = 32;
// The page panel ends 4 pixels below its last row, as its first row starts 4 pixels below its top.
constexpr int32_t kPageBottomMargin = 4;
// The panel ends 10 pixels below its page panel.
constexpr int32_t kPanelBottomMargin = 10;
// Matching rows stand 6 pixels apart; the page panel ends 6 pixels below the last one.
constexpr int32_t kMatchRowGap = 6;
// The essay's page and area.
constexpr int32_t kEssayPageHeight = 248;
constexpr int32_t kEssayAreaHeight = 240;

// A caption row's height: the design measures the caption as one run in the styled text's default
// style, wrapped at the width beside the button, but the row paints it in its own font, which a
// student's desktop may make larger. The row is as high as either needs, so no line is cut.
template <typename Row> int32_t captionRowHeight(const Row* row, int32_t captionIndent)
{
    const int32_t designed
        = StyledTextDrawing::FormattedTextHeight(
              FormattedText(row->Caption(), FormattedText::kPlainText), row->width() - captionIndent)
        + kChoicePictureExtraHeight;
    return std::max(designed, row->CaptionHeight());
}

bool quizShufflesChoices(const questionRecord& question)
{
    return question.parent != nullptr && question.parent->MCRandom;
}

} // namespace

CooperativeSteps QuestionContainer::LoadAnswerFields(std::shared_ptr<studentRecord> student)
{
    const questionRecord& question = *mQuestion;
    const int32_t q = question.index;
    auto showOneLine = [this](const QString& text) {
        ShowPage(kOneLinePage);
        // The field holds a line of its font, however large the desktop sets it.
        LineHeight::Grow(myFldAnswer);
        EdgeLocks::SetHeight(myPagePanel1, myFldAnswer->height() + 8);
        myFldAnswer->setText(text);
    };
    switch (question.Type()) {
    case questionRecord::kMultipleChoice:
        co_await LoadMCAnswerField(student);
        break;
    case questionRecord::kFillInTheBlank:
        showOneLine(student->TAAnswerGiven(q));
        break;
    case questionRecord::kEssay:
        if (question.essayIsSingleLine) {
            showOneLine(student->TGAnswerGiven(q));
        } else {
            ShowPage(kEssayPage);
            EdgeLocks::SetHeight(myPagePanel1, kEssayPageHeight);
            EdgeLocks::SetHeight(myFldEssay, kEssayAreaHeight);
            myFldEssay->SetText(student->TGAnswerGiven(q));
        }
        break;
    case questionRecord::kTrueFalse:
        co_await LoadTFAnswerField(student);
        break;
    case questionRecord::kMatching:
        co_await LoadMTAnswerField(student);
        break;
    case questionRecord::kMultipleSelect:
        co_await LoadMSAnswerField(student);
        break;
    case questionRecord::kNumeric:
        showOneLine(student->NumericAnswerGiven(q));
        break;
    case questionRecord::kSurvey:
        co_await LoadSVAnswerField(student);
        break;
    }
    if (!questionRecord::IsKnownType(question.questionType)) {
        // A kind of question this program does not know: a note where the answers would be, in
        // the same place, and nothing the student could answer with.
        ShowPage(kUnknownTypePage);
    }
    EdgeLocks::SetHeight(this, myPagePanel1->y() + myPagePanel1->height() + kPanelBottomMargin);
}

bool QuestionContainer::IsOrderOf(const QList<int32_t>& order, int32_t first, int32_t count)
{
    if (order.size() != count)
        return false;
    QList<bool> seen(count, false);
    for (int32_t item : order) {
        if (item < first || item >= first + count || seen.at(item - first))
            return false;
        seen[item - first] = true;
    }
    return true;
}

CooperativeSteps QuestionContainer::LoadMCAnswerField(std::shared_ptr<studentRecord> student)
{
    co_await LoadChoiceRows(std::move(student), false);
}

CooperativeSteps QuestionContainer::LoadMSAnswerField(std::shared_ptr<studentRecord> student)
{
    co_await LoadChoiceRows(std::move(student), true);
}

CooperativeSteps QuestionContainer::LoadChoiceRows(
    std::shared_ptr<studentRecord> student, bool multipleSelect)
{
    ShowPage(multipleSelect ? kMultipleSelectPage : kChoicesPage);
    const questionRecord& question = *mQuestion;
    const int32_t choiceCount = question.numChoices();
    if (choiceCount == 0) {
        EdgeLocks::SetHeight(myPagePanel1, kPageBottomMargin);
        co_return;
    }
    // An order the panel was given (the question shown before) is kept; otherwise one is drawn.
    if (!IsOrderOf(mChoiceRandomOrder, 1, choiceCount)) {
        mChoiceRandomOrder.clear();
        for (int32_t choice = 1; choice <= choiceCount; ++choice) {
            mChoiceRandomOrder.append(choice);
            co_yield CooperativeSteps::Turn {};
        }
        if (quizShufflesChoices(question))
            StaticRandom::Shuffle(mChoiceRandomOrder);
    }

    // The stored answer: one choice number, or the chosen ones.
    int32_t chosen = 0;
    QList<int32_t> chosenList;
    if (multipleSelect) {
        if (const std::shared_ptr<integerArray> stored = student->MSAnswerGiven(question.index))
            chosenList = stored->integers;
    } else {
        chosen = student->MCAnswerGiven(question.index);
    }

    const int32_t pageWidth = myPagePanel1->width();
    QAbstractButton* row = multipleSelect ? static_cast<QAbstractButton*>(chkChoice(0))
                                          : static_cast<QAbstractButton*>(radChoice(0));
    const int32_t firstTop = row->y();
    int32_t rowHeight = 0;
    for (qsizetype i = 0; i < mChoiceRandomOrder.size(); ++i) {
        const int32_t choice = mChoiceRandomOrder.at(i);
        const std::shared_ptr<FormattedText>& styledChoice = question.StyledChoice(choice);
        // Measured and drawn through a copy: the quiz keeps its styled choices in their packed
        // form while it is taken.
        const std::shared_ptr<FormattedText> styled
            = styledChoice && !styledChoice->Text().isEmpty() ? styledChoice->MakeCopy() : nullptr;
        QSize pictureSize;
        if (styled) {
            try {
                const int32_t width = pageWidth - kChoicePictureMargin;
                pictureSize = QSize(width,
                    StyledTextDrawing::FormattedTextHeight(*styled, width) + kChoicePictureExtraHeight);
                PanelPictures::CheckPicture(pictureSize.width(), pictureSize.height(), 32);
            } catch (const std::exception&) {
                pictureSize = QSize(); // the row takes the plain form
            }
        }
        if (pictureSize.isValid()) {
            EdgeLocks::SetWidth(row, kBareButtonWidth);
            ClickableCanvas* canvas = multipleSelect
                ? static_cast<ClickableCanvas*>(new QuestionContainerElements::canMSChoice(*this))
                : static_cast<ClickableCanvas*>(new QuestionContainerElements::canMCChoice(*this));
            canvas->AssociatedControl = row;
            // The bare button's caption is a picture: its name is the choice's text.
            row->setAccessibleName(styled->Text());
            canvas->setGeometry(
                row->x() + kBareButtonWidth, row->y(), pictureSize.width(), pictureSize.height());
            // Drawn when the choice is first shown, as the question's text is.
            canvas->SetDeferredBackdrop(
                [styled, pictureSize, canvas] {
                    QImage picture = PanelPictures::NewPicture(
                        pictureSize.width(), pictureSize.height(), 32, canvas->devicePixelRatioF());
                    QPainter g(&picture);
                    StyledTextDrawing::DrawFormattedText(
                        g, *styled, 0, kChoicePictureTop, pictureSize.width());
                    return picture;
                },
                [styled, pictureSize](QPainter& g) {
                    g.fillRect(QRect(QPoint(0, 0), pictureSize), Qt::white);
                    StyledTextDrawing::DrawFormattedText(
                        g, *styled, 0, kChoicePictureTop, pictureSize.width());
                });
            rowHeight = std::max(canvas->height(), kLeastRowHeight);
        } else {
            const QString& caption = question.Choice(choice);
            if (multipleSelect) {
                auto* box = static_cast<QuestionContainerElements::chkChoice*>(row);
                box->SetCaption(caption);
                rowHeight = captionRowHeight(box, kCheckBoxCaptionIndent);
            } else {
                auto* button = static_cast<QuestionContainerElements::radChoice*>(row);
                button->SetCaption(caption);
                rowHeight = captionRowHeight(button, kRadioCaptionIndent);
            }
            EdgeLocks::SetHeight(row, rowHeight);
        }
        row->setChecked(multipleSelect ? chosenList.contains(choice) : chosen == choice);

        if (i + 1 < mChoiceRandomOrder.size()) {
            QAbstractButton* next = multipleSelect
                ? static_cast<QAbstractButton*>(new QuestionContainerElements::chkChoice(*this))
                : static_cast<QAbstractButton*>(new QuestionContainerElements::radChoice(*this));
            next->move(row->x(), row->y() + rowHeight + kRowGap);
            EdgeLocks::SetWidth(next, pageWidth - 8);
            row = next;
        }
        co_yield CooperativeSteps::Turn {};
    }
    EdgeLocks::SetHeight(myPagePanel1, row->y() + rowHeight - firstTop + kPageBottomMargin);
}

CooperativeSteps QuestionContainer::LoadTFAnswerField(std::shared_ptr<studentRecord> student)
{
    ShowPage(kChoicesPage);
    const QStringList captions = LangConstants::kGeneral_TrueFalse().split(QLatin1Char(','));
    const int32_t given = student->TrueFalseAnswer(mQuestion->index);
    QuestionContainerElements::radChoice* trueRow = radChoice(0);
    trueRow->SetCaption(captions.value(0));
    trueRow->setChecked(given == 1);
    auto* falseRow = new QuestionContainerElements::radChoice(*this);
    falseRow->SetCaption(captions.value(1));
    // A row is as high as its caption's line needs in its font (the design's 20 pixels at least).
    for (QuestionContainerElements::radChoice* row : { trueRow, falseRow })
        EdgeLocks::SetHeight(row, std::max(row->height(), row->CaptionHeight()));
    falseRow->move(trueRow->x(), trueRow->y() + trueRow->height() + kRowGap);
    falseRow->setChecked(given == 2);
    EdgeLocks::SetHeight(myPagePanel1, falseRow->y() + falseRow->height() - trueRow->y() + kPageBottomMargin);
    co_return;
}

CooperativeSteps QuestionContainer::LoadSVAnswerField(std::shared_ptr<studentRecord> student)
{
    ShowPage(kChoicesPage);
    const QStringList& entries = mQuestion->SurveyChoices;
    if (entries.isEmpty()) {
        EdgeLocks::SetHeight(myPagePanel1, kPageBottomMargin);
        co_return;
    }
    const int32_t given = student->SVAnswerGiven(mQuestion->index);
    const int32_t pageWidth = myPagePanel1->width();
    QuestionContainerElements::radChoice* row = radChoice(0);
    const int32_t firstTop = row->y();
    int32_t rowHeight = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Numbered from 1 for the student, although the stored answer counts from 0.
        const QString caption = QString::number(i + 1) + QStringLiteral(" - ") + entries.at(i);
        row->SetCaption(caption);
        rowHeight = captionRowHeight(row, kRadioCaptionIndent);
        EdgeLocks::SetHeight(row, rowHeight);
        row->setChecked(given == i);
        if (i + 1 < entries.size()) {
            auto* next = new QuestionContainerElements::radChoice(*this);
            next->move(row->x(), row->y() + rowHeight + kRowGap);
            EdgeLocks::SetWidth(next, pageWidth - 8);
            row = next;
        }
        co_yield CooperativeSteps::Turn {};
    }
    EdgeLocks::SetHeight(myPagePanel1, row->y() + rowHeight - firstTop + kPageBottomMargin);
}

CooperativeSteps QuestionContainer::LoadMTAnswerField(std::shared_ptr<studentRecord> student)
{
    const questionRecord& question = *mQuestion;
    ShowPage(kMatchingPage);
    const int32_t pairs = question.NumMatches();
    if (pairs == 0) {
        EdgeLocks::SetHeight(myPagePanel1, kPageBottomMargin);
        co_return;
    }
    if (!IsOrderOf(mMatchRandomOrder, 0, pairs)) {
        mMatchRandomOrder.clear();
        for (int32_t entry = 0; entry < pairs; ++entry) {
            mMatchRandomOrder.append(entry);
            co_yield CooperativeSteps::Turn {};
        }
        StaticRandom::Shuffle(mMatchRandomOrder);
    }

    for (int32_t r = 0; r < pairs; ++r) {
        QuestionContainerElements::lblMatch* left = lblMatch(0);
        QuestionContainerElements::lblMatchList* entry = lblMatchList(0);
        QuestionContainerElements::popMatch* popup = popMatch(0);
        if (r > 0) {
            left = new QuestionContainerElements::lblMatch(*this);
            entry = new QuestionContainerElements::lblMatchList(*this);
            popup = new QuestionContainerElements::popMatch(*this);
            auto* reviewBox = new QuestionContainerElements::canMatchCorrect(*this);
            EdgeLocks::SetWidth(entry, lblMatchList(0)->width());
            reviewBox->move(popup->x() - 1, reviewBox->y());

            const QuestionContainerElements::lblMatch* previous = lblMatch(r - 1);
            const int32_t top = previous->y() + previous->height() + kMatchRowGap;
            left->move(left->x(), top);
            entry->move(entry->x(), top);
            popup->move(popup->x(), top);
            reviewBox->move(reviewBox->x(), top);
        }
        left->setText(question.MatchLeft(r));
        popup->setAccessibleName(question.MatchLeft(r));
        // Its list, open, is read under the same name.
        popup->view()->setAccessibleName(question.MatchLeft(r));
        entry->setText(General::NumberToLetter(r + 1) + QStringLiteral(". ")
            + question.MatchRight(mMatchRandomOrder.at(r)));
        co_await PopulateMatchPopup(popup, pairs);
        const int32_t position
            = static_cast<int32_t>(mMatchRandomOrder.indexOf(student->MTAnswerGiven(question.index, r)));
        popup->setCurrentIndex(position + 1);

        // A row is as high as its labels' texts and its menu, which a larger interface font
        // makes higher than the design's.
        LineHeight::Grow(popup);
        const int32_t height
            = std::max({ General::IdealHeight(left), General::IdealHeight(entry), popup->height() });
        EdgeLocks::SetHeight(left, height);
        EdgeLocks::SetHeight(entry, height);
        if (r > 0)
            co_yield CooperativeSteps::Turn {};
    }
    const QuestionContainerElements::lblMatch* last = lblMatch(pairs - 1);
    EdgeLocks::SetHeight(myPagePanel1, last->y() + last->height() - lblMatch(0)->y() + 10);
    DoUpdateMatchUsage = true;
    UpdateMatchUsed();
}

CooperativeSteps QuestionContainer::PopulateMatchPopup(
    QuestionContainerElements::popMatch* popup, int32_t count)
{
    popup->clear();
    popup->addItem(QString());
    popup->setItemData(0, QuestionAccessibility::NoLetterName(), Qt::AccessibleTextRole);
    for (int32_t letter = 1; letter <= count; ++letter) {
        const QString shown = General::NumberToLetter(letter);
        popup->addItem(shown);
        // A reader reads the letter with the entry listed under it.
        popup->setItemData(letter,
            QuestionAccessibility::LetterName(
                shown, mQuestion->MatchRight(mMatchRandomOrder.value(letter - 1))),
            Qt::AccessibleTextRole);
        co_yield CooperativeSteps::Turn {};
    }
    popup->setCurrentIndex(0);
}

void QuestionContainer::UpdateMatchUsed()
{
    // A failure leaves the marks set until then; the letters can still be chosen either way.
    try {
        const int32_t pairs = mQuestion ? mQuestion->NumMatches() : 0;
        QList<int32_t> used;
        for (int32_t r = 0; r < pairs; ++r) {
            const QuestionContainerElements::popMatch* popup = popMatch(r);
            if (popup != nullptr && popup->currentIndex() > 0)
                used.append(popup->currentIndex() - 1);
        }
        for (int32_t k = 0; k < pairs; ++k) {
            QuestionContainerElements::lblMatchList* entry = lblMatchList(k);
            if (entry == nullptr)
                continue;
            const bool inUse = used.contains(k);
            if (entry->testAttribute(Qt::WA_Disabled) == inUse)
                continue;
            entry->setEnabled(!inUse);
            QFont font = entry->font();
            font.setItalic(inUse);
            entry->setFont(font);
        }
    } catch (const std::exception&) { }
}
