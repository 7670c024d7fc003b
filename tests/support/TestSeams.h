#pragma once

#include "platform/PlantedFaults.h"

// Whether this run of a test program has the test seams: the planted faults, the counts of the
// program's stepped work and the controls of its pace (src/platform/PlantedFaults.h). A build
// without them (a release: Release, RelWithDebInfo, MinSizeRel) has none, and the plain pass of a
// build with them plays such a build (PELLIDOR_TEST_SEAMS=off, cmake/PellidorTestEntries.cmake), so
// that a case that would fail there fails in every run of the suite. A case, or a part of one,
// that needs a seam runs another way or skips, giving kNoTestSeams as its reason.
inline bool HasTestSeams()
{
    return PlantedFaults::SeamsCompiledIn();
}

inline constexpr const char* kNoTestSeams
    = "this run has no test seams (a build without PELLIDOR_PLANTED_FAULTS, as a release is, or the "
      "plain pass of a build with them, which plays one: PELLIDOR_TEST_SEAMS=off)";
