#include "questions/AnswerAcceptance.h"

#include "platform/RuntimeException.h"
#include "questions/EditDistance.h"
#include "questions/SoundAlike.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"

#include <cmath>
#include <optional>

namespace {

// Sound-alike keys of one text. An empty key is no key: it stands for a text that yields no
// code at all and must never make two different texts "sound alike".
struct SoundKeys
{
    QString primary;
    QString alternate;

    explicit SoundKeys(const QString& text) { StringFunctions::Metaphone(text, primary, alternate); }
    bool IsEmpty() const { return primary.isEmpty() && alternate.isEmpty(); }
    bool Matches(const SoundKeys& other) const
    {
        for (const QString* mine : { &primary, &alternate }) {
            if (mine->isEmpty())
                continue;
            for (const QString* theirs : { &other.primary, &other.alternate }) {
                if (mine->compare(*theirs, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    }
};

// One side of a numeric tolerance: the amount and which of the two ends it moves.
void widen(double correct, double allowance, bool isPercent, int32_t side, double& high, double& low)
{
    // A percentage is taken of the correct value's size: on a negative value the literal product
    // would be negative and cross the ends, so that not even the correct value were accepted.
    const double amount = isPercent ? std::fabs(correct) * (allowance / 100) : allowance;
    switch (side) {
    case AnswerAcceptance::kBothSides:
        low = correct - amount;
        high = correct + amount;
        break;
    case AnswerAcceptance::kAboveOnly:
        high = correct + amount;
        break;
    case AnswerAcceptance::kBelowOnly:
        low = correct - amount;
        break;
    default:
        break;
    }
}

} // namespace

bool AnswerAcceptance::IsInRange(double value, double low, double high)
{
    return value - low >= -kNumericSlack && value - high <= kNumericSlack;
}

QString questionRecord::TAParse(const QString& text)
{
    QString parsed = text.trimmed();
    if (parsed.endsWith(QLatin1Char('.')))
        parsed.chop(1);
    return parsed.trimmed();
}

struct questionRecord::AcceptedAnswerForms
{
    // What the forms were made from.
    QString first;
    QStringList more;
    int32_t mode = 0;

    struct Form
    {
        QString parsed; // TAParse once
        QString twiceParsed; // TAParse twice
        QString upper; // parsed, upper-cased (edit distance)
        std::optional<SoundKeys> keys; // of parsed (sound-alike)
    };
    QList<Form> forms;

    bool MadeFrom(const questionRecord& q) const
    {
        return mode == q.TAAnswerType && first == q.TACorrectAnswer && more == q.moreCorrectAnswers;
    }
};

const questionRecord::AcceptedAnswerForms& questionRecord::acceptedForms() const
{
    if (myAcceptedForms && myAcceptedForms->MadeFrom(*this))
        return *myAcceptedForms;
    auto made = std::make_shared<AcceptedAnswerForms>();
    made->first = TACorrectAnswer;
    made->more = moreCorrectAnswers;
    made->mode = TAAnswerType;
    const bool editDistanceMode = made->mode >= 1 && made->mode <= AnswerAcceptance::kLargestEditDistance;
    const qsizetype count = moreCorrectAnswers.size() + 1;
    made->forms.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        AcceptedAnswerForms::Form form;
        form.parsed = TAParse(i == 0 ? TACorrectAnswer : moreCorrectAnswers.at(i - 1));
        form.twiceParsed = TAParse(form.parsed);
        if (editDistanceMode)
            form.upper = form.parsed.toUpper();
        if (made->mode == AnswerAcceptance::kSoundAlike)
            form.keys.emplace(form.parsed);
        made->forms.append(std::move(form));
    }
    myAcceptedForms = std::move(made);
    return *myAcceptedForms;
}

bool questionRecord::TAAnswerIsCorrect(const QString& answer) const
{
    const int32_t mode = TAAnswerType;
    const bool editDistanceMode = mode >= 1 && mode <= AnswerAcceptance::kLargestEditDistance;
    if (mode != AnswerAcceptance::kExact && mode != AnswerAcceptance::kSoundAlike && !editDistanceMode)
        return false; // no accepted answer accepts anything in an unknown mode

    const QString parsedAnswer = TAParse(answer);
    // An empty answer is never right by spelling or by sound, whatever the limit.
    if ((editDistanceMode || mode == AnswerAcceptance::kSoundAlike) && parsedAnswer.isEmpty())
        return false;

    const QString twiceParsedAnswer = TAParse(parsedAnswer);
    const QString upperAnswer = editDistanceMode ? parsedAnswer.toUpper() : QString();
    const SoundKeys answerKeys(mode == AnswerAcceptance::kSoundAlike ? parsedAnswer : QString());

    // The accepted answers' side is the same for every student: made once (acceptedForms).
    for (const AcceptedAnswerForms::Form& accepted : acceptedForms().forms) {
        if (mode == AnswerAcceptance::kExact) {
            // Both sides are normalised a second time here, so up to two final periods go.
            if (accepted.twiceParsed.compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0)
                return true;
        } else if (mode == AnswerAcceptance::kSoundAlike) {
            if (accepted.keys->IsEmpty()) {
                // Digits or punctuation have no sound: "1776" must not pass for "1492".
                if (accepted.twiceParsed.compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0)
                    return true;
            } else if (accepted.keys->Matches(answerKeys)) {
                return true;
            }
        } else if (StringFunctions::IsWithinEditDistance(accepted.upper, upperAnswer, mode)) {
            return true;
        }
    }
    return false;
}

void questionRecord::GetNumericAcceptableRanges(
    double& fullHigh, double& fullLow, double& partialHigh, double& partialLow) const
{
    const double c = NumericCorrectAnswer;
    fullHigh = fullLow = partialHigh = partialLow = c;
    widen(c, NumericFullAllow, NumericFullAllowIsPercent, NumericFullAllowRangeType, fullHigh, fullLow);
    if (NumericPartialDoAllow) {
        widen(c, NumericPartialAllow, NumericPartialAllowIsPercent, NumericPartialAllowRangeType, partialHigh,
            partialLow);
    }
}

double questionRecord::GetIncorrectPointValue(bool answered) const
{
    if (!parent)
        throw NilObjectException(
            QStringLiteral("questionRecord.GetIncorrectPointValue: the question belongs to no quiz."));
    if (parent->doDeductWrong && answered) {
        if (parent->deductWrongType == 0)
            return -parent->deductWrongAmount;
        return -(parent->deductWrongAmount / 100 * pointValue);
    }
    return 0;
}
