// A stand-in fuzz target for the test of the replay's time limit (replay_main.cpp): an input that
// begins with "spin" keeps the processor busy until the process ends, as an input that sends a
// reader round a loop forever would; any other input returns at once.
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "spin", 4) == 0) {
        volatile uint64_t turns = 0;
        for (;;)
            turns = turns + 1;
    }
    return 0;
}
