// Opening a quiz in the test window as the session opens it: the loader builds the page in steps
// between turns of the event loop. Runs offscreen, and on a real display when started through
// scripts/run-on-display.sh (scripts/bench.sh runs it both ways; the label names the platform).
// Reported over every opening of a run: the median time until the first screen of questions stands
// painted (the panels reach the bottom of the visible page and the page has been painted since),
// the median time until the page is complete, the longest the event loop waited between two of its
// turns while the page was built and how many of those waits were over 30 ms, and the longest turn
// that opened the window (ShowFor, which the session runs in one turn). A quiz of 500 simple
// questions, and the realistic quizzes of 2,000 and 5,000 questions (goals: first screen under
// 100 ms, no pause over 30 ms).
#include "FirstScreenWatch.h"
#include "RealisticQuiz.h"
#include "WidgetBenchmarks.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kQuestions = 500;

std::shared_ptr<Quiz> sampleQuiz()
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QStringLiteral("Five hundred questions");
    quiz->author = QStringLiteral("Benchmark");
    quiz->moreInfo = QStringLiteral("Answer every question.");
    quiz->timeLimit = 60;
    quiz->hideDesktop = false;
    quiz->giveRandomOrder = true;
    quiz->MCRandom = true;
    for (int i = 0; i < kQuestions; ++i) {
        auto question = quiz->AddQuestion();
        question->questionType = questionRecord::kFirstType + i % questionRecord::kTypeCount;
        question->question = QStringLiteral("Question %1: which of these is right?").arg(i + 1);
        for (int c = 1; c <= 4; ++c)
            question->SetChoice(
                c, QStringLiteral("Choice %1 of question %2, a line of ordinary length").arg(c).arg(i));
        auto styled
            = std::make_shared<FormattedText>(QStringLiteral("A styled choice"), FormattedText::kPlainText);
        styled->StyleRuns().first()->Bold = true;
        question->SetStyledChoice(2, styled);
        question->matches = QStringList { QStringLiteral("France"), QStringLiteral("Italy"),
            QStringLiteral("Spain"), QStringLiteral("Portugal") };
        question->matches2 = QStringList { QStringLiteral("Paris"), QStringLiteral("Rome"),
            QStringLiteral("Madrid"), QStringLiteral("Lisbon") };
        question->SurveyChoices
            = QStringList { QStringLiteral("Agree"), QStringLiteral("Not sure"), QStringLiteral("Disagree") };
    }
    quiz->AddStudent();
    return quiz;
}

struct PageFigures
{
    double opening = 0;
    double firstScreen = 0;
    // The GUI thread's processor time until then.
    double firstScreenCpu = 0;
    double total = 0;
    double longestPause = 0;
    int pausesOver30 = 0;
    // The same pauses in the GUI thread's own processor time: what the program did in one turn,
    // without the time the machine's other work took the processor away (on a loaded machine the
    // wall-clock pauses above include that).
    double longestPauseCpu = 0;
    int pausesOver30Cpu = 0;
    bool whole = false;
};

// Opens the quiz in a new test window as the session does and runs the event loop until the page
// is built and its first screen painted: how long the opening turn took, when the first screen of
// questions stood painted, when the page was complete, and the pauses between two turns of the
// event loop meanwhile.
PageFigures OpenOnce(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    PageFigures figures;
    QElapsedTimer clock;
    clock.start();
    const qint64 startNs = SteadyNs();
    const double cpuAtStart = ThreadCpuMs();
    auto* window = new winTest;
    // The event loop's heartbeat: the gap between two of its turns is a pause the student sees.
    QElapsedTimer sinceLastTurn;
    double cpuAtLastTurn = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double pause = sinceLastTurn.nsecsElapsed() / 1e6;
        figures.longestPause = std::max(figures.longestPause, pause);
        if (pause > 30)
            ++figures.pausesOver30;
        const double cpu = ThreadCpuMs();
        figures.longestPauseCpu = std::max(figures.longestPauseCpu, cpu - cpuAtLastTurn);
        if (cpu - cpuAtLastTurn > 30)
            ++figures.pausesOver30Cpu;
        cpuAtLastTurn = cpu;
        sinceLastTurn.restart();
    });
    auto firstScreen = std::make_unique<FirstScreenWatch>(window);
    window->ShowFor(quiz, student, false, nullptr);
    figures.opening = clock.nsecsElapsed() / 1e6;
    sinceLastTurn.start();
    cpuAtLastTurn = ThreadCpuMs();
    heartbeat.start();
    double complete = -1;
    while (complete < 0 || !firstScreen->Painted()) {
        QCoreApplication::processEvents();
        firstScreen->Check();
        if (complete < 0 && !window->TestLoadThread1()->IsRunning())
            complete = clock.nsecsElapsed() / 1e6;
        if (complete >= 0 && clock.nsecsElapsed() / 1e6 > complete + 10000)
            break; // never painted: the first screen counts as the whole page
    }
    figures.total = complete;
    figures.whole = window->QuestionPanelCount() == quiz->Questions.size() - 1;
    heartbeat.stop();
    figures.firstScreen
        = firstScreen->Painted() ? (firstScreen->PaintedAtNs() - startNs) / 1e6 : figures.total;
    figures.firstScreenCpu = firstScreen->Painted() ? firstScreen->PaintedAtCpuMs() - cpuAtStart : 0;
    firstScreen.reset();
    window->CloseMyself();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

// The figures over every opening of the run.
class PageFigureSeries
{
public:
    void Add(const PageFigures& figures) { myOpenings.push_back(figures); }

    void Report(benchmark::State& state) const
    {
        std::vector<double> firstScreens;
        std::vector<double> firstScreensCpu;
        std::vector<double> totals;
        double longestPause = 0;
        double longestOpening = 0;
        int pausesOver30 = 0;
        double longestPauseCpu = 0;
        int pausesOver30Cpu = 0;
        for (const PageFigures& opening : myOpenings) {
            firstScreens.push_back(opening.firstScreen);
            firstScreensCpu.push_back(opening.firstScreenCpu);
            totals.push_back(opening.total);
            longestPause = std::max(longestPause, opening.longestPause);
            longestOpening = std::max(longestOpening, opening.opening);
            pausesOver30 += opening.pausesOver30;
            longestPauseCpu = std::max(longestPauseCpu, opening.longestPauseCpu);
            pausesOver30Cpu += opening.pausesOver30Cpu;
        }
        state.counters["first_screen_ms"] = Median(firstScreens);
        state.counters["first_screen_cpu_ms"] = Median(firstScreensCpu);
        state.counters["slowest_first_screen_ms"]
            = firstScreens.empty() ? 0 : *std::max_element(firstScreens.begin(), firstScreens.end());
        state.counters["total_ms"] = Median(totals);
        state.counters["longest_pause_ms"] = longestPause;
        state.counters["pauses_over_30_ms"] = pausesOver30;
        state.counters["opening_turn_ms"] = longestOpening;
        state.counters["longest_pause_cpu_ms"] = longestPauseCpu;
        state.counters["pauses_over_30_cpu_ms"] = pausesOver30Cpu;
        state.SetLabel(QGuiApplication::platformName().toStdString());
    }

private:
    std::vector<PageFigures> myOpenings;
};

void BM_OpenQuizOf500Questions(benchmark::State& state)
{
    const std::shared_ptr<Quiz> quiz = sampleQuiz();
    PageFigureSeries series;
    for (auto _ : state) {
        const PageFigures figures = OpenOnce(quiz, quiz->Students.at(1));
        if (!figures.whole) {
            state.SkipWithError("the page was not built whole");
            break;
        }
        series.Add(figures);
    }
    series.Report(state);
}
BENCHMARK(BM_OpenQuizOf500Questions)->Unit(benchmark::kMillisecond)->Iterations(3);

// The realistic quiz (every type, 30% styled, a few pictures) as a download gives it to the test
// window: decoded from its compressed block, its styled texts waiting to be read when their
// panels are built. Goals: first screen under 100 ms, no pause of the event loop over 30 ms, on
// 2,000 and 5,000 questions, the median of five openings. Every opening is of a newly decoded
// quiz, as a download would give it.
void BM_OpenRealisticQuiz(benchmark::State& state)
{
    RealisticQuiz::Shape shape;
    shape.questions = static_cast<int32_t>(state.range(0));
    shape.pictures = std::max(1, shape.questions / 500);
    const QByteArray plain = RealisticQuiz::Records(*RealisticQuiz::Make(shape));
    const QByteArray compressed = GZip::Compress(plain, 1);
    PageFigureSeries series;
    for (auto _ : state) {
        QuizBlockDecoder decoder(compressed.size(), plain.size(), true);
        decoder.Complete(compressed);
        if (!decoder.Decode(nullptr)) {
            state.SkipWithError("the realistic quiz was refused");
            break;
        }
        const std::shared_ptr<Quiz> quiz = decoder.TheQuiz();
        const PageFigures figures = OpenOnce(quiz, quiz->AddStudent());
        if (!figures.whole) {
            state.SkipWithError("the page was not built whole");
            break;
        }
        series.Add(figures);
    }
    series.Report(state);
}
BENCHMARK(BM_OpenRealisticQuiz)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
