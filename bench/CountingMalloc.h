#pragma once

// Counts every allocation of the process (Qt's included) by putting a malloc family in front of
// the C library's: the bytes live now and the most that were live at once. Include it in one
// source file of a benchmark program only.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <malloc.h>

namespace CountingMalloc {

inline std::atomic<int64_t> liveBytes { 0 };
inline std::atomic<int64_t> peakBytes { 0 };

// Starts a new peak from what is live now, and returns that.
inline int64_t ResetPeak()
{
    const int64_t now = liveBytes.load();
    peakBytes.store(now);
    return now;
}

} // namespace CountingMalloc

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace CountingMalloc {

inline void Counted(void* pointer)
{
    if (pointer == nullptr)
        return;
    const int64_t now = liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(pointer)))
        + static_cast<int64_t>(malloc_usable_size(pointer));
    int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
}

inline void Uncounted(void* pointer)
{
    if (pointer != nullptr)
        liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(pointer)));
}

} // namespace CountingMalloc

extern "C" {
void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    CountingMalloc::Counted(pointer);
    return pointer;
}
void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    CountingMalloc::Counted(pointer);
    return pointer;
}
void* realloc(void* pointer, size_t size)
{
    CountingMalloc::Uncounted(pointer);
    void* moved = __libc_realloc(pointer, size);
    CountingMalloc::Counted(moved != nullptr ? moved : (size == 0 ? nullptr : pointer));
    return moved;
}
void free(void* pointer)
{
    CountingMalloc::Uncounted(pointer);
    __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    CountingMalloc::Counted(pointer);
    return pointer;
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    CountingMalloc::Counted(pointer);
    *out = pointer;
    return 0;
}
void* valloc(size_t size)
{
    return memalign(4096, size);
}
void* pvalloc(size_t size)
{
    return memalign(4096, (size + 4095) & ~size_t(4095));
}
}
