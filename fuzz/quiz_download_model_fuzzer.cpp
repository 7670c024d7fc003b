// A quiz with questions of every type and students with every field, built from the input
// (QuizModel.h), written in the line form as a teacher's program sends it, read as a download is
// read and compared with the model field by field; then read again as the family's older readers
// read it, whose copies and grading codes must agree with the model too (QuizModelChecks.h). The
// byte-form target quiz_download meets hostile downloads; this one sees a field that a reader
// drops or a writer leaves out.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "QuizModelChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const QuizModelChecks::Outcome outcome = QuizModelChecks::OnBytes(QuizModelChecks::Download, data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "download model: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
