// The first movie of a run: how long the event loop stalls when the test window builds the page
// of a quiz whose first question holds a movie, in a fresh process each time (the media
// framework, the shared graphics context and the movie player's controls are made once per
// process, by the first movie). Run on a display (scripts/run-on-display.sh): the movie's video
// output draws through OpenGL there, as on a student's desktop.
//
// Each run starts this program again as the student's side, which starts as the program does
// (no shared graphics context until a movie or a web page needs it), opens the quiz in a test
// window and watches the event loop's turns until the movie has opened and a second has passed
// (its video output's first frames drawn). Reported over the runs: the median and the largest of
// each run's longest stall between two turns of the event loop, on the wall clock and in the
// windows' thread's own processor time; the same from the movie panel's making on; and when the
// movie had opened. The same quiz without the movie, beside it, is what the page costs without
// one.
//
// Goals: from the movie's panel on, the event loop never waits over 100 ms (the hostile roads'
// goal, on a quiet machine), and no turn does over 30 ms of the windows' thread's own work
// (movie_longest_cpu_ms; the same quiz without the movie stays near 10 ms).
#include "FirstScreenWatch.h"
#include "RunBenchmarks.h"
#include "fonts/TextFonts.h"
#include "peers/HostileBlocks.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MoviePlayer.h"
#include "quiz/Quiz.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr char kStudentSide[] = "--first-movie-side";
constexpr int kRuns = 7;
// How long the loop is watched after the movie opened (or, without one, after the page is built).
constexpr qint64 kSettleNs = 1'000'000'000;

std::shared_ptr<Quiz> quizWithMovie(bool withMovie)
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QStringLiteral("Moving pictures");
    quiz->author = QStringLiteral("Benchmark");
    auto first = quiz->AddQuestion();
    first->questionType = questionRecord::kFillInTheBlank;
    first->question = QStringLiteral("What moves in the movie?");
    if (withMovie)
        first->resources.append(TestPeers::MovieClip(64, 48, 50));
    for (int i = 0; i < 5; ++i) {
        auto essay = quiz->AddQuestion();
        essay->questionType = questionRecord::kEssay;
        essay->question = QStringLiteral("Describe what you saw, part %1.").arg(i + 1);
    }
    quiz->AddStudent();
    return quiz;
}

// The student's side: prints its figures as "name=value" lines.
int StudentSide(int argc, char** argv, bool withMovie)
{
    // As the program starts: the shared graphics context is made when first needed.
    SharedGraphicsContext::PostponeUntilNeeded();
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    General::SetVersionFlagsFromSystem();
    const std::shared_ptr<Quiz> quiz = quizWithMovie(withMovie);

    double longestMs = 0;
    double longestCpuMs = 0;
    double movieLongestMs = 0;
    double movieLongestCpuMs = 0;
    qint64 openedNs = 0;
    qint64 builtNs = 0;
    QPointer<MoviePlayer> player;

    const qint64 startNs = SteadyNs();
    auto* window = new winTest;
    window->ShowFor(quiz, quiz->Students.at(1), false, nullptr);
    QElapsedTimer sinceLastTurn;
    sinceLastTurn.start();
    double cpuAtLastTurn = ThreadCpuMs();
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double pause = sinceLastTurn.nsecsElapsed() / 1e6;
        const double cpu = ThreadCpuMs();
        longestMs = std::max(longestMs, pause);
        longestCpuMs = std::max(longestCpuMs, cpu - cpuAtLastTurn);
        // The movie's share: the stall in which its panel was made and every one after it.
        if (player == nullptr && withMovie)
            player = window->findChild<MoviePlayer*>();
        if (player != nullptr) {
            movieLongestMs = std::max(movieLongestMs, pause);
            movieLongestCpuMs = std::max(movieLongestCpuMs, cpu - cpuAtLastTurn);
            if (openedNs == 0 && player->CurrentMovie())
                openedNs = SteadyNs();
        }
        if (builtNs == 0 && !window->TestLoadThread1()->IsRunning())
            builtNs = SteadyNs();
        cpuAtLastTurn = cpu;
        sinceLastTurn.restart();
    });
    heartbeat.start();
    QElapsedTimer deadline;
    deadline.start();
    while (deadline.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const qint64 settledFrom = withMovie ? openedNs : builtNs;
        if (builtNs != 0 && settledFrom != 0 && SteadyNs() - settledFrom > kSettleNs)
            break;
    }
    heartbeat.stop();
    std::printf("longest_ms=%f\nlongest_cpu_ms=%f\nmovie_longest_ms=%f\nmovie_longest_cpu_ms=%f\n", longestMs,
        longestCpuMs, movieLongestMs, movieLongestCpuMs);
    std::printf("opened_ms=%f\nbuilt_ms=%f\n", openedNs ? (openedNs - startNs) / 1e6 : -1.0,
        builtNs ? (builtNs - startNs) / 1e6 : -1.0);
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    window->CloseMyself();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return openedNs != 0 || !withMovie ? 0 : 2;
}

// Runs the student's side once and reads its figures; empty when it failed.
std::map<std::string, std::string> runStudentSide(bool withMovie)
{
    QProcess side;
    side.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    side.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(kStudentSide), withMovie ? QStringLiteral("movie") : QStringLiteral("none") });
    if (!side.waitForFinished(120000) || side.exitStatus() != QProcess::NormalExit || side.exitCode() != 0)
        return {};
    std::map<std::string, std::string> figures;
    for (const QByteArray& line : side.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            figures[line.left(equals).toStdString()] = line.mid(equals + 1).trimmed().toStdString();
    }
    return figures;
}

void firstMovie(benchmark::State& state, bool withMovie)
{
    std::map<std::string, std::vector<double>> series;
    std::string platform;
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        const std::map<std::string, std::string> figures = runStudentSide(withMovie);
        state.SetIterationTime(run.nsecsElapsed() / 1e9);
        if (figures.empty()) {
            state.SkipWithError("the student's side failed");
            return;
        }
        for (const auto& [name, value] : figures) {
            if (name == "platform")
                platform = value;
            else
                series[name].push_back(std::atof(value.c_str()));
        }
    }
    for (const auto& [name, values] : series) {
        if (!withMovie && (name.rfind("movie_", 0) == 0 || name == "opened_ms"))
            continue;
        state.counters[name] = Median(values);
        if (name.find("longest") != std::string::npos)
            state.counters["worst_" + name] = *std::max_element(values.begin(), values.end());
    }
    state.SetLabel(platform);
}

void BM_FirstMovie(benchmark::State& state)
{
    firstMovie(state, true);
}
BENCHMARK(BM_FirstMovie)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SameQuizWithoutTheMovie(benchmark::State& state)
{
    firstMovie(state, false);
}
BENCHMARK(BM_SameQuizWithoutTheMovie)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kStudentSide) == 0)
        return StudentSide(argc, argv, std::strcmp(argv[2], "movie") == 0);
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
