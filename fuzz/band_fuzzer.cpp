// Arbitrary bytes as an evaluation band's own record: the minimum score as an 8-byte double, then
// the message as a long string. Nothing may crash, and what is read must survive its own record:
// written, read back and written again, it gives the same bytes.
#include "BinaryFormRoundTrip.h"
#include "students/EvaluationEntry.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    BinaryFormRoundTrip::Check<EvaluationEntry>(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
