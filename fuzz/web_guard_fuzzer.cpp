// The Internet quiz's web guard on addresses from the input, built of parts whose host is known or
// taken as any text the web engine would hand over, under every state of the quiz window
// (WebGuardChecks.h): the end marker always ends the quiz, a foreign host is never allowed on a
// vendor-hosted quiz, nothing locks the desktop down but a quiz page with the lock-down marker.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "WebGuardChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const WebGuardChecks::Outcome outcome = WebGuardChecks::OnBytes(data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "web guard: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
