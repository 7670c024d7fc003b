// The web guard target's check (WebGuardChecks.h) passes the program's guard, and catches every
// fault planted in it within a short run: a domain matched by its letters rather than its labels,
// an end marker that ends only web pages, a lock-down from any host.
#include "WebGuardChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

QString guardFault(const QByteArray& input)
{
    return WebGuardChecks::OnBytes(
        reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()))
        .fault;
}

} // namespace

TEST(WebGuardFuzzTarget, TheProgramsGuardPasses)
{
    const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(guardFault, 3000, 7, 256);
    EXPECT_EQ(run.caughtAt, -1) << qPrintable(run.fault);
}

TEST(WebGuardFuzzTarget, EveryFaultPlantedInTheGuardIsCaughtInAShortRun)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    for (const PlantedFaults::Fault fault : { PlantedFaults::Fault::GuardDomainMatchedWithoutItsDot,
             PlantedFaults::Fault::GuardEndMarkerOnlyOnWebPages,
             PlantedFaults::Fault::GuardLockDownFromAnyHost }) {
        const FuzzTargetRuns::PlantedFault planted(fault);
        const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(guardFault, 3000, 1, 256);
        EXPECT_GE(run.caughtAt, 0) << qPrintable(PlantedFaults::Name(fault));
    }
}
