// The question text followed by its point value, drawn once into the question canvas's picture.
#include "questions/questionRecord.h"
#include "questionview/PanelMeasures.h"
#include "questionview/PanelPictures.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "ui/TextDirection.h"
#include "util/General.h"
#include "util/PlaceholderText.h"
#include "util/gui/GeneralWindows.h"

#include <QPainter>

namespace {
// The quiz's point display setting that shows no point values, and the one that shows a multiple
// select question's points per correct choice.
constexpr int32_t kNoPointValues = 2;
constexpr int32_t kPointsPerCorrectChoice = 0;
// Below the fallback label the answers keep the distance they keep below the picture.
constexpr int32_t kGapBelowFallback = 4;
} // namespace

QString QuestionContainer::PointValueSuffix(const questionRecord& question)
{
    const int32_t option = question.parent != nullptr ? question.parent->PointDisplayOption : 0;
    if (option == kNoPointValues)
        return QString();
    // The plain point value, unless the type shows its own.
    QString text = kQuestionContainer_PointValue();
    double value = question.pointValue;
    switch (question.Type()) {
    case questionRecord::kMatching: {
        // Without pairs there is no value per match to show.
        const int32_t pairs = question.NumMatches();
        if (pairs == 0)
            return QString();
        text = kQuestionContainer_PointValueMT();
        value /= pairs;
        break;
    }
    case questionRecord::kSurvey:
        return QString();
    case questionRecord::kMultipleSelect:
        if (option == kPointsPerCorrectChoice) {
            const int32_t correct = question.NumCorrectChoices();
            if (correct == 0)
                return QString();
            text = kQuestionContainer_PointValueMS();
            value /= correct;
        }
        break;
    case questionRecord::kMultipleChoice:
    case questionRecord::kFillInTheBlank:
    case questionRecord::kEssay:
    case questionRecord::kTrueFalse:
    case questionRecord::kNumeric:
        break;
    }
    return QStringLiteral(" ") + PlaceholderText::Fill(text, { { u"%x", General::MyCStr(value) } });
}

QString QuestionContainer::AccessibleNameOf(int32_t number, const QString& shownText)
{
    return PlaceholderText::Fill(
        kQuestionContainer_AccessibleName(), { { u"%x", QString::number(number) }, { u"%y", shownText } });
}

QString QuestionContainer::AccessibleNameOf(int32_t number, const questionRecord& question)
{
    return AccessibleNameOf(number, SpokenQuestionText(question));
}

QString QuestionContainer::SpokenQuestionText(const questionRecord& question)
{
    // The text as the panel shows it: the styled text, or the plain one where that has no
    // characters, then the point value.
    QString shown = question.StyledQuestion ? question.StyledQuestion->Text() : QString();
    if (shown.isEmpty())
        shown = question.question;
    return shown + PointValueSuffix(question);
}

std::shared_ptr<FormattedText> QuestionContainer::ShownQuestionText(const questionRecord& question)
{
    std::shared_ptr<FormattedText> text;
    if (question.StyledQuestion)
        text = question.StyledQuestion->MakeCopy();
    if (!text || text->Text().isEmpty())
        text = std::make_shared<FormattedText>(question.question, FormattedText::kPlainText);
    const QString suffix = PointValueSuffix(question);
    if (!suffix.isEmpty()) {
        // The teacher's text keeps its own overrides and embeddings: what it leaves open ends
        // before the point value, which would read reversed or raised inside it. The point value
        // keeps its own order after a right-to-left text.
        const QString closers = TextDirection::Closers(text->Text());
        if (!closers.isEmpty() && !text->StyleRuns().isEmpty() && text->StyleRuns().last())
            text->StyleRuns().last()->Text += closers;
        text->StyleRuns().append(
            std::make_shared<FormattedTextRun>(TextDirection::ProgramWordsAfter(text->Text(), suffix)));
    }
    return text;
}

int32_t QuestionContainer::MeasuredAnswersTop(PanelMeasures& measures, const questionRecord& question)
{
    const std::shared_ptr<FormattedText> text = ShownQuestionText(question);
    const int32_t width = myCanQuestion->width();
    const int32_t height = StyledTextDrawing::FormattedTextHeight(*text, width, measures.Text());
    try {
        PanelPictures::CheckPicture(width, height, 32);
    } catch (const std::exception&) {
        // The text would be shown in the fallback label, which only a made panel measures (an
        // estimate takes it as drawn).
        if (!measures.Estimates())
            return -1;
    }
    // As LoadQuestionField moves the page panel on a fresh panel: by the canvas's change of height.
    return myPagePanel1->y() - myCanQuestion->height() + height;
}

void QuestionContainer::LoadQuestionField()
{
    const questionRecord& question = *mQuestion;
    const std::shared_ptr<FormattedText> text = ShownQuestionText(question);

    // The text is a picture: a screen reader reads it from the names, the teacher's characters as
    // they are, without what ends their directional controls before the point value.
    const QString spoken = SpokenQuestionText(question);
    myCanQuestion->setAccessibleName(spoken);
    setAccessibleName(AccessibleNameOf(mQuestionNumber, spoken));

    const int32_t height = StyledTextDrawing::FormattedTextHeight(*text, myCanQuestion->width());
    const int32_t change = myCanQuestion->height() - height;
    EdgeLocks::SetHeight(myCanQuestion, height);
    myPagePanel1->move(myPagePanel1->x(), myPagePanel1->y() - change);

    try {
        // The picture is drawn when the question is first shown: a page is built for every
        // question of the quiz, most of which lie far below what the student sees.
        const int32_t width = myCanQuestion->width();
        PanelPictures::CheckPicture(width, height, 32);
        // Made at the scale of the screen it is first shown on.
        Canvas* canvas = myCanQuestion;
        myCanQuestion->SetDeferredBackdrop(
            [text, width, height, canvas] {
                QImage picture = PanelPictures::NewPicture(width, height, 32, canvas->devicePixelRatioF());
                QPainter g(&picture);
                StyledTextDrawing::DrawFormattedText(g, *text, 0, 0, width);
                return picture;
            },
            [text, width, height](QPainter& g) {
                g.fillRect(0, 0, width, height, Qt::white);
                StyledTextDrawing::DrawFormattedText(g, *text, 0, 0, width);
            });
    } catch (const std::exception&) {
        CPStaticTextBig* label = QuestionLabel();
        label->setText(text->Text());
        label->setAccessibleName(spoken);
        ControlText::FitFontToText(label, text->Text());
        label->show();
        EdgeLocks::SetHeight(label, General::IdealHeight(label));
        // The answers stand below the label's text, as they would below the picture.
        myPagePanel1->move(myPagePanel1->x(), label->y() + label->height() + kGapBelowFallback);
    }
}
