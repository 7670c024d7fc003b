#include "questions/AnswerAcceptance.h"

#include "platform/RuntimeException.h"
#include "questions/EditDistance.h"
#include "questions/SoundAlike.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"

#include <cmath>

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

    const qsizetype count = moreCorrectAnswers.size() + 1;
    for (qsizetype i = 0; i < count; ++i) {
        const QString accepted = TAParse(i == 0 ? TACorrectAnswer : moreCorrectAnswers.at(i - 1));
        if (mode == AnswerAcceptance::kExact) {
            // Both sides are normalised a second time here, so up to two final periods go.
            if (TAParse(accepted).compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0)
                return true;
        } else if (mode == AnswerAcceptance::kSoundAlike) {
            const SoundKeys acceptedKeys(accepted);
            if (acceptedKeys.IsEmpty()) {
                // Digits or punctuation have no sound: "1776" must not pass for "1492".
                if (TAParse(accepted).compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0)
                    return true;
            } else if (acceptedKeys.Matches(answerKeys)) {
                return true;
            }
        } else if (StringFunctions::IsWithinEditDistance(accepted.toUpper(), upperAnswer, mode)) {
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
