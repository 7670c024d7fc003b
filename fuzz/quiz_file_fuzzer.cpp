// Arbitrary bytes as a quiz or results file: the first byte's low bit says whether the file is
// also appended to what it read (the other bits are free), the rest is the file, marker first.
// Nothing may crash, and what the reader accepts must survive the results file's round trip:
// written, read back and written again, record for record the same, but for the one record the
// format itself changes at the first save (QuizFileRoundTrip.h says which and how).
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "QuizFileRoundTrip.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 1)
        return 0;
    const bool append = (data[0] & 1) != 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QuizFileRoundTrip::Outcome outcome = QuizFileRoundTrip::Check(file, append);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "quiz file round trip: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
