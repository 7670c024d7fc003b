// A graphics driver that a busy machine runs late, for the tests that start the program itself:
// loaded into the program ahead of the real driver (LD_PRELOAD), it holds a thread other than the
// process's first one as it makes an OpenGL context current, until the first thread has closed
// its X display (or ten seconds at most), and then lets it go on into the real driver, with the
// first thread waiting (a few seconds at most) until it is back. While it holds a thread, the
// file that SLOW_GRAPHICS_DRIVER_HELD names exists. Only the program's thread that makes the
// shared graphics context beside the windows makes a context current beside them.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex lock;
std::condition_variable changed;
bool displayClosed = false;
bool held = false;

bool onFirstThread()
{
    return syscall(SYS_gettid) == getpid();
}

template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Holds the calling thread, if it is not the first one, until the display has closed.
void holdBesideTheWindows()
{
    if (onFirstThread())
        return;
    std::unique_lock<std::mutex> guard(lock);
    held = true;
    if (const char* mark = std::getenv("SLOW_GRAPHICS_DRIVER_HELD")) {
        if (FILE* file = std::fopen(mark, "w"))
            std::fclose(file);
    }
    changed.wait_for(guard, std::chrono::seconds(10), [] { return displayClosed; });
}

// The held thread is back from the real driver.
void backBesideTheWindows()
{
    if (onFirstThread())
        return;
    const std::lock_guard<std::mutex> guard(lock);
    held = false;
    changed.notify_all();
}

} // namespace

extern "C" {

int glXMakeCurrent(void* display, unsigned long drawable, void* context)
{
    static const auto next = real<int (*)(void*, unsigned long, void*)>("glXMakeCurrent");
    holdBesideTheWindows();
    const int made = next(display, drawable, context);
    backBesideTheWindows();
    return made;
}

int glXMakeContextCurrent(void* display, unsigned long draw, unsigned long read, void* context)
{
    static const auto next
        = real<int (*)(void*, unsigned long, unsigned long, void*)>("glXMakeContextCurrent");
    holdBesideTheWindows();
    const int made = next(display, draw, read, context);
    backBesideTheWindows();
    return made;
}

int XCloseDisplay(void* display)
{
    static const auto next = real<int (*)(void*)>("XCloseDisplay");
    const int closed = next(display);
    if (onFirstThread()) {
        std::unique_lock<std::mutex> guard(lock);
        displayClosed = true;
        changed.notify_all();
        changed.wait_for(guard, std::chrono::seconds(5), [] { return !held; });
    }
    return closed;
}

} // extern "C"
