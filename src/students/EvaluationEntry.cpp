#include "students/EvaluationEntry.h"

#include <utility>

EvaluationEntry::EvaluationEntry() = default;

EvaluationEntry::EvaluationEntry(double minScore, QString message)
    : MinScore(minScore)
    , Message(std::move(message))
{
}
