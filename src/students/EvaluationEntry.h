#pragma once

#include <QString>

class QIODevice;
class SmartStream;

// One evaluation band of a quiz: a student whose score reaches MinScore is shown Message. The
// unit of MinScore follows the quiz's EvaluateOption (points earned or a percentage).
class EvaluationEntry
{
public:
    EvaluationEntry();
    EvaluationEntry(double minScore, QString message);

    double MinScore = 0;
    QString Message;

    // The band's two records: 56 with MinScore x 1000 as number text, then 57 with the message,
    // both in the third string of a four-string record.
    void WriteToStream(SmartStream& stream) const;
};
