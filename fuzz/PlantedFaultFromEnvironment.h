#pragma once

// Plants the fault that PELLIDOR_PLANTED_FAULT names (src/platform/PlantedFaults.h) before the first
// input, so that a fuzz run shows how soon its target catches that fault; nothing is planted
// without it. Only a harness reads the setting: the program itself plants nothing. Every fuzz
// target includes it (one per program), so that a run that names a fault never runs without it.
#include "platform/PlantedFaults.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace PlantedFaultFromEnvironment {

inline const bool kPlanted = [] {
    const QString name = qEnvironmentVariable("PELLIDOR_PLANTED_FAULT");
    if (name.isEmpty())
        return false;
    const auto fault = PlantedFaults::FromName(name);
    if (!PlantedFaults::SeamsCompiledIn() || !fault) {
        std::fprintf(stderr, "PELLIDOR_PLANTED_FAULT=%s: %s\n", qPrintable(name),
            PlantedFaults::SeamsCompiledIn() ? "no such fault"
                                             : "this build has no seams (PELLIDOR_PLANTED_FAULTS is off)");
        std::exit(2);
    }
    PlantedFaults::Plant(*fault);
    std::fprintf(stderr, "Planted fault: %s\n", qPrintable(name));
    return true;
}();

} // namespace PlantedFaultFromEnvironment
