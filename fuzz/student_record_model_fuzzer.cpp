// One student with every field, answering questions of every type, built from the input
// (QuizModel.h), written as the program uploads it, read into the teacher's quiz of the same
// questions and compared with the model field by field (overrides at the Int32 limits, answers of
// three and more choices, grader notes with every style); then read again as the family's older
// readers read it, whose override copies and grading codes must agree with the model too
// (QuizModelChecks.h). The byte-form target student_record meets hostile uploads.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "QuizModelChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const QuizModelChecks::Outcome outcome
        = QuizModelChecks::OnBytes(QuizModelChecks::StudentRecord, data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "student record model: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
