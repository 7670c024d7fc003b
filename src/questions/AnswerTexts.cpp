/*
 * Turns stored answer numbers into display text; value 2, for example, takes section 1 of the
 * comma-separated language list, counted from zero.
 */
#include "questions/AnswerTexts.h"

#include "questions/questionRecord.h"
#include "util/LangConstants.h"

namespace AnswerTexts {

QString Choice(const questionRecord& question, int32_t n)
{
    return n == 0 ? QString() : question.Choice(n);
}

QString TrueFalseWord(int32_t value)
{
    if (value != 1 && value != 2)
        return QString();
    return LangConstants::kGeneral_TrueFalse().section(QLatin1Char(','), value - 1, value - 1);
}

} // namespace AnswerTexts
