// Time to download a realistic quiz from the teacher's server over loopback, from the connection
// to the open test, for quizzes of 1, 10 and 100 MB. The time per megabyte should stay flat as
// the quiz grows. And the download over a link paced at 100 Mbit/s: the test window should open
// within 10% of the transfer time after the last byte of the block arrived
// (after_last_byte_per_transfer at most 0.1), the decoding hidden behind the network.
#include "PacedServerThread.h"
#include "RealisticQuiz.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "session/ConnectionSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

void EnsureApplication()
{
    // Large blocks would otherwise be mapped fresh from the system for every download and handed
    // back after it, so each 100 MB run would pay for first touching every page again (very
    // costly on virtual machines) while the smaller runs reuse memory. Keeping freed memory for
    // reuse makes every size measure the download itself.
    static const bool memoryKept = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)memoryKept;

    static int argc = 1;
    static char name[] = "session_download_bench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

std::map<int, qint64> rawSizes;

qint64 RawSize(int megabytes)
{
    return rawSizes[megabytes];
}

// The "QSTR" line and compressed block of a generated quiz of about `megabytes` MB, made once.
const QByteArray& Announcement(int megabytes)
{
    static std::map<int, QByteArray> made;
    auto found = made.find(megabytes);
    if (found == made.end()) {
        const QByteArray raw = RealisticQuiz::RecordsOfAbout(qint64(megabytes) * 1024 * 1024);
        const QByteArray block = TestPeers::Compress(raw);
        rawSizes[megabytes] = raw.size();
        found = made.emplace(megabytes,
                        "QSTR:" + QByteArray::number(block.size()) + "," + QByteArray::number(raw.size())
                            + "\r\n" + block)
                    .first;
    }
    return found->second;
}

// A teacher's server offering the quiz and a session ready to fetch it; the session is aborted
// and everything freed when it goes.
struct DownloadRun
{
    explicit DownloadRun(const QByteArray& announcement)
        : session(windows)
    {
        server.QuizOverride = announcement;
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        session.SetAddress(QStringLiteral("127.0.0.1"));
        session.SetPort(server.Port());
    }
    ~DownloadRun() { session.abort(); }

    // Connects and waits for the open test; true when the quiz opened.
    bool Download()
    {
        session.Connect();
        TestPeers::WaitFor(
            [&] {
                return session.Status() == ConnectionSocket::kTaking
                    || session.Status() == ConnectionSocket::kFailed
                    || session.Status() == ConnectionSocket::kCancelled;
            },
            600000);
        return session.Status() == ConnectionSocket::kTaking;
    }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    ConnectionSocket session;
};

void BM_DownloadQuiz(benchmark::State& state)
{
    EnsureApplication();
    const int megabytes = static_cast<int>(state.range(0));
    const QByteArray& announcement = Announcement(megabytes);
    // One download first, untimed: the largest size runs only once or twice, and its first run
    // would otherwise also pay for the process growing to hold it.
    bool opened = DownloadRun(announcement).Download();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<DownloadRun>(announcement);
        state.ResumeTiming();

        opened = run->Download() && opened;

        // Taking the quiz apart is not part of the download.
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * qint64(megabytes) * 1024 * 1024);
    state.counters["time_per_MB"] = benchmark::Counter(
        megabytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["quiz_MB"] = double(RawSize(megabytes)) / (1024 * 1024);
    if (!opened)
        state.SetLabel("the quiz did not open");
}

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 100 Mbit/s.
constexpr qint64 kLinkBytesPerSecond = 100'000'000 / 8;

// The download over a link of 100 Mbit/s: how long after the block's last byte the test window
// opens, against the time the transfer took.
void BM_PacedDownload(benchmark::State& state)
{
    EnsureApplication();
    const int megabytes = static_cast<int>(state.range(0));
    const QByteArray& announcement = Announcement(megabytes);
    double transfer = 0;
    double afterLastByte = 0;
    bool opened = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        TestPeers::ScriptedWindows windows;
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        auto session = std::make_unique<ConnectionSocket>(windows);
        session->SetAddress(QStringLiteral("127.0.0.1"));
        session->SetPort(server.Port());
        session->Connect();
        // The moment the test opens is taken right after the events that opened it, not at the
        // next turn of a polling wait.
        qint64 shown = 0;
        const QDeadlineTimer deadline(600000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (session->Status() == ConnectionSocket::kTaking) {
                shown = SteadyNs();
                break;
            }
            if (session->Status() == ConnectionSocket::kFailed
                || session->Status() == ConnectionSocket::kCancelled)
                break;
        }
        const auto [first, last] = server.BlockSent();
        opened = opened && shown != 0 && last != 0;
        if (opened) {
            transfer += (last - first) / 1e9;
            afterLastByte += (shown - last) / 1e9;
            state.SetIterationTime((shown - first) / 1e9);
        } else {
            state.SetIterationTime(1);
        }
        session->abort();
        session.reset();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["quiz_MB"] = double(RawSize(megabytes)) / (1024 * 1024);
    state.counters["transfer_s"] = transfer / iterations;
    state.counters["after_last_byte_s"] = afterLastByte / iterations;
    state.counters["after_last_byte_per_transfer"] = transfer > 0 ? afterLastByte / transfer : 0;
    if (!opened)
        state.SetLabel("the quiz did not open");
}

BENCHMARK(BM_PacedDownload)->Arg(10)->Arg(100)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadQuiz)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
