#include "testwindow/TestWindowPreparation.h"

#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "testwindow/TestMenuBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QStyle>
#include <exception>

namespace {

// A step ends once it has taken this long; each text in it is short, unless it is the first to
// need a font.
constexpr qint64 kStepNs = 2'000'000;
// The width of a question's text and of a styled choice on the page, near enough: the words
// measured and the fonts loaded do not depend on it.
constexpr int32_t kTextWidth = 560;
// The band the texts are drawn into: their first lines.
constexpr int32_t kScratchHeight = 64;

} // namespace

TestWindowPreparation::TestWindowPreparation() = default;

TestWindowPreparation::~TestWindowPreparation() = default;

bool TestWindowPreparation::Done() const
{
    return myMenuBarMade && myNextQuestion > kQuestionsPrepared && myPanelMade;
}

void TestWindowPreparation::Step(const Quiz& arriving)
{
    if (Done())
        return;
    QElapsedTimer step;
    step.start();
    if (!myMenuBarMade) {
        myMenuBarMade = true;
        TestMenuBar::Get();
        // A menu bar's button for the menus that do not fit: its icon loads the image readers.
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        if (step.nsecsElapsed() >= kStepNs)
            return;
    }
    while (myNextQuestion <= kQuestionsPrepared && step.nsecsElapsed() < kStepNs) {
        if (!PrepareNextText(arriving))
            break;
    }
    if (myNextQuestion > kQuestionsPrepared && !myPanelMade && step.nsecsElapsed() < kStepNs) {
        // Every kind of control of the question panels made and polished once, and let go: the
        // first panels of the page are the program's first of their kinds of controls, and would
        // pay for that otherwise.
        myPanelMade = true;
        QuestionContainer::PrepareEveryKindOfControl();
    }
    if (Done())
        myScratch = QImage();
}

bool TestWindowPreparation::PrepareNextText(const Quiz& arriving)
{
    // The last question read may still get more records.
    if (myNextQuestion >= arriving.Questions.size() - 1)
        return false;
    const questionRecord* question = arriving.Questions.at(myNextQuestion).get();
    // Part 0 is the question's text, part n its styled choice n.
    const int32_t part = myNextPart;
    if (question == nullptr || part >= question->StyledMCChoices.size()) {
        ++myNextQuestion;
        myNextPart = 0;
        if (question == nullptr || part > 0)
            return true;
    } else {
        ++myNextPart;
    }
    try {
        if (part == 0) {
            if (question->StyledQuestion && !question->StyledQuestion->Text().isEmpty())
                MeasureAndDraw(*question->StyledQuestion);
            else if (question->index <= kPlainQuestionsPrepared)
                MeasureAndDraw(FormattedText(question->question, FormattedText::kPlainText));
        } else if (const std::shared_ptr<FormattedText>& choice = question->StyledMCChoices.at(part);
                   choice && !choice->Text().isEmpty()) {
            MeasureAndDraw(*choice);
        }
    } catch (const std::exception&) {
        // A text that cannot be read or drawn: its panel meets it again and says so.
    }
    return true;
}

void TestWindowPreparation::MeasureAndDraw(const FormattedText& original)
{
    if (myScratch.isNull()) {
        myScratch = QImage(kTextWidth, kScratchHeight, QImage::Format_ARGB32_Premultiplied);
        if (myScratch.isNull())
            return;
    }
    // Through a copy, as the panels measure and draw them: the quiz keeps its own texts as they
    // are.
    const std::shared_ptr<FormattedText> text = original.MakeCopy();
    StyledTextDrawing::FormattedTextHeight(*text, kTextWidth);
    QPainter g(&myScratch);
    StyledTextDrawing::DrawFormattedText(g, *text, 0, 0, kTextWidth);
}
