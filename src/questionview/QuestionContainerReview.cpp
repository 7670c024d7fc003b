// The graded review: its frame for every question type (movies stopped, the review of the type,
// the wrong-answer explanation and the panel's height) and the review of the choice questions.
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questionview/PanelPictures.h"
#include "questionview/QuestionAccessibility.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "ui/BundleResources.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "ui/StaticText.h"
#include "util/LangConstants.h"
#include "util/gui/GeneralWindows.h"

#include <QPainter>
#include <algorithm>

namespace {

// A review row: 556 wide, its text from x 20 in lines of 536, never lower than 16; rows stand 6
// apart, 4 in from the page panel's left and 12 narrower than it. On a page narrower than the
// design's (beside a word bank) the row's picture is as narrow as the row, its lines 20 less, so
// that no words stand beyond the row's edge.
constexpr int32_t kRowPictureWidth = 556;
constexpr int32_t kRowTextLeft = 20;
constexpr int32_t kLeastReviewRowHeight = 16;
constexpr int32_t kReviewRowGap = 6;
constexpr int32_t kReviewRowLeft = 4;
constexpr int32_t kReviewRowNarrowing = 12;
// The explanation stands 6 below the answers; the panel ends 10 below what it shows last.
constexpr int32_t kExplanationGap = 6;
constexpr int32_t kReviewBottomMargin = 10;

enum Mark : int32_t
{
    kPlain = 0,
    kChosenWrong = 1,
    kRightNotChosen = 2,
    kChosenRight = 3,
};

int32_t markFor(bool right, bool chosen)
{
    if (right)
        return chosen ? kChosenRight : kRightNotChosen;
    return chosen ? kChosenWrong : kPlain;
}

BundlePicture markPicture(int32_t type, int32_t mark)
{
    const bool radio = type == questionRecord::kMultipleChoice || type == questionRecord::kSurvey;
    const bool checkBox = type == questionRecord::kMultipleSelect;
    if (!radio && !checkBox)
        return BundlePicture();
    switch (mark) {
    case kPlain:
        return radio ? BundleResources::radionormal() : BundleResources::checkboxnormal();
    case kChosenWrong:
        return radio ? BundleResources::radioincorrect() : BundleResources::checkboxincorrect2();
    case kRightNotChosen:
        return radio ? BundleResources::radiocorrectnoanswer() : BundleResources::checkboxincorrect1();
    case kChosenRight:
        return radio ? BundleResources::radiocorrect() : BundleResources::checkboxcorrect();
    default:
        return BundlePicture();
    }
}

// The mark as a reader words it; a survey's chosen answer is only the student's.
QuestionAccessibility::ChoiceMark spokenMark(int32_t mark, bool survey)
{
    using QuestionAccessibility::ChoiceMark;
    switch (mark) {
    case kChosenWrong:
        return ChoiceMark::ChosenWrong;
    case kRightNotChosen:
        return ChoiceMark::RightNotChosen;
    case kChosenRight:
        return survey ? ChoiceMark::Chosen : ChoiceMark::ChosenRight;
    default:
        return ChoiceMark::Plain;
    }
}

template <typename Button> bool reviewedAsSet(const Button* button)
{
    return button != nullptr && button->isChecked();
}

} // namespace

void QuestionContainer::InitializeAnswer(studentRecord& student)
{
    StopMovies();
    if (!mQuestion)
        return;
    // The review has its explanation's label, shown or not.
    WrongAnswerExplanation();
    const questionRecord& question = *mQuestion;
    switch (question.Type()) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kMultipleSelect:
        ReviewChoices(question.questionType == questionRecord::kMultipleSelect);
        break;
    case questionRecord::kFillInTheBlank:
        if (!ReviewFillIn(student))
            return;
        break;
    case questionRecord::kEssay:
        ReviewEssay();
        break;
    case questionRecord::kTrueFalse:
        ReviewTrueFalse();
        break;
    case questionRecord::kMatching:
        if (!ReviewMatching())
            return;
        break;
    case questionRecord::kNumeric:
        if (!ReviewNumeric(student))
            return;
        break;
    case questionRecord::kSurvey:
        ReviewSurvey();
        break;
    }

    const int32_t answersBottom = myPagePanel1->y() + myPagePanel1->height();
    const bool explained
        = !student.QuestionIsCorrect(question.index, false) && !question.wrongAnswerExplanation.isEmpty();
    if (explained) {
        StaticText* label = WrongAnswerExplanation();
        label->move(label->x(), answersBottom + kExplanationGap);
        label->setText(question.wrongAnswerExplanation);
        ControlText::FitFontToText(label, question.wrongAnswerExplanation);
        EdgeLocks::SetHeight(label, General::IdealHeight(label));
        label->show();
        EdgeLocks::SetHeight(this, label->y() + label->height() + kReviewBottomMargin);
    } else {
        EdgeLocks::SetHeight(this, answersBottom + kReviewBottomMargin);
    }
}

QImage QuestionContainer::LoadAnswerChoice(const FormattedText& text, int32_t type, int32_t mark)
{
    const int32_t pictureWidth
        = std::clamp(myPagePanel1->width() - kReviewRowNarrowing, kRowTextLeft + 1, kRowPictureWidth);
    const int32_t textWidth = pictureWidth - kRowTextLeft;
    const int32_t height
        = std::max(StyledTextDrawing::FormattedTextHeight(text, textWidth), kLeastReviewRowHeight);
    // Short of memory the row takes fewer colours rather than going missing.
    const double ratio = myPagePanel1->devicePixelRatioF();
    QImage picture;
    try {
        picture = PanelPictures::NewPicture(pictureWidth, height, 32, ratio);
    } catch (const OutOfMemoryException&) {
        try {
            picture = PanelPictures::NewPicture(pictureWidth, height, 16, ratio);
        } catch (const std::exception&) {
            try {
                picture = PanelPictures::NewPicture(pictureWidth, height, 1, ratio);
            } catch (const std::exception&) {
                return QImage();
            }
        }
    }
    QPainter g(&picture);
    StyledTextDrawing::DrawFormattedText(g, text, kRowTextLeft, 0, textWidth);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const BundlePicture marked = markPicture(type, mark))
        g.drawImage(0, 0, *marked);
    return picture;
}

void QuestionContainer::PlaceReviewRow(const QImage& picture, const QString& spoken, int32_t& offset)
{
    if (picture.isNull())
        return;
    auto* row = new QuestionContainerElements::canAnsChoice(*this);
    row->SetBackdrop(picture);
    row->setAccessibleName(spoken);
    QuestionAccessibility::ReachableByTab(row);
    const int32_t height = PanelPictures::LogicalSize(picture).height();
    row->setGeometry(kReviewRowLeft, offset, myPagePanel1->width() - kReviewRowNarrowing, height);
    offset += height + kReviewRowGap;
}

void QuestionContainer::ReviewChoices(bool multipleSelect)
{
    const questionRecord& question = *mQuestion;
    ShowPage(kChoiceReviewPage);
    int32_t offset = 0;
    const int32_t rows = std::min<int32_t>(question.numChoices(), mChoiceRandomOrder.size());
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t choice = mChoiceRandomOrder.at(i);
        const bool right = multipleSelect ? question.MSCorrectAnswers.contains(choice)
                                          : choice == question.MCCorrectAnswer;
        const bool chosen = multipleSelect ? reviewedAsSet(chkChoice(i)) : reviewedAsSet(radChoice(i));
        // The styled form, as the student saw it: a styled choice without characters was shown
        // in its plain form.
        const std::shared_ptr<FormattedText>& styled = question.StyledChoice(choice);
        const FormattedText text = styled && !styled->Text().isEmpty()
            ? *styled
            : FormattedText(question.Choice(choice), FormattedText::kPlainText);
        const int32_t mark = markFor(right, chosen);
        PlaceReviewRow(LoadAnswerChoice(text, question.questionType, mark),
            QuestionAccessibility::ReviewedChoiceName(text.Text(), spokenMark(mark, false)), offset);
    }
    EdgeLocks::SetHeight(myPagePanel1, offset);
}

void QuestionContainer::ReviewTrueFalse()
{
    const questionRecord& question = *mQuestion;
    ShowPage(kChoiceReviewPage);
    const int32_t given = reviewedAsSet(radChoice(0)) ? 1 : reviewedAsSet(radChoice(1)) ? 2 : 0;
    const bool known = question.isTrue >= 0 && question.isTrue <= 2;
    const QStringList captions = LangConstants::kGeneral_TrueFalse().split(QLatin1Char(','));
    int32_t offset = 0;
    for (int32_t row = 1; row <= 2; ++row) {
        // A correct answer of none specified makes no row right; one that is no answer at all
        // marks nothing.
        const int32_t mark = known ? markFor(question.isTrue == row, given == row) : kPlain;
        const FormattedText text(captions.value(row - 1), FormattedText::kPlainText);
        PlaceReviewRow(LoadAnswerChoice(text, questionRecord::kMultipleChoice, mark),
            QuestionAccessibility::ReviewedChoiceName(text.Text(), spokenMark(mark, false)), offset);
    }
    EdgeLocks::SetHeight(myPagePanel1, offset);
}

void QuestionContainer::ReviewSurvey()
{
    const QStringList& entries = mQuestion->SurveyChoices;
    ShowPage(kChoiceReviewPage);
    int32_t offset = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FormattedText text(
            QString::number(i + 1) + QStringLiteral(" - ") + entries.at(i), FormattedText::kPlainText);
        const int32_t mark = reviewedAsSet(radChoice(static_cast<int32_t>(i))) ? kChosenRight : kPlain;
        PlaceReviewRow(LoadAnswerChoice(text, questionRecord::kSurvey, mark),
            QuestionAccessibility::ReviewedChoiceName(text.Text(), spokenMark(mark, true)), offset);
    }
    EdgeLocks::SetHeight(myPagePanel1, offset);
}
