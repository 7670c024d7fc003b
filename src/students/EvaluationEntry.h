#pragma once

#include <QString>

// One evaluation band of a quiz: a student whose score reaches MinScore is shown Message. The
// unit of MinScore follows the quiz's EvaluateOption (points earned or a percentage).
class EvaluationEntry
{
public:
    EvaluationEntry();
    EvaluationEntry(double minScore, QString message);

    double MinScore = 0;
    QString Message;
};
