#pragma once

// A web engine stalled on a busy or cold machine: it never committed a page the host had served,
// or its start never reached the host at all, and it answers nothing more in its process,
// whatever the code under test does. The case that finds it
// says so in a line of its own, which the case runner (scripts/run-cases.sh) looks for: such a
// case is tried once more, in a fresh process.
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace EngineStall {

class Stalled : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Prints "[ STALLED  ] <case>: <what>" and ends the case (with a Stalled exception) rather than let
// it wait out every later deadline. Only from the test's own code: the exception must not cross the
// event loop (as it would from a timer inside a modal dialog's loop).
[[noreturn]] inline void Report(const std::string& what)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name
        = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : std::string("?");
    std::printf("[ STALLED  ] %s: %s\n", name.c_str(), what.c_str());
    std::fflush(stdout);
    throw Stalled("the web engine stalled: " + what);
}

} // namespace EngineStall
