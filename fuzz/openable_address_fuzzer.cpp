// Web links of quiz texts and attachments from the input, built of a scheme and parts or taken as
// any text, opened through the program's own ShowURL with the system's opener and the locked-down
// browser windows recorded in their place (OpenableAddressChecks.h): nothing but a web or mail
// address reaches the desktop, nothing but a web address the locked-down window.
#include "InvariantCount.h"
#include "OpenableAddressChecks.h"
#include "PlantedFaultFromEnvironment.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const OpenableAddressChecks::Outcome outcome = OpenableAddressChecks::OnBytes(data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "openable address: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
