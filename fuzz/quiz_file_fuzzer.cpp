// Arbitrary bytes as a quiz or results file: the first byte's low bit says whether the file is
// also appended to what it read (the other bits are free), the rest is the file, marker first.
// Nothing may crash, and what the reader accepts must survive the results file's round trip: the
// quiz written as a results file reads back, and written again gives the same bytes. One change
// is the format's own: a question's styled text without its styled form goes out under the styled
// record, whose reader makes the form from the plain text, so such a quiz changes at its first save
// and from then on gives the same bytes.
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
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

bool changesAtFirstSave(const Quiz& quiz)
{
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i) {
        const auto question = quiz.Question(i);
        if (!question)
            continue;
        for (const auto& attachment : question->resources)
            if (attachment && attachment->type == resource::kStyledText && !attachment->myTextFileStyled)
                return true;
    }
    return false;
}

// Reads a written file into a new quiz, which must accept it, and writes that quiz again.
QByteArray readAndWriteAgain(const Quiz& quiz, const QByteArray& written)
{
    Quiz again;
    check(readFile(again, written, false));
    // Every new quiz draws its private number; the files do not carry it.
    again.PrivateID = quiz.PrivateID;
    return resultsFile(again);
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
    const QByteArray rewritten = readAndWriteAgain(quiz, written);
    if (changesAtFirstSave(quiz))
        check(readAndWriteAgain(quiz, rewritten) == rewritten);
    else
        check(rewritten == written);
    return 0;
}
