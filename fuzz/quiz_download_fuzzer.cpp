// Arbitrary bytes as a downloaded quiz in the line form: the reader and the decoder must refuse
// or accept them without ever crashing, and whatever quiz comes out must survive the operations
// the test window runs on it.
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledText.h"
#include "util/ProgressSink.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Quiz quiz;
    NullProgress progress;
    if (quiz.ReadFromBuffer(buffer, 1, 1, &progress)) {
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
    }
    return 0;
}
