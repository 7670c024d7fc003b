// Saving the answer into the student's record, and telling whether it is still missing. Both map
// the display rows back through the orders the panel drew, so the record holds choice numbers,
// right-column entries and survey positions, never rows.
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "ui/CPEditFieldBig.h"
#include "ui/TextArea.h"

namespace {

template <typename Button> bool isSet(const Button* button)
{
    return button != nullptr && button->isChecked();
}

// The text of an answer field; "" for a panel whose answer controls were never made (its
// building failed before them).
QString typedText(const CPEditFieldBig* field)
{
    return field != nullptr ? field->text() : QString();
}

QString typedText(const TextArea* area)
{
    return area != nullptr ? area->Text() : QString();
}

} // namespace

void QuestionContainer::SaveAnswer(studentRecord& student)
{
    if (!mQuestion)
        return;
    const questionRecord& question = *mQuestion;
    const int32_t q = question.index;
    switch (question.questionType) {
    case questionRecord::kMultipleChoice: {
        const int32_t rows = std::min<int32_t>(question.numChoices(), mChoiceRandomOrder.size());
        for (int32_t i = 0; i < rows; ++i) {
            if (isSet(radChoice(i))) {
                student.SetMCAnswerGiven(q, mChoiceRandomOrder.at(i));
                return;
            }
        }
        break;
    }
    case questionRecord::kFillInTheBlank:
        student.SetTAAnswerGiven(q, typedText(myFldAnswer));
        break;
    case questionRecord::kEssay:
        student.SetTGAnswerGiven(
            q, question.essayIsSingleLine ? typedText(myFldAnswer) : typedText(myFldEssay));
        break;
    case questionRecord::kTrueFalse:
        student.SetTrueFalseAnswer(q, isSet(radChoice(0)) ? 1 : isSet(radChoice(1)) ? 2 : 0);
        break;
    case questionRecord::kMatching:
        for (int32_t r = 0; r < question.NumMatches(); ++r) {
            const QuestionContainerElements::popMatch* popup = popMatch(r);
            const int32_t item = popup != nullptr ? popup->currentIndex() : 0;
            student.SetMTAnswerGiven(
                q, r, item > 0 && item <= mMatchRandomOrder.size() ? mMatchRandomOrder.at(item - 1) : -1);
        }
        break;
    case questionRecord::kMultipleSelect: {
        auto chosen = std::make_shared<integerArray>();
        const int32_t rows = std::min<int32_t>(question.numChoices(), mChoiceRandomOrder.size());
        for (int32_t i = 0; i < rows; ++i) {
            if (isSet(chkChoice(i)))
                chosen->integers.append(mChoiceRandomOrder.at(i));
        }
        student.SetMSAnswerGiven(q, chosen);
        break;
    }
    case questionRecord::kNumeric:
        student.SetNumericAnswerGiven(q, typedText(myFldAnswer));
        break;
    case questionRecord::kSurvey:
        for (int32_t i = 0; i < question.SurveyChoices.size(); ++i) {
            if (isSet(radChoice(i))) {
                student.SetSVAnswerGiven(q, i);
                return;
            }
        }
        break;
    default:
        break;
    }
}

bool QuestionContainer::IsUnanswered() const
{
    if (!mQuestion)
        return false;
    const questionRecord& question = *mQuestion;
    switch (question.questionType) {
    case questionRecord::kMultipleChoice:
        for (int32_t i = 0; i < question.numChoices(); ++i) {
            if (isSet(radChoice(i)))
                return false;
        }
        return true;
    case questionRecord::kFillInTheBlank:
    case questionRecord::kNumeric:
        return typedText(myFldAnswer).isEmpty();
    case questionRecord::kEssay:
        return (question.essayIsSingleLine ? typedText(myFldAnswer) : typedText(myFldEssay)).isEmpty();
    case questionRecord::kTrueFalse:
        return !isSet(radChoice(0)) && !isSet(radChoice(1));
    case questionRecord::kMatching:
        for (int32_t r = 0; r < question.NumMatches(); ++r) {
            const QuestionContainerElements::popMatch* popup = popMatch(r);
            if (popup == nullptr || popup->currentIndex() <= 0)
                return true;
        }
        return false;
    case questionRecord::kMultipleSelect:
        for (int32_t i = 0; i < question.numChoices(); ++i) {
            if (isSet(chkChoice(i)))
                return false;
        }
        return true;
    case questionRecord::kSurvey:
        for (int32_t i = 0; i < question.SurveyChoices.size(); ++i) {
            if (isSet(radChoice(i)))
                return false;
        }
        return true;
    default:
        return false;
    }
}
