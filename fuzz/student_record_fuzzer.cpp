// Arbitrary bytes in the line form as one student's record, read into its place in a quiz that
// has a question of every type, as the teacher's side reads an upload (StudentRecordChecks.h):
// nothing may crash, and the students written, read back and written again give the same bytes;
// a difference is named by the fields of the two students read.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "StudentRecordChecks.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const StudentRecordChecks::Outcome outcome = StudentRecordChecks::Check(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "student record: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
