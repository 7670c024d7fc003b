#pragma once

#include <QString>
#include <memory>

class DatabaseInsertAction;
class QIODevice;
class Quiz;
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

    // The band's own binary form: MinScore as an 8-byte double, then the message as a long
    // string of UTF-8, never enciphered. Written whole or not at all; NilObjectException without
    // a device. Reading replaces both values; a form cut short fails as the long-string reader
    // does, keeping what was read before.
    void WriteTo(QIODevice* stream) const;
    void ReadFrom(QIODevice* stream);

    // The band's "evaluationentry" row (BandDirectoryRows.cpp): "results_id" the quiz,
    // "min_score" as it is (not times 1000), "message". No DestID: the band keeps no identifier.
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(Quiz& quiz) const;
};
