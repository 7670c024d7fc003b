// The answer controls of each question type, preset from the student's record.
#include "questions/questionRecord.h"
#include "questionview/PanelMeasures.h"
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
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LineHeight.h"
#include "ui/PagePanel.h"
#include "ui/TextArea.h"
#include "ui/TextDirection.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/StaticRandom.h"
#include "util/gui/GeneralWindows.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>
#include <limits>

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
// Matching rows stand 6 pixels apart; the page panel ends 10 pixels below the last one.
constexpr int32_t kMatchRowGap = 6;
constexpr int32_t kMatchPageBottomMargin = 10;
// The essay's page and area.
constexpr int32_t kEssayPageHeight = 248;
constexpr int32_t kEssayAreaHeight = 240;

// A caption row's height: the design measures the caption as one run in the styled text's default
// style, wrapped at the width beside the button, but the row paints it in its own font, which a
// student's desktop may make larger. The row is as high as either needs, so no line is cut.
template <typename Row>
int32_t captionRowHeight(const Row* row, int32_t captionIndent, const QString& caption)
{
    const int32_t designed
        = StyledTextDrawing::FormattedTextHeight(
              FormattedText(caption, FormattedText::kPlainText), row->width() - captionIndent)
        + kChoicePictureExtraHeight;
    return std::max(designed, row->CaptionHeightOf(caption));
}

// The same for a measuring panel: the caption's line, where it surely stands on one, is as high as
// any one line of the row's font.
template <typename Row>
int32_t measuredCaptionRowHeight(
    const Row* row, int32_t captionIndent, const QString& caption, PanelMeasures& measures)
{
    const int32_t designed
        = StyledTextDrawing::FormattedTextHeight(FormattedText(caption, FormattedText::kPlainText),
              row->width() - captionIndent, measures.Text())
        + kChoicePictureExtraHeight;
    if (measures.Estimates()) {
        return std::max(designed,
            measures.EstimatedWrappedHeight(row, row->font(), row, caption, row->CaptionAreaWidth(),
                [row](const QString& sample) { return row->CaptionHeightOf(sample); }));
    }
    const int32_t shown = measures.SurelyOneLine(row->font(), row, caption, row->CaptionAreaWidth())
        ? measures.OneLineHeight(row, [row] { return row->CaptionHeightOf(QStringLiteral("x")); })
        : row->CaptionHeightOf(caption);
    return std::max(designed, shown);
}

// A matching row's label as General::IdealHeight measures it, the same way.
int32_t measuredLabelHeight(const QLabel* label, const QString& text, PanelMeasures& measures)
{
    if (measures.Estimates()) {
        return measures.EstimatedWrappedHeight(
            label, label->font(), nullptr, text, label->width() - 4, [label](const QString& sample) {
                return General::IdealLabelHeight(label->font(), sample, label->width());
            });
    }
    if (measures.SurelyOneLine(label->font(), nullptr, text, label->width() - 4)) {
        return measures.OneLineHeight(label, [label] {
            return General::IdealLabelHeight(label->font(), QStringLiteral("x"), label->width());
        });
    }
    return General::IdealLabelHeight(label->font(), text, label->width());
}

// A row whose choice is shown as a picture of its styled text: as high as the picture, which is
// measured at the page's width less its margins, and never lower than a row at least.
int32_t styledRowHeight(const FormattedText& styled, int32_t pageWidth, QSize& pictureSize,
    TextMeasurer& measurer = StyledTextDrawing::DefaultMeasurer())
{
    const int32_t width = pageWidth - kChoicePictureMargin;
    pictureSize = QSize(
        width, StyledTextDrawing::FormattedTextHeight(styled, width, measurer) + kChoicePictureExtraHeight);
    PanelPictures::CheckPicture(pictureSize.width(), pictureSize.height(), 32);
    return std::max(pictureSize.height(), kLeastRowHeight);
}

// The styled form a choice is shown in (measured and drawn through a copy: the quiz keeps its
// styled choices in their packed form while it is taken), or null for its plain caption.
std::shared_ptr<FormattedText> shownStyledChoice(const questionRecord& question, int32_t choice)
{
    const std::shared_ptr<FormattedText>& styledChoice = question.StyledChoice(choice);
    return styledChoice && !styledChoice->Text().isEmpty() ? styledChoice->MakeCopy() : nullptr;
}

// The survey's rows are numbered from 1 for the student, although the stored answer counts from 0.
QString surveyCaption(const QStringList& entries, qsizetype i)
{
    return QString::number(i + 1) + QStringLiteral(" - ") + entries.at(i);
}

// A matching entry as its label shows it: the letter, then the teacher's text in its own direction
// (a right-to-left text after the letter would otherwise take the letter's direction, its marks
// standing at the wrong end).
QString matchingEntryCaption(const questionRecord& question, int32_t row, int32_t entry)
{
    return General::NumberToLetter(row + 1) + QStringLiteral(". ")
        + TextDirection::Embedded(question.MatchRight(entry));
}

// The same entry as a screen reader reads it: the letter and the teacher's text, nothing else.
QString matchingEntryName(const questionRecord& question, int32_t row, int32_t entry)
{
    return General::NumberToLetter(row + 1) + QStringLiteral(". ") + question.MatchRight(entry);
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
        const std::shared_ptr<FormattedText> styled = shownStyledChoice(question, choice);
        QSize pictureSize;
        if (styled) {
            try {
                styledRowHeight(*styled, pageWidth, pictureSize);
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
                rowHeight = captionRowHeight(box, kCheckBoxCaptionIndent, caption);
            } else {
                auto* button = static_cast<QuestionContainerElements::radChoice*>(row);
                button->SetCaption(caption);
                rowHeight = captionRowHeight(button, kRadioCaptionIndent, caption);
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
        const QString caption = surveyCaption(entries, i);
        row->SetCaption(caption);
        rowHeight = captionRowHeight(row, kRadioCaptionIndent, caption);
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
        ControlText::FitFontToText(left, question.MatchLeft(r));
        popup->setAccessibleName(question.MatchLeft(r));
        // Its list, open, is read under the same name.
        popup->view()->setAccessibleName(question.MatchLeft(r));
        const QString entryCaption = matchingEntryCaption(question, r, mMatchRandomOrder.at(r));
        entry->setText(entryCaption);
        // Read by the letter and the teacher's text alone, not the marks that keep its direction
        // (a label without a name of its own is read by its text).
        const QString entryName = matchingEntryName(question, r, mMatchRandomOrder.at(r));
        const QString ownName = entryName == entryCaption ? QString() : entryName;
        if (entry->accessibleName() != ownName)
            entry->setAccessibleName(ownName);
        ControlText::FitFontToText(entry, entryCaption);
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
    EdgeLocks::SetHeight(
        myPagePanel1, last->y() + last->height() - lblMatch(0)->y() + kMatchPageBottomMargin);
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

// ---- Measuring without making the controls ----

namespace {
// A question with more rows than this is measured by making its panel, in steps.
constexpr int32_t kMostMeasuredRows = 64;

// A height added up from a hostile question's very many rows, within what a panel's coordinates
// hold.
int32_t saturatedHeight(int64_t height)
{
    return static_cast<int32_t>(std::clamp<int64_t>(height, 0, std::numeric_limits<int32_t>::max() / 2));
}
} // namespace

int32_t QuestionContainer::MeasuredHeight(
    const questionRecord& question, QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder)
{
    // The media panels' heights come from their pictures, links and texts, which only a made panel
    // measures.
    if (!question.resources.isEmpty())
        return -1;
    if (!myMeasures)
        myMeasures = std::make_unique<PanelMeasures>();
    return HeightBy(*myMeasures, question, choiceOrder, matchOrder);
}

int32_t QuestionContainer::EstimatedHeight(
    const questionRecord& question, QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder)
{
    if (!myEstimates)
        myEstimates = std::make_unique<PanelMeasures>(PanelMeasures::kEstimates);
    const int64_t height = static_cast<int64_t>(HeightBy(*myEstimates, question, choiceOrder, matchOrder))
        + static_cast<int64_t>(question.resources.size()) * kEstimatedMediaHeight;
    return static_cast<int32_t>(std::clamp<int64_t>(height, 0, std::numeric_limits<int32_t>::max() / 2));
}

bool QuestionContainer::ForgetSomeMeasures()
{
    for (std::unique_ptr<PanelMeasures>* measures : { &myMeasures, &myEstimates }) {
        if (*measures && !(*measures)->ForgetSome())
            return false;
        measures->reset();
    }
    return true;
}

int32_t QuestionContainer::HeightBy(PanelMeasures& measures, const questionRecord& question,
    QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder)
{
    const int32_t answersTop = MeasuredAnswersTop(measures, question);
    if (answersTop < 0)
        return -1;
    const int32_t answers = MeasuredAnswersHeight(measures, question, choiceOrder, matchOrder);
    if (answers < 0)
        return -1;
    return static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(answersTop) + answers + kPanelBottomMargin,
            std::numeric_limits<int32_t>::max() / 2));
}

int32_t QuestionContainer::MeasuredAnswersHeight(PanelMeasures& measures, const questionRecord& question,
    QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder)
{
    switch (question.Type()) {
    case questionRecord::kMultipleChoice:
        return MeasuredChoiceRows(measures, question, choiceOrder, false);
    case questionRecord::kMultipleSelect:
        return MeasuredChoiceRows(measures, question, choiceOrder, true);
    case questionRecord::kFillInTheBlank:
    case questionRecord::kNumeric:
        return MeasuredOneLinePage(measures);
    case questionRecord::kEssay:
        return question.essayIsSingleLine ? MeasuredOneLinePage(measures) : kEssayPageHeight;
    case questionRecord::kTrueFalse: {
        MakePage(kChoicesPage);
        const QuestionContainerElements::radChoice* sample = radChoice(0);
        // The same two rows for every such question of the page.
        const int32_t rows = measures.Remembered(sample, [sample] {
            const QStringList captions = LangConstants::kGeneral_TrueFalse().split(QLatin1Char(','));
            int32_t both = 0;
            for (const QString& caption : { captions.value(0), captions.value(1) })
                both += std::max(sample->height(), sample->CaptionHeightOf(caption));
            return both;
        });
        return rows + kRowGap + kPageBottomMargin;
    }
    case questionRecord::kMatching:
        return MeasuredMatchingRows(measures, question, matchOrder);
    case questionRecord::kSurvey: {
        const QStringList& entries = question.SurveyChoices;
        if (entries.isEmpty())
            return kPageBottomMargin;
        if (entries.size() > kMostMeasuredRows && !measures.Estimates())
            return -1;
        MakePage(kChoicesPage);
        const QuestionContainerElements::radChoice* sample = radChoice(0);
        int64_t rows = 0;
        for (qsizetype i = 0; i < entries.size(); ++i)
            rows
                += measuredCaptionRowHeight(sample, kRadioCaptionIndent, surveyCaption(entries, i), measures);
        return saturatedHeight(
            rows + static_cast<int64_t>(kRowGap) * (entries.size() - 1) + kPageBottomMargin);
    }
    }
    // The note of a question of unknown kind stands on the page panel as it was made.
    return myPagePanel1->height();
}

int32_t QuestionContainer::MeasuredOneLinePage(PanelMeasures& measures)
{
    MakePage(kOneLinePage);
    // The same page for every such question of the page.
    return measures.Remembered(myFldAnswer, [this] {
        LineHeight::Grow(myFldAnswer);
        return myFldAnswer->height() + 8;
    });
}

int32_t QuestionContainer::MeasuredChoiceRows(
    PanelMeasures& measures, const questionRecord& question, QList<int32_t>& order, bool multipleSelect)
{
    const int32_t choiceCount = question.numChoices();
    if (choiceCount == 0)
        return kPageBottomMargin;
    if (choiceCount > kMostMeasuredRows && !measures.Estimates())
        return -1;
    DrawChoiceOrder(question, order);
    MakePage(multipleSelect ? kMultipleSelectPage : kChoicesPage);
    const int32_t pageWidth = myPagePanel1->width();
    int64_t rows = 0;
    for (const int32_t choice : std::as_const(order)) {
        int32_t rowHeight = -1;
        if (const std::shared_ptr<FormattedText> styled = shownStyledChoice(question, choice)) {
            try {
                QSize pictureSize;
                rowHeight = styledRowHeight(*styled, pageWidth, pictureSize, measures.Text());
            } catch (const std::exception&) {
                rowHeight = -1; // the row takes the plain form
            }
        }
        if (rowHeight < 0) {
            rowHeight = multipleSelect ? measuredCaptionRowHeight(
                            chkChoice(0), kCheckBoxCaptionIndent, question.Choice(choice), measures)
                                       : measuredCaptionRowHeight(radChoice(0), kRadioCaptionIndent,
                                           question.Choice(choice), measures);
        }
        rows += rowHeight;
    }
    return saturatedHeight(rows + static_cast<int64_t>(kRowGap) * (choiceCount - 1) + kPageBottomMargin);
}

int32_t QuestionContainer::MeasuredMatchingRows(
    PanelMeasures& measures, const questionRecord& question, QList<int32_t>& order)
{
    const int32_t pairs = question.NumMatches();
    if (pairs == 0)
        return kPageBottomMargin;
    if (pairs > kMostMeasuredRows && !measures.Estimates())
        return -1;
    DrawMatchOrder(pairs, order);
    MakePage(kMatchingPage);
    QuestionContainerElements::popMatch* popup = popMatch(0);
    LineHeight::Grow(popup);
    const QuestionContainerElements::lblMatch* left = lblMatch(0);
    const QuestionContainerElements::lblMatchList* entry = lblMatchList(0);
    int64_t rows = 0;
    for (int32_t r = 0; r < pairs; ++r) {
        rows += std::max({ measuredLabelHeight(left, question.MatchLeft(r), measures),
            measuredLabelHeight(entry, matchingEntryCaption(question, r, order.at(r)), measures),
            popup->height() });
    }
    return saturatedHeight(rows + static_cast<int64_t>(kMatchRowGap) * (pairs - 1) + kMatchPageBottomMargin);
}

void QuestionContainer::DrawChoiceOrder(const questionRecord& question, QList<int32_t>& order)
{
    const int32_t choiceCount = question.numChoices();
    if (IsOrderOf(order, 1, choiceCount))
        return;
    order.clear();
    order.reserve(choiceCount);
    for (int32_t choice = 1; choice <= choiceCount; ++choice)
        order.append(choice);
    if (quizShufflesChoices(question))
        StaticRandom::Shuffle(order);
}

void QuestionContainer::DrawMatchOrder(int32_t pairs, QList<int32_t>& order)
{
    if (IsOrderOf(order, 0, pairs))
        return;
    order.clear();
    order.reserve(pairs);
    for (int32_t entry = 0; entry < pairs; ++entry)
        order.append(entry);
    StaticRandom::Shuffle(order);
}
