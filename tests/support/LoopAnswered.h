#pragma once

#include "peers/HostileBlocks.h"
#include "peers/WaitFor.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

// The event loop the watch looked at answered throughout: its thread was never busy for more
// than 100 ms at a time, and never held for more than a second, busy or waiting (less the time a
// busy machine kept it from a processor: tests/peers/ProcessorTime.h). Under
// AddressSanitizer the busy bound is the second as well: its shadow memory is written for every
// buffer of tens or hundreds of megabytes made or freed (copying a picture of 50 MB alone takes
// 100 ms, and on a virtual machine whose page faults are dear a bomb's buffers took up to 570
// beside other tests), a cost of the sanitizer, not of the program, which the plain pass holds
// to 100 ms. The deadlines' factor gives a busy machine more, as it gives every deadline. The
// figures go to the test's report.
inline void ExpectLoopAnswered(const TestPeers::LoopWatch& watch)
{
    ::testing::Test::RecordProperty("longest_busy_ms", static_cast<int>(watch.LongestBusyMs()));
    ::testing::Test::RecordProperty("longest_stretch_ms", static_cast<int>(watch.LongestMs()));
    ::testing::Test::RecordProperty("longest_held_ms", static_cast<int>(watch.LongestHeldMs()));
    EXPECT_LE(watch.LongestBusyMs(), TestPeers::Deadline(UnderAddressSanitizer() ? 1000 : 100));
    EXPECT_LE(watch.LongestHeldMs(), TestPeers::Deadline(1000));
}
