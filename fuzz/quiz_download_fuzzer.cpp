// Arbitrary bytes as a downloaded quiz in the line form: the reader and the decoder must refuse
// or accept them without ever crashing. Whatever quiz comes out must survive the line form's
// round trip (written with its results as a teacher's program writes them, read back through the
// same decoder and written again: a second save changes nothing, WrittenRecords.h) and the
// operations the test window runs on it.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "WrittenRecords.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledText.h"
#include "util/ProgressSink.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class NullProgress : public ProgressSink
{
public:
    void SetMaximum(int) override { }
    int Value() const override { return myValue; }
    void SetValue(int value) override { myValue = value; }

private:
    int myValue = 0;
};

void fail(const QString& what)
{
    std::fprintf(stderr, "line form round trip: %s\n", qPrintable(what));
    std::abort();
}

bool readDownload(Quiz& quiz, const QByteArray& lines)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    NullProgress progress;
    return quiz.ReadFromBuffer(buffer, 1, 1, &progress);
}

// The quiz and its results in the line form; empty when a value does not fit it.
QByteArray lineForm(Quiz& quiz)
{
    SmartWriteBuffer buffer(4096);
    try {
        quiz.writeQuizToStream(buffer, true, nullptr);
        quiz.writeResultsToStream(buffer, nullptr);
    } catch (const RuntimeException&) {
        return QByteArray();
    }
    return buffer.GetBinaryData(true);
}

QList<BSpacket> records(const QByteArray& lines)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    return WrittenRecords::ReadAll(buffer);
}

// Reads the written lines back through the decoder and writes them again.
QByteArray writtenAgain(const Quiz& quiz, const QByteArray& lines)
{
    Quiz again;
    if (!readDownload(again, lines))
        fail(QStringLiteral("the written lines were not read back: ") + again.ReadErrorMessage());
    // Every new quiz draws its private number; the line form does not carry it.
    again.PrivateID = quiz.PrivateID;
    const QByteArray rewritten = lineForm(again);
    if (rewritten.isEmpty())
        fail(QStringLiteral("a quiz read back from its lines could not be written again"));
    return rewritten;
}

void checkRoundTrip(Quiz& quiz)
{
    const QByteArray written = lineForm(quiz);
    if (written.isEmpty())
        return;
    InvariantCount::Reached();
    const QByteArray rewritten = writtenAgain(quiz, written);
    if (rewritten == written)
        return;
    const QString difference = WrittenRecords::Difference(records(written), records(rewritten));
    fail(QStringLiteral("the second save changed the lines: ")
        + (difference.isEmpty() ? QStringLiteral("the same records written as other bytes") : difference));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    Quiz quiz;
    if (!readDownload(quiz, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        return 0;
    checkRoundTrip(quiz);
    quiz.ReturnWordBank();
    quiz.nameExists(QStringLiteral("Student"));
    quiz.CheckForDuplicateStudents();
    // The window shows every question, reading the styled texts kept for then.
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i) {
        const auto& question = *quiz.Question(i);
        if (question.StyledQuestion)
            question.StyledQuestion->ToStyledText();
        for (int32_t n = 1; n <= questionRecord::kMaxChoices; ++n) {
            if (const auto& styled = question.StyledChoice(n))
                styled->ToStyledText();
        }
    }
    return 0;
}
