#pragma once

#include "peers/HostileBlocks.h"
#include "peers/WaitFor.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

// The event loop the watch looked at answered throughout: its thread was never busy for more
// than 100 ms at a time (200 under AddressSanitizer, where copying a picture of 50 MB alone takes
// half of that), and never held for more than a second, busy or waiting. The deadlines' factor
// gives a busy machine more, as it gives every deadline. Both figures go to the test's report.
inline void ExpectLoopAnswered(const TestPeers::LoopWatch& watch)
{
    ::testing::Test::RecordProperty("longest_busy_ms", static_cast<int>(watch.LongestBusyMs()));
    ::testing::Test::RecordProperty("longest_stretch_ms", static_cast<int>(watch.LongestMs()));
    EXPECT_LE(watch.LongestBusyMs(), TestPeers::Deadline(UnderAddressSanitizer() ? 200 : 100));
    EXPECT_LE(watch.LongestMs(), TestPeers::Deadline(1000));
}
