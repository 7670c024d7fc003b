// A quiz's picture attachment from the input, decoded as the program decodes it and shown in its
// panel on the offscreen platform (PictureChecks.h): the same picture every time, within the
// decoders' allocation limit, narrowed to the panel in proportion. The test page reaches pictures
// too, at about one input a second; this target reaches thousands.
#include "InvariantCount.h"
#include "PictureChecks.h"
#include "PlantedFaultFromEnvironment.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the end of the process: destroyed at exit, after the storage of Qt's threads, it
    // would reach what is gone already.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const PictureChecks::Outcome outcome = PictureChecks::Check(data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "picture: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
