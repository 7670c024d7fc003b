// The openable address target's check (OpenableAddressChecks.h) passes the program's links, and
// catches a fault planted in the check of the desktop's links within a short run: a scheme that
// only starts like a web one let through.
#include "OpenableAddressChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

QString linkFault(const QByteArray& input)
{
    return OpenableAddressChecks::OnBytes(
        reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()))
        .fault;
}

} // namespace

TEST(OpenableAddressFuzzTarget, TheProgramsLinksPass)
{
    const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(linkFault, 3000, 7, 128);
    EXPECT_EQ(run.caughtAt, -1) << qPrintable(run.fault);
}

TEST(OpenableAddressFuzzTarget, AFaultPlantedInTheDesktopsLinksIsCaughtInAShortRun)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const FuzzTargetRuns::PlantedFault planted(PlantedFaults::Fault::OpenableAnySchemeStartingWithHttp);
    const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(linkFault, 3000, 1, 128);
    EXPECT_GE(run.caughtAt, 0);
}
