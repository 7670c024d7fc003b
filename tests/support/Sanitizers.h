#pragma once

// Whether this test program runs against the program's code built under AddressSanitizer (its
// runtime is then linked in): every allocation and copy costs several times more there, which a
// test that bounds how long something takes allows for.
extern "C" __attribute__((weak)) void __asan_init();

inline bool UnderAddressSanitizer()
{
    return &__asan_init != nullptr;
}
