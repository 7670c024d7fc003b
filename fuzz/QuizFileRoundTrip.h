#pragma once

// The round trip of a quiz or results file, for the quiz_file fuzz target and for the test that
// plants faults in the program's reader to show which the target catches. What the reader accepts
// is written as a results file, read back and written again: a second save changes nothing, so the
// two writes are the same bytes (WrittenRecords.h names the first record that differs). A loss
// that is the same on every read leaves the writes equal: that is for the model target
// quiz_file_model to see (QuizModelChecks.h).
#include "WrittenRecords.h"
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "streams/SmartBS.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace QuizFileRoundTrip {

inline std::shared_ptr<QBuffer> MemoryFile(const QByteArray& bytes)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

// Reads a quiz or results file, marker first, as opening a file does.
inline bool ReadFile(Quiz& quiz, const QByteArray& bytes, bool append)
{
    SmartBS file;
    file.setBS(MemoryFile(bytes));
    return quiz.readFromStream(&file, append, nullptr, nullptr);
}

// The quiz as SaveResults writes it, in memory; empty when a value does not fit the file (the
// save refuses it with a message then).
inline QByteArray ResultsFile(Quiz& quiz)
{
    const auto buffer = MemoryFile(QByteArray());
    SmartBS file;
    file.setBS(buffer);
    try {
        file.writePString(QByteArrayLiteral("Brelvox2ResultsFile"));
        quiz.writeQuizToStream(file, true, nullptr);
        quiz.writeResultsToStream(file, nullptr);
    } catch (const RuntimeException&) {
        return QByteArray();
    }
    return buffer->data();
}

// The records of a file ResultsFile wrote, after its marker.
inline QList<BSpacket> Records(const QByteArray& file)
{
    SmartBS stream;
    stream.setBS(MemoryFile(file));
    stream.readPString();
    return WrittenRecords::ReadAll(stream);
}

// What tells the second write from the first; empty when nothing.
inline QString Difference(const QByteArray& first, const QByteArray& second)
{
    if (second == first)
        return QString();
    const QString difference = WrittenRecords::Difference(Records(first), Records(second));
    return difference.isEmpty() ? QStringLiteral("the same records written as other bytes") : difference;
}

struct Outcome
{
    // Whether the reader accepted the file and the quiz could be written: the round trip ran.
    bool compared = false;
    // What went wrong in the round trip; empty when nothing did.
    QString fault;
};

// The round trip of one file. With `append` the file is read and then appended to itself: a quiz
// file adds its questions again, a results file is compared with the questions it brought and
// adds its students again.
inline Outcome Check(const QByteArray& file, bool append)
{
    Quiz quiz;
    try {
        if (!ReadFile(quiz, file, false) || (append && !ReadFile(quiz, file, true)))
            return {};
    } catch (const RuntimeException&) {
        return {}; // damage the stream itself refuses, passed on to whoever opened the file
    }
    const QByteArray written = ResultsFile(quiz);
    if (written.isEmpty())
        return {};

    // Reads a written file back and writes it again; every new quiz draws its private number,
    // which the files do not carry.
    const auto writtenAgain = [&](const QByteArray& bytes, QByteArray& again) {
        Quiz read;
        if (!ReadFile(read, bytes, false))
            return QStringLiteral("a written file was not read back: %1").arg(read.ReadErrorMessage());
        read.PrivateID = quiz.PrivateID;
        again = ResultsFile(read);
        if (again.isEmpty())
            return QStringLiteral("a quiz read back from its file could not be written again");
        return QString();
    };
    QByteArray second;
    if (QString fault = writtenAgain(written, second); !fault.isEmpty())
        return { true, fault };
    if (QString fault = Difference(written, second); !fault.isEmpty())
        return { true, QStringLiteral("the second save changed the file: ") + fault };
    return { true, QString() };
}

} // namespace QuizFileRoundTrip
