// Time to download a realistic quiz from the teacher's server over loopback, from the connection
// to the open test, for quizzes of 1, 10 and 100 MB. The time per megabyte should stay flat as
// the quiz grows. And the download over a link paced at 100 Mbit/s: the test window should open
// within 10% of the transfer time after the last byte of the block arrived
// (after_last_byte_per_transfer at most 0.1), the decoding hidden behind the network.
#include "PacedServerThread.h"
#include "RealisticQuiz.h"
#include "peers/HostileBlocks.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "session/ConnectionSocket.h"
#include "streams/BlockLimits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <zlib.h>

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

// A session that fetches the quiz from a server on a thread of its own, signing in as Ann; the
// connection is dropped when it goes.
struct FromServerThread
{
    explicit FromServerThread(const PacedServerThread& server)
        : session(windows)
    {
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        session.SetAddress(QStringLiteral("127.0.0.1"));
        session.SetPort(server.Port());
    }
    ~FromServerThread() { session.abort(); }
    FromServerThread(const FromServerThread&) = delete;
    FromServerThread& operator=(const FromServerThread&) = delete;

    TestPeers::ScriptedWindows windows;
    ConnectionSocket session;
};

// Connects the session and runs the event loop until its download has ended: the test open, or
// the session failed or was cancelled. Returns when, on the steady clock, taken right after the
// events that ended it rather than at the next turn of a polling wait; 0 when it did not end.
qint64 DownloadUntilItEnds(ConnectionSocket& session)
{
    session.Connect();
    const QDeadlineTimer deadline(600000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const ConnectionSocket::SessionStatus status = session.Status();
        if (status == ConnectionSocket::kTaking || status == ConnectionSocket::kFailed
            || status == ConnectionSocket::kCancelled)
            return SteadyNs();
    }
    return 0;
}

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
        FromServerThread run(server);
        const qint64 ended = DownloadUntilItEnds(run.session);
        const qint64 shown = run.session.Status() == ConnectionSocket::kTaking ? ended : 0;
        const auto [first, last] = server.BlockSent();
        opened = opened && shown != 0 && last != 0;
        if (opened) {
            transfer += (last - first) / 1e9;
            afterLastByte += (shown - last) / 1e9;
            state.SetIterationTime((shown - first) / 1e9);
        } else {
            state.SetIterationTime(1);
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["quiz_MB"] = double(RawSize(megabytes)) / (1024 * 1024);
    state.counters["transfer_s"] = transfer / iterations;
    state.counters["after_last_byte_s"] = afterLastByte / iterations;
    state.counters["after_last_byte_per_transfer"] = transfer > 0 ? afterLastByte / transfer : 0;
    if (!opened)
        state.SetLabel("the quiz did not open");
}

// Blocks a broken or hostile teacher's server may send, and the largest record a real quiz holds,
// sent by a server on a thread of its own as fast as loopback carries them: 0 a bomb (300 MB of
// zeros announced at the largest size a block may have), 1 a record of 200 MB that never ends,
// 2 a picture of 50 MB. Goals: the event loop is never held for more than 100 ms
// (longest_stretch_ms), so that the windows answer the student throughout; the bomb is refused
// within 5 s; the picture opens within 1.5 times zlib's inflate of its block after its last byte
// (after_last_byte_per_zlib_inflate; download_per_zlib_inflate counts the transfer too).
void BM_HostileDownload(benchmark::State& state)
{
    EnsureApplication();
    const int kind = static_cast<int>(state.range(0));
    struct Hostile
    {
        QByteArray announcement;
        QByteArray block;
        qint64 inflated = 0;
    };
    static std::map<int, Hostile> made;
    auto found = made.find(kind);
    if (found == made.end()) {
        Hostile hostile;
        if (kind == 0) {
            hostile.block = TestPeers::DeflateRepeated(0, 300 * 1024 * 1024);
            hostile.inflated = BlockLimits::kMaxBlockSize;
        } else if (kind == 1) {
            hostile.block = TestPeers::DeflateRepeated('A', 200 << 20);
            hostile.inflated = 200 << 20;
        } else {
            const QByteArray raw = TestPeers::QuizWithPictureRecords(TestPeers::PictureBytes(50 << 20));
            hostile.block = TestPeers::Compress(raw);
            hostile.inflated = raw.size();
        }
        hostile.announcement = TestPeers::CompressedAnnouncement(hostile.block, hostile.inflated);
        found = made.emplace(kind, std::move(hostile)).first;
    }
    const QByteArray& announcement = found->second.announcement;
    const QByteArray& block = found->second.block;
    const qint64 inflated = found->second.inflated;

    double longest = 0;
    double total = 0;
    double afterLastByte = 0;
    bool asExpected = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, 4'000'000'000);
        FromServerThread run(server);
        TestPeers::LoopWatch watch;
        const qint64 ended = DownloadUntilItEnds(run.session);
        const auto [first, last] = server.BlockSent();
        asExpected = asExpected && ended != 0 && first != 0
            && (run.session.Status() == ConnectionSocket::kTaking) == (kind == 2);
        longest = std::max(longest, static_cast<double>(watch.LongestMs()));
        if (ended != 0 && first != 0) {
            total += (ended - first) / 1e9;
            afterLastByte += last != 0 && ended > last ? (ended - last) / 1e9 : 0;
            state.SetIterationTime((ended - first) / 1e9);
        } else {
            state.SetIterationTime(1);
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["longest_stretch_ms"] = longest;
    state.counters["download_s"] = total / iterations;
    if (kind == 2) {
        // zlib's own inflate of the same block, into a buffer of its size.
        QByteArray out(inflated, Qt::Uninitialized);
        const auto start = std::chrono::steady_clock::now();
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
            reinterpret_cast<const Bytef*>(block.constData()), static_cast<uLong>(block.size()));
        const double inflate
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["zlib_inflate_ms"] = inflate * 1e3;
        state.counters["after_last_byte_per_zlib_inflate"] = afterLastByte / iterations / inflate;
        state.counters["download_per_zlib_inflate"] = total / iterations / inflate;
    }
    if (!asExpected)
        state.SetLabel(kind == 2 ? "the quiz did not open" : "the block was not refused");
}

BENCHMARK(BM_HostileDownload)
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedDownload)->Arg(10)->Arg(100)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadQuiz)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
