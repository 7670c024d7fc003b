/*
 * Carries an evaluation band in two forms: a pair of coded records on a SmartStream, and a compact
 * binary form on a QIODevice. Only the binary form is also read here, and ReadFrom must follow the
 * field order of WriteTo.
 */
#include "students/EvaluationEntry.h"

#include "platform/RuntimeException.h"
#include "streams/BinaryForm.h"
#include "streams/LongStrings.h"
#include "streams/RecordCodes.h"
#include "streams/RecordWriting.h"
#include "streams/SmartStream.h"
#include "util/NumberText.h"

#include <QBuffer>
#include <utility>

EvaluationEntry::EvaluationEntry() = default;

EvaluationEntry::EvaluationEntry(double minScore, QString message)
    : MinScore(minScore)
    , Message(std::move(message))
{ }

// A MinScore of 59.5 is multiplied to 59500 before it becomes text.
void EvaluationEntry::WriteToStream(SmartStream& stream) const
{
    // Minimums with up to three decimals travel as whole numbers.
    RecordWriting::WriteThird(stream, RecordCode::kEvaluationMinScore, General::Str(MinScore * 1000));
    RecordWriting::WriteThird(stream, RecordCode::kEvaluationMessage, Message);
}

void EvaluationEntry::WriteTo(QIODevice* stream) const
{
    if (!stream)
        throw NilObjectException(QStringLiteral("EvaluationEntry.WriteTo: stream is nil."));
    // Built in memory first, so that a refused message leaves the stream untouched.
    QByteArray bytes;
    BinaryForm::AppendDouble(bytes, MinScore);
    QBuffer message(&bytes);
    // Append makes the message start after the eight bytes of the double; without it the message
    // would overwrite the minimum.
    message.open(QIODevice::WriteOnly | QIODevice::Append);
    General::WriteSuperPString(message, Message.toUtf8(), false);
    message.close();
    // A partial write counts as a failure too, not only -1.
    if (stream->write(bytes) != bytes.size()) {
        throw RuntimeException(QStringLiteral("EvaluationEntry.WriteTo: the stream could not be written: %1")
                                   .arg(stream->errorString()));
    }
}

void EvaluationEntry::ReadFrom(QIODevice* stream)
{
    if (!stream)
        throw NilObjectException(QStringLiteral("EvaluationEntry.ReadFrom: stream is nil."));
    // Values go straight into the members, so if reading the message throws, the new MinScore
    // stands beside the old Message.
    MinScore = BinaryForm::ReadDouble(*stream);
    Message = QString::fromUtf8(General::ReadSuperPString(*stream, false));
}
