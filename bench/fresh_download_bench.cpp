// The first download of a freshly started program, through to the first screen of its test: a
// realistic quiz of 10 or 100 MB over a link paced at 100 Mbit/s, received by a new process with
// the C library's malloc at its default settings (as the program runs it; the other download
// benchmarks keep freed memory for reuse, which a fresh program does not have). The teacher's
// server stays in this process, in a thread of its own; every run starts this program again as the
// student's side, which connects, downloads, opens the real test window (offscreen, or on the
// display the benchmark runs on) and builds its page until the first screen of questions stands
// painted, its styled texts read as the window reads them.
//
// Goals: the first screen within 0.05 of the transfer time after the block's last byte for 100 MB,
// within 0.1 for 10 MB (after_last_byte_per_transfer; opened_after_last_byte_per_transfer is the
// moment the session handed the quiz to the window, as earlier rounds measured it); and the
// student's peak memory above what the process held before it connected at most 1.6 times the
// inflated records (peak_rss_per_inflated from the resident set, peak_heap_per_inflated from every
// allocation the process made).
//
// PELLIDOR_BENCH_STUDENT_WRAPPER names a command to run the student's side under (a heap
// profiler: "heaptrack -o /tmp/student"); the figures are then the profiler's.
#include "CountingMalloc.h"
#include "FirstScreenWatch.h"
#include "PacedServerThread.h"
#include "RealisticQuiz.h"
#include "RunBenchmarks.h"
#include "StudentSide.h"
#include "fonts/TextFonts.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "session/ConnectionSocket.h"
#include "signin/winConnecting.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/TestWindowAhead.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr char kStudentSide[] = "--student-side-of-port";

// The student's side, in the fresh process: show the connecting window, connect, download, open
// the test and build its page until the first screen is painted; print when the window was opened
// and when its first screen was painted (the steady clock is the same in every process of the
// machine), and the memory the process held once the connecting window stood (what the program
// holds when the download begins) and at most.
int StudentSide(int argc, char** argv, quint16 port)
{
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    General::SetVersionFlagsFromSystem();
    WindowsWithTheTestWindow windows;
    windows.Connecting = new winConnecting;
    const QDeadlineTimer shown(10000);
    while (!shown.hasExpired() && windows.Connecting
        && !(windows.Connecting->windowHandle() && windows.Connecting->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ConnectionSocket session(windows);
    AimSession(windows, session, port);
    const long rssBeforeKb = StatusKb("VmRSS");
    const double cpuBefore = ProcessCpuMs();
    const int64_t heapBefore = CountingMalloc::ResetPeak();
    session.Connect();
    const QDeadlineTimer deadline(600000);
    bool failed = false;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (windows.Watch) {
            windows.Watch->Check();
            if (windows.Watch->Painted())
                break;
            if (!windows.Window) {
                failed = true;
                break;
            }
        }
        if (session.Status() == ConnectionSocket::kFailed
            || session.Status() == ConnectionSocket::kCancelled) {
            failed = true;
            break;
        }
    }
    const qint64 painted = windows.Watch && windows.Watch->Painted() ? windows.Watch->PaintedAtNs() : 0;
    std::printf("cpu_us %lld\n", static_cast<long long>((ProcessCpuMs() - cpuBefore) * 1000));
    std::printf("opened %lld\nfirst_screen %lld\nrss_before_kb %ld\nmax_rss_kb %ld\nheap_before %lld\n"
                "heap_peak %lld\n",
        static_cast<long long>(windows.OpenedNs), static_cast<long long>(painted), rssBeforeKb,
        StatusKb("VmHWM"), static_cast<long long>(heapBefore),
        static_cast<long long>(CountingMalloc::peakBytes.load()));
    std::fflush(stdout);
    // What the window does once the first screen is painted is not measured.
    if (windows.Window) {
        windows.Window->CloseMyself();
    }
    session.abort();
    return painted != 0 && !failed ? 0 : 1;
}

// The "QSTR" line and compressed block of a generated quiz of about `megabytes` MB, made once.
const QByteArray& Announcement(int megabytes, qint64& rawSize)
{
    return AnnouncementOnce(
        megabytes, [megabytes] { return RealisticQuiz::RecordsOfAbout(qint64(megabytes) * 1024 * 1024); },
        rawSize);
}

// 100 Mbit/s.
constexpr qint64 kLinkBytesPerSecond = 100'000'000 / 8;

void BM_FreshProcessPacedDownload(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    qint64 rawSize = 0;
    const QByteArray& announcement = Announcement(megabytes, rawSize);
    double transfer = 0;
    double afterLastByte = 0;
    double openedAfterLastByte = 0;
    double peakRss = 0;
    double peakHeap = 0;
    double maxRss = 0;
    double studentCpu = 0;
    bool opened = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        QProcess student;
        StartStudentSide(student, { QString::fromLatin1(kStudentSide), QString::number(server.Port()) });
        const bool finished = student.waitForFinished(600000);
        const auto [first, last] = server.BlockSent();
        const QList<QByteArray> lines = student.readAllStandardOutput().split('\n');
        const qint64 shown = Field(lines, "opened");
        const qint64 painted = Field(lines, "first_screen");
        opened = opened && finished && student.exitCode() == 0 && painted != 0 && last != 0;
        if (opened) {
            transfer += (last - first) / 1e9;
            afterLastByte += (painted - last) / 1e9;
            openedAfterLastByte += (shown - last) / 1e9;
            peakRss
                = std::max(peakRss, (Field(lines, "max_rss_kb") - Field(lines, "rss_before_kb")) * 1024.0);
            peakHeap = std::max(peakHeap, double(Field(lines, "heap_peak") - Field(lines, "heap_before")));
            maxRss = std::max(maxRss, Field(lines, "max_rss_kb") / 1024.0);
            studentCpu += Field(lines, "cpu_us") / 1e3;
            state.SetIterationTime((painted - first) / 1e9);
        } else {
            state.SetIterationTime(1);
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["quiz_MB"] = double(rawSize) / (1024 * 1024);
    state.counters["transfer_s"] = transfer / iterations;
    state.counters["after_last_byte_s"] = afterLastByte / iterations;
    state.counters["after_last_byte_per_transfer"] = transfer > 0 ? afterLastByte / transfer : 0;
    state.counters["opened_after_last_byte_per_transfer"] = transfer > 0 ? openedAfterLastByte / transfer : 0;
    state.counters["student_max_rss_MB"] = maxRss;
    // The student's processor time (every thread) from connecting to the first screen: on a
    // loaded machine the wall-clock figures above include the time it waited for a processor.
    state.counters["student_cpu_ms"] = studentCpu / iterations;
    state.counters["peak_rss_MB"] = peakRss / (1024 * 1024);
    state.counters["peak_heap_MB"] = peakHeap / (1024 * 1024);
    state.counters["peak_rss_per_inflated"] = peakRss / double(rawSize);
    state.counters["peak_heap_per_inflated"] = peakHeap / double(rawSize);
    if (!opened)
        state.SkipWithError("the quiz did not open");
}

BENCHMARK(BM_FreshProcessPacedDownload)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kStudentSide) == 0)
        return StudentSide(argc, argv, static_cast<quint16>(std::atoi(argv[2])));
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
