// Opening a quiz in the test window, offscreen, as the session opens it: the loader builds the
// page in steps between turns of the event loop. Reported per run: the time until the first screen
// of questions stands (the panels reach the bottom of the visible page), the time until the page is
// complete, and the longest the event loop waited between two of its turns while the page was
// built (and how many of those waits were over 30 ms). A quiz of 500 simple questions, and the
// realistic quizzes of 2,000 and 5,000 questions (goals: first screen under 100 ms, no pause over
// 30 ms).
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
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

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
        question->questionType = 1 + i % 8;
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
    double firstScreen = 0;
    double total = 0;
    double longestPause = 0;
    int pausesOver30 = 0;
    bool whole = false;
};

// Opens the quiz in a new test window as the session does and runs the event loop until the page
// is built: when the first screen of questions stood, when the page was complete, and the pauses
// between two turns of the event loop meanwhile.
PageFigures OpenOnce(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    PageFigures figures;
    auto* window = new winTest;
    QElapsedTimer clock;
    // The event loop's heartbeat: the gap between two of its turns is a pause the student sees.
    QElapsedTimer sinceLastTurn;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double pause = sinceLastTurn.nsecsElapsed() / 1e6;
        figures.longestPause = std::max(figures.longestPause, pause);
        if (pause > 30)
            ++figures.pausesOver30;
        sinceLastTurn.restart();
    });
    double first = -1;
    clock.start();
    window->ShowFor(quiz, student, false, nullptr);
    sinceLastTurn.start();
    heartbeat.start();
    const int visibleBottom = window->ScrollBar1()->height();
    while (window->TestLoadThread1()->IsRunning()) {
        QCoreApplication::processEvents();
        if (first < 0 && window->LastTop() >= visibleBottom)
            first = clock.nsecsElapsed() / 1e6;
    }
    figures.total = clock.nsecsElapsed() / 1e6;
    figures.whole = window->Containers().size() == quiz->Questions.size() - 1;
    heartbeat.stop();
    figures.firstScreen = first < 0 ? figures.total : first;
    window->AmClosingMyself = true;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

void Report(benchmark::State& state, const PageFigures& figures)
{
    state.counters["first_screen_ms"] = figures.firstScreen;
    state.counters["total_ms"] = figures.total;
    state.counters["longest_pause_ms"] = figures.longestPause;
    state.counters["pauses_over_30_ms"] = figures.pausesOver30;
}

void BM_OpenQuizOf500Questions(benchmark::State& state)
{
    const std::shared_ptr<Quiz> quiz = sampleQuiz();
    PageFigures figures;
    for (auto _ : state) {
        figures = OpenOnce(quiz, quiz->Students.at(1));
        if (!figures.whole) {
            state.SkipWithError("the page was not built whole");
            break;
        }
    }
    Report(state, figures);
}
BENCHMARK(BM_OpenQuizOf500Questions)->Unit(benchmark::kMillisecond)->Iterations(3);

// The realistic quiz (every type, 30% styled, a few pictures) as a download gives it to the test
// window: decoded from its compressed block, its styled texts waiting to be read when their
// panels are built. Goals: first screen under 100 ms, no pause of the event loop over 30 ms, on
// 2,000 and 5,000 questions. Every run opens a newly decoded quiz, as a download would.
void BM_OpenRealisticQuiz(benchmark::State& state)
{
    RealisticQuiz::Shape shape;
    shape.questions = static_cast<int32_t>(state.range(0));
    shape.pictures = std::max(1, shape.questions / 500);
    const QByteArray plain = RealisticQuiz::Records(*RealisticQuiz::Make(shape));
    const QByteArray compressed = GZip::Compress(plain, 1);
    PageFigures figures;
    double longestPause = 0;
    int pausesOver30 = 0;
    for (auto _ : state) {
        QuizBlockDecoder decoder(compressed.size(), plain.size(), true);
        decoder.Complete(compressed);
        if (!decoder.Decode(nullptr)) {
            state.SkipWithError("the realistic quiz was refused");
            break;
        }
        const std::shared_ptr<Quiz> quiz = decoder.TheQuiz();
        figures = OpenOnce(quiz, quiz->AddStudent());
        if (!figures.whole) {
            state.SkipWithError("the page was not built whole");
            break;
        }
        longestPause = std::max(longestPause, figures.longestPause);
        pausesOver30 += figures.pausesOver30;
    }
    Report(state, figures);
    // Over every run, not only the last.
    state.counters["longest_pause_ms"] = longestPause;
    state.counters["pauses_over_30_ms"] = pausesOver30;
}
BENCHMARK(BM_OpenRealisticQuiz)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
