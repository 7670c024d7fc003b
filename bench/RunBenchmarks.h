#pragma once

#include <benchmark/benchmark.h>

// The benchmarks the command line names, run as Google Benchmark's own main runs them; for the
// benchmarks whose main makes the application object the program's code needs first. 1 when the
// command line holds an argument Google Benchmark does not know.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
