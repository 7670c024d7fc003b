// Replays fuzz inputs through a fuzz target's entry point without libFuzzer, so every corpus
// file runs as an ordinary test (and under the sanitizers in the sanitizer build). A GUI
// application object (offscreen) is there, as in the program: readers may ask for fonts; for the
// targets that open windows it is a widget application.
//
//   replay_<target> [--seconds-per-input=N] <input>...
//
// With --seconds-per-input (the target's libFuzzer -timeout, which the build passes on) an input
// that keeps the process busy longer than that is a finding, as it is in a fuzz run: the replay
// names it and fails. The limit is on the process's processor time, not the wall clock: a busy
// machine slows an input down but gives it no more processor time, so only an input that makes
// the program work that long fails. An input that waits forever without working is left to the
// test's own time limit.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#ifdef PELLIDOR_FUZZ_WIDGETS
#include <QApplication>
using ReplayApplication = QApplication;
#else
#include <QGuiApplication>
using ReplayApplication = QGuiApplication;
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The process's processor time so far, in seconds.
double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Watches the input being replayed, from a thread of its own, and ends the process when it has
// taken more than the limit.
class InputTimeLimit
{
public:
    explicit InputTimeLimit(double seconds)
        : myLimit(seconds)
    {
        if (myLimit > 0)
            myWatcher = std::thread([this] { watch(); });
    }
    ~InputTimeLimit()
    {
        myDone.store(true);
        if (myWatcher.joinable())
            myWatcher.join();
    }
    InputTimeLimit(const InputTimeLimit&) = delete;
    InputTimeLimit& operator=(const InputTimeLimit&) = delete;

    void Start(const char* name)
    {
        myName.store(name);
        myStart.store(processorSeconds());
    }
    // The processor time the input took.
    double Stop()
    {
        const double taken = processorSeconds() - myStart.load();
        myStart.store(-1);
        return taken;
    }

private:
    void watch()
    {
        while (!myDone.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const double start = myStart.load();
            if (start < 0 || processorSeconds() - start <= myLimit)
                continue;
            std::fprintf(stderr,
                "%s: still running after %g s of processor time, the target's limit for an input\n",
                myName.load(), myLimit);
            std::fflush(stderr);
            std::_Exit(70);
        }
    }

    const double myLimit;
    std::atomic<const char*> myName { "" };
    std::atomic<double> myStart { -1 };
    std::atomic<bool> myDone { false };
    std::thread myWatcher;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReplayApplication app(argc, argv);
    int first = 1;
    double limit = 0;
    const QByteArray option("--seconds-per-input=");
    if (first < argc && QByteArray(argv[first]).startsWith(option)) {
        limit = QByteArray(argv[first]).mid(option.size()).toDouble();
        ++first;
    }
    InputTimeLimit timeLimit(limit);
    double slowest = 0;
    const char* slowestName = nullptr;
    for (int i = first; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 2;
        }
        const QByteArray input = file.readAll();
        // Named before it runs and flushed, so an input that crashes the target is the last line.
        std::printf("replaying %s (%lld bytes)\n", argv[i], static_cast<long long>(input.size()));
        std::fflush(stdout);
        timeLimit.Start(argv[i]);
        LLVMFuzzerTestOneInput(
            reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
        if (const double taken = timeLimit.Stop(); taken > slowest) {
            slowest = taken;
            slowestName = argv[i];
        }
    }
    if (slowestName)
        std::printf("slowest input: %s, %.2f s of processor time%s\n", slowestName, slowest,
            limit > 0 ? qPrintable(QStringLiteral(" of %1 s allowed").arg(limit)) : "");
    return 0;
}
