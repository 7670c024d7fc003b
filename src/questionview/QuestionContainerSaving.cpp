// Saving the answer into the student's record, and telling whether it is still missing. Both map
// the display rows back through the orders the panel drew, so the record holds choice numbers,
// right-column entries and survey positions, never rows.
#include "questions/questionRecord.h"
#include "questionview/MovieContainer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "ui/CPEditFieldBig.h"
#include "ui/TextArea.h"

#include <algorithm>

namespace {

// A missing button counts as not set, so a row for which the panel has no button reads as not
// chosen.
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

// Reads the controls as they stand and writes under the question's index. Multiple choice and
// survey write only when a button is set; the other types also write their blank value (empty
// text, 0, -1 or an empty list).
void QuestionContainer::SaveAnswer(studentRecord& student)
{
    if (!mQuestion)
        return;
    const questionRecord& question = *mQuestion;
    const int32_t q = question.index;
    switch (question.Type()) {
    case questionRecord::kMultipleChoice: {
        // The row indexes the drawn order below, so the loop must end with the shorter of the two
        // counts.
        const int32_t rows = std::min<int32_t>(question.numChoices(), mChoiceRandomOrder.size());
        for (int32_t i = 0; i < rows; ++i) {
            if (isSet(radChoice(i))) {
                // The row becomes a choice number here: with the order 3, 1, 2 and the first row
                // set, choice 3 is stored.
                student.SetMCAnswerGiven(q, mChoiceRandomOrder.at(i));
                return;
            }
        }
        // With no button set the record is not touched, so a choice stored earlier stays.
        break;
    }
    case questionRecord::kFillInTheBlank:
        student.SetTAAnswerGiven(q, typedText(myFldAnswer));
        break;
    case questionRecord::kEssay:
        // The flag names the control that holds the text; both kinds of essay go into the same
        // place in the record.
        student.SetTGAnswerGiven(
            q, question.essayIsSingleLine ? typedText(myFldAnswer) : typedText(myFldEssay));
        break;
    case questionRecord::kTrueFalse:
        // 1 is the first row, 2 the second and 0 neither, the numbering ReviewTrueFalse compares
        // with isTrue.
        student.SetTrueFalseAnswer(q, isSet(radChoice(0)) ? 1 : isSet(radChoice(1)) ? 2 : 0);
        break;
    case questionRecord::kMatching:
        for (int32_t r = 0; r < question.NumMatches(); ++r) {
            const QuestionContainerElements::popMatch* popup = popMatch(r);
            const int32_t item = popup != nullptr ? popup->currentIndex() : 0;
            // Item 0 is the empty one, so item n stands for position n - 1 of the order: with the
            // order 2, 0, 1, item 1 stores entry 2. An empty row, or an item past the order,
            // stores -1, which StoredAnswerMissing takes as no answer.
            student.SetMTAnswerGiven(
                q, r, item > 0 && item <= mMatchRandomOrder.size() ? mMatchRandomOrder.at(item - 1) : -1);
        }
        break;
    case questionRecord::kMultipleSelect: {
        auto chosen = std::make_shared<integerArray>();
        const int32_t rows = std::min<int32_t>(question.numChoices(), mChoiceRandomOrder.size());
        for (int32_t i = 0; i < rows; ++i) {
            // The list keeps display order: with the order 3, 1, 2 and the first and last rows set
            // it holds 3, 2.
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
                // A survey row is stored as its own index, counted from 0, while choice numbers
                // count from 1.
                student.SetSVAnswerGiven(q, i);
                return;
            }
        }
        break;
    }
}

// Asks the controls and not the record, so it holds before SaveAnswer has run. A panel without a
// question is not reported as unanswered.
bool QuestionContainer::IsUnanswered() const
{
    if (!mQuestion)
        return false;
    const questionRecord& question = *mQuestion;
    switch (question.Type()) {
    case questionRecord::kMultipleChoice:
        // Only buttons are looked up here, never the drawn order, so its size need not limit the
        // loop.
        for (int32_t i = 0; i < question.numChoices(); ++i) {
            if (isSet(radChoice(i)))
                return false;
        }
        return true;
    case questionRecord::kFillInTheBlank:
    case questionRecord::kNumeric:
        // Only empty text is missing; a single space already counts as an answer.
        return typedText(myFldAnswer).isEmpty();
    case questionRecord::kEssay:
        return (question.essayIsSingleLine ? typedText(myFldAnswer) : typedText(myFldEssay)).isEmpty();
    case questionRecord::kTrueFalse:
        return !isSet(radChoice(0)) && !isSet(radChoice(1));
    case questionRecord::kMatching:
        // One row left empty makes the whole question unanswered; with no pairs nothing is
        // missing.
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
    }
    return false;
}

// ---- Without a panel ----

bool QuestionContainer::StoredAnswerMissing(const questionRecord& question, studentRecord& student)
{
    // The counterpart of IsUnanswered for the record alone. A stored number counts only if it is
    // in range for the question as it is now.
    const int32_t q = question.index;
    switch (question.Type()) {
    case questionRecord::kMultipleChoice: {
        const int32_t chosen = student.MCAnswerGiven(q);
        // Choices count from 1: with four choices, 1 to 4 are answers, while 0 and 5 are missing.
        return chosen < 1 || chosen > question.numChoices();
    }
    case questionRecord::kFillInTheBlank:
        return student.TAAnswerGiven(q).isEmpty();
    case questionRecord::kNumeric:
        return student.NumericAnswerGiven(q).isEmpty();
    case questionRecord::kEssay:
        return student.TGAnswerGiven(q).isEmpty();
    case questionRecord::kTrueFalse: {
        const int32_t given = student.TrueFalseAnswer(q);
        return given != 1 && given != 2;
    }
    case questionRecord::kMatching: {
        const int32_t pairs = question.NumMatches();
        for (int32_t r = 0; r < pairs; ++r) {
            const int32_t entry = student.MTAnswerGiven(q, r);
            // Entries count from 0: with three pairs, 0 to 2 are valid, and a single -1 makes the
            // answer missing.
            if (entry < 0 || entry >= pairs)
                return true;
        }
        return false;
    }
    case questionRecord::kMultipleSelect: {
        const QList<int32_t>& chosen = student.MSAnswerGiven(q)->integers;
        // One choice in range is enough; an empty list, or one with only numbers out of range, is
        // missing.
        return std::none_of(chosen.cbegin(), chosen.cend(),
            [&question](int32_t choice) { return choice >= 1 && choice <= question.numChoices(); });
    }
    case questionRecord::kSurvey: {
        const int32_t given = student.SVAnswerGiven(q);
        return given < 0 || given >= question.SurveyChoices.size();
    }
    }
    return false;
}

// Brings the stored answer to the form SaveAnswer would write from a panel: text goes back as it
// is, and numbers out of range become the type's blank value.
void QuestionContainer::SaveStoredAnswer(
    const questionRecord& question, studentRecord& student, const QList<int32_t>& choiceOrder)
{
    const int32_t q = question.index;
    switch (question.Type()) {
    case questionRecord::kFillInTheBlank:
        student.SetTAAnswerGiven(q, student.TAAnswerGiven(q));
        break;
    case questionRecord::kEssay:
        student.SetTGAnswerGiven(q, student.TGAnswerGiven(q));
        break;
    case questionRecord::kTrueFalse: {
        const int32_t given = student.TrueFalseAnswer(q);
        student.SetTrueFalseAnswer(q, given == 1 || given == 2 ? given : 0);
        break;
    }
    case questionRecord::kMatching: {
        const int32_t pairs = question.NumMatches();
        for (int32_t r = 0; r < pairs; ++r) {
            const int32_t entry = student.MTAnswerGiven(q, r);
            student.SetMTAnswerGiven(q, r, entry >= 0 && entry < pairs ? entry : -1);
        }
        break;
    }
    case questionRecord::kMultipleSelect: {
        // A panel lists the chosen choices as its rows show them.
        const QList<int32_t> stored = student.MSAnswerGiven(q)->integers;
        QList<int32_t> rows = choiceOrder;
        // An order that does not fit the question's choices is replaced by plain number order.
        if (!IsOrderOf(rows, 1, question.numChoices())) {
            rows.clear();
            for (int32_t choice = 1; choice <= question.numChoices(); ++choice)
                rows.append(choice);
        }
        auto chosen = std::make_shared<integerArray>();
        // Walking the rows and not the stored list sets the order, drops numbers out of range and
        // removes duplicates: stored 1, 3, 3, 9 with the order 3, 1, 2 becomes 3, 1.
        for (int32_t choice : std::as_const(rows)) {
            if (stored.contains(choice))
                chosen->integers.append(choice);
        }
        student.SetMSAnswerGiven(q, chosen);
        break;
    }
    case questionRecord::kNumeric:
        student.SetNumericAnswerGiven(q, student.NumericAnswerGiven(q));
        break;
    case questionRecord::kMultipleChoice:
    case questionRecord::kSurvey:
        // A choice or survey answer in range stays; one out of range is not the panel's to write.
        break;
    }
}

bool QuestionContainer::PlaysMedia() const
{
    // The cast gives null for a panel that is not a movie, so other attachments never count as
    // playing; without attachments the result is false.
    return std::any_of(resources.cbegin(), resources.cend(), [](const QWidget* media) {
        const auto* movie = qobject_cast<const MovieContainer*>(media);
        return movie != nullptr && movie->IsPlaying();
    });
}
