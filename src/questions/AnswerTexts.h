#pragma once

#include <QString>
#include <cstdint>

class questionRecord;

// Pieces shared by the texts that show answers: the correct answer of a question, a student's
// answer, and the search through both.
namespace AnswerTexts {

// The platform's line end, between the lines of a multi-line answer text.
inline const QString kLineEnd = QStringLiteral("\n");

// Choice n of the question; 0 (no answer) names the unused entry 0, which is empty; a number
// beyond the choices is an OutOfBoundsException.
QString Choice(const questionRecord& question, int32_t n);

// The word of a true/false value in the language's list: 1 the first ("True"), 2 the second
// ("False"); empty for any other value.
QString TrueFalseWord(int32_t value);

} // namespace AnswerTexts
