// Arbitrary bytes as a quiz or results file: the first byte's low bit says whether the file is
// also appended to what it read (the other bits are free), the rest is the file, marker first.
// Nothing may crash, and what the reader accepts must survive the results file's round trip: the
// quiz written as a results file reads back, and written again gives the same bytes.
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "streams/SmartBS.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::shared_ptr<QBuffer> memoryFile(const QByteArray& bytes)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

bool readFile(Quiz& quiz, const QByteArray& bytes, bool append)
{
    SmartBS file;
    file.setBS(memoryFile(bytes));
    return quiz.readFromStream(&file, append, nullptr, nullptr);
}

// The quiz as SaveResults writes it, in memory; empty when a value does not fit the file (the
// save refuses it with a message then).
QByteArray resultsFile(Quiz& quiz)
{
    const auto buffer = memoryFile(QByteArray());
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool append = (data[0] & 1) != 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    Quiz quiz;
    try {
        if (!readFile(quiz, file, false))
            return 0;
        // The same file appended: a quiz file adds its questions again, a results file is
        // compared with the questions it brought and adds its students again.
        if (append && !readFile(quiz, file, true))
            return 0;
    } catch (const RuntimeException&) {
        return 0; // damage the stream itself refuses, passed on to whoever opened the file
    }

    const QByteArray written = resultsFile(quiz);
    if (written.isEmpty())
        return 0;
    Quiz again;
    check(readFile(again, written, false));
    // Every new quiz draws its private number; the files do not carry it.
    again.PrivateID = quiz.PrivateID;
    check(resultsFile(again) == written);
    return 0;
}
