// The first download of a freshly started program: a realistic quiz of 10 or 100 MB over a link
// paced at 100 Mbit/s, received by a new process with the C library's malloc at its default
// settings (as the program runs it; the other download benchmarks keep freed memory for reuse,
// which a fresh program does not have). The teacher's server stays in this process, in a thread
// of its own; every run starts this program again as the student's side, which connects,
// downloads and reports when the test window opened. Goals: the test window within 0.05 of the
// transfer time after the block's last byte for 100 MB, within 0.1 for 10 MB
// (after_last_byte_per_transfer).
#include "PacedServerThread.h"
#include "RealisticQuiz.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "session/ConnectionSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr char kStudentSide[] = "--student-side-of-port";

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The student's side, in the fresh process: connect, download, and print the moment the test
// window opened (the steady clock is the same in every process of the machine) and the most
// memory the process held.
int StudentSide(int argc, char** argv, quint16 port)
{
    QCoreApplication app(argc, argv);
    TestPeers::ScriptedWindows windows;
    windows.QuizChoices = { QStringLiteral("Q1") };
    windows.Names = { { QStringLiteral("Ann"), QString() } };
    ConnectionSocket session(windows);
    session.SetAddress(QStringLiteral("127.0.0.1"));
    session.SetPort(port);
    session.Connect();
    qint64 shown = 0;
    const QDeadlineTimer deadline(600000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (session.Status() == ConnectionSocket::kTaking) {
            shown = SteadyNs();
            break;
        }
        if (session.Status() == ConnectionSocket::kFailed || session.Status() == ConnectionSocket::kCancelled)
            break;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("shown %lld\nmax_rss_kb %ld\n", static_cast<long long>(shown), usage.ru_maxrss);
    std::fflush(stdout);
    session.abort();
    return shown != 0 ? 0 : 1;
}

// The "QSTR" line and compressed block of a generated quiz of about `megabytes` MB, made once.
const QByteArray& Announcement(int megabytes, qint64& rawSize)
{
    static std::map<int, std::pair<QByteArray, qint64>> made;
    auto found = made.find(megabytes);
    if (found == made.end()) {
        const QByteArray raw = RealisticQuiz::RecordsOfAbout(qint64(megabytes) * 1024 * 1024);
        const QByteArray block = TestPeers::Compress(raw);
        found = made.emplace(megabytes,
                        std::make_pair("QSTR:" + QByteArray::number(block.size()) + ","
                                + QByteArray::number(raw.size()) + "\r\n" + block,
                            qint64(raw.size())))
                    .first;
    }
    rawSize = found->second.second;
    return found->second.first;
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
    double maxRss = 0;
    bool opened = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        QProcess student;
        student.setProgram(QCoreApplication::applicationFilePath());
        student.setArguments({ QString::fromLatin1(kStudentSide), QString::number(server.Port()) });
        // Nothing of this process's settings reaches the student's side: malloc at its defaults.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QStringLiteral("MALLOC_"))
                || name.startsWith(QStringLiteral("GLIBC_TUNABLES")))
                environment.remove(name);
        }
        student.setProcessEnvironment(environment);
        student.start();
        const bool finished = student.waitForFinished(600000);
        const auto [first, last] = server.BlockSent();
        qint64 shown = 0;
        long rssKb = 0;
        for (const QByteArray& line : student.readAllStandardOutput().split('\n')) {
            if (line.startsWith("shown "))
                shown = line.mid(6).toLongLong();
            else if (line.startsWith("max_rss_kb "))
                rssKb = line.mid(11).toLong();
        }
        opened = opened && finished && shown != 0 && last != 0;
        if (opened) {
            transfer += (last - first) / 1e9;
            afterLastByte += (shown - last) / 1e9;
            maxRss = std::max(maxRss, rssKb / 1024.0);
            state.SetIterationTime((shown - first) / 1e9);
        } else {
            state.SetIterationTime(1);
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["quiz_MB"] = double(rawSize) / (1024 * 1024);
    state.counters["transfer_s"] = transfer / iterations;
    state.counters["after_last_byte_s"] = afterLastByte / iterations;
    state.counters["after_last_byte_per_transfer"] = transfer > 0 ? afterLastByte / transfer : 0;
    state.counters["student_max_rss_MB"] = maxRss;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
