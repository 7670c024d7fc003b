// Opening a quiz of 500 questions in the test window, offscreen, as the session opens it: the
// loader builds the page in steps between turns of the event loop. Reported per run: the time until
// the first screen of questions stands (the panels reach the bottom of the visible page), the time
// until the page is complete, and the longest the event loop waited between two of its turns while
// the page was built. Goals on this machine: first screen within 1 s, no pause over 50 ms.
#include "WidgetBenchmarks.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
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

void BM_OpenQuizOf500Questions(benchmark::State& state)
{
    const std::shared_ptr<Quiz> quiz = sampleQuiz();
    double firstScreen = 0;
    double total = 0;
    double longestPause = 0;
    for (auto _ : state) {
        auto* window = new winTest;
        QElapsedTimer clock;
        // The event loop's heartbeat: the gap between two of its turns is a pause the student sees.
        QElapsedTimer sinceLastTurn;
        double pause = 0;
        QTimer heartbeat;
        heartbeat.setInterval(0);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            pause = std::max(pause, sinceLastTurn.nsecsElapsed() / 1e6);
            sinceLastTurn.restart();
        });
        double first = -1;
        clock.start();
        window->ShowFor(quiz, quiz->Students.at(1), false, nullptr);
        sinceLastTurn.start();
        heartbeat.start();
        const int visibleBottom = window->ScrollBar1()->height();
        while (window->TestLoadThread1()->IsRunning()) {
            QCoreApplication::processEvents();
            if (first < 0 && window->LastTop() >= visibleBottom)
                first = clock.nsecsElapsed() / 1e6;
        }
        total = clock.nsecsElapsed() / 1e6;
        if (window->Containers().size() != kQuestions) {
            state.SkipWithError("the page was not built whole");
            break;
        }
        heartbeat.stop();
        firstScreen = first < 0 ? total : first;
        longestPause = pause;
        window->AmClosingMyself = true;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["first_screen_ms"] = firstScreen;
    state.counters["total_ms"] = total;
    state.counters["longest_pause_ms"] = longestPause;
}
BENCHMARK(BM_OpenQuizOf500Questions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
