#pragma once

// The switch a seam of the program asks: PELLIDOR_PLANTED(fault) is true while a test or a fuzz
// harness has planted that fault (src/platform/PlantedFaults.h names them). In a build without
// PELLIDOR_PLANTED_FAULTS (a release) it is the constant false, which the compiler drops with the
// fault's code, and this file declares nothing: the program then holds no trace of the seams, not
// even a name in its debug information.
#ifdef PELLIDOR_PLANTED_FAULTS
#include "platform/PlantedFaults.h"
#define PELLIDOR_PLANTED(fault) (::PlantedFaults::Planted() == ::PlantedFaults::Fault::fault)
#else
#define PELLIDOR_PLANTED(fault) false
#endif
