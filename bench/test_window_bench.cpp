// Opening a quiz in the test window as the session opens it: the loader builds the page in steps
// between turns of the event loop. Runs offscreen, and on a real display when started through
// scripts/run-on-display.sh (scripts/bench.sh runs it both ways; the label names the platform).
// Reported over every opening of a run: the median time until the first screen of questions stands
// painted (the panels reach the bottom of the visible page and the page has been painted since),
// the median time until the page is complete, the longest the event loop waited between two of its
// turns while the page was built and how many of those waits were over 30 ms, and the longest turn
// that opened the window (ShowFor, which the session runs in one turn). A quiz of 500 simple
// questions, and the realistic quizzes of 2,000 and 5,000 questions (goals: first screen under
// 100 ms, no pause over 30 ms). And a page whose styled texts mix sixteen scripts and a character
// no installed font has in 64 styles (about 100 KB of text), on the fonts fontconfig is given:
// run it with a large font set (FONTCONFIG_FILE=<folder>/fonts.conf, as
// scripts/make-noto-font-set.sh makes it: the machine's fonts and Debian's whole Noto set, about
// 2,500); goal: its first screen within 1 s of processor time, the whole page within a few
// seconds.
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
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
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
    // The GUI thread's processor time until the page was complete.
    double totalCpu = 0;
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
        if (complete < 0 && !window->TestLoadThread1()->IsRunning()) {
            complete = clock.nsecsElapsed() / 1e6;
            figures.totalCpu = ThreadCpuMs() - cpuAtStart;
        }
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
        std::vector<double> totalsCpu;
        double longestPause = 0;
        double longestOpening = 0;
        int pausesOver30 = 0;
        double longestPauseCpu = 0;
        int pausesOver30Cpu = 0;
        for (const PageFigures& opening : myOpenings) {
            firstScreens.push_back(opening.firstScreen);
            firstScreensCpu.push_back(opening.firstScreenCpu);
            totals.push_back(opening.total);
            totalsCpu.push_back(opening.totalCpu);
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
        state.counters["total_cpu_ms"] = Median(totalsCpu);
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

// Words of sixteen scripts, combining marks and an emoji among them, for the mixed page.
const char* const kScriptWords[] = {
    "Paris",
    "caf\u00e9",
    "e\u0301te\u0303",
    "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
    "\u0420\u043e\u0441\u0441\u0438\u044f",
    "\u0645\u0631\u062d\u0628\u0627",
    "\u05e9\u05dc\u05d5\u05dd",
    "\u0928\u092e\u0938\u094d\u0924\u0947",
    "\u0e44\u0e17\u0e22",
    "\u65e5\u672c\u8a9e",
    "\ud55c\uad6d\uc5b4",
    "\u3072\u3089\u304c\u306a",
    "\u078b\u07a8\u0788\u07ac\u0780\u07a8",
    "\u09ac\u09be\u0982\u09b2\u09be",
    "\u0ba4\u0bae\u0bbf\u0bb4\u0bcd",
    "\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8",
    "\u0540\u0561\u0575\u0565\u0580\u0565\u0576",
    "\u1275\u130d\u122d\u129b",
    "\U0001F600",
};
// The quiz's styles: four families (an installed sans and serif, the Noto pair, a family no
// machine has), four sizes, plain, bold and italic: 64 in all.
const char* const kStyleFamilies[]
    = { "DejaVu Sans", "Liberation Serif", "Noto Serif", "Absent Mixed Family" };
const int32_t kStyleSizes[] = { 11, 13, 16, 20 };

// A styled text of about bytes bytes of UTF-8 in runs of the quiz's styles, each run of words of
// the scripts given; with unfound, a character no installed font has in its first run.
std::shared_ptr<FormattedText> mixedText(
    std::mt19937& random, qsizetype bytes, const std::vector<size_t>& scripts, bool unfound)
{
    auto styled = std::make_shared<FormattedText>();
    qsizetype made = 0;
    while (made < bytes) {
        QString text;
        const int words = 6 + int(random() % 14);
        for (int w = 0; w < words; ++w) {
            text += QString::fromUtf8(kScriptWords[scripts[random() % scripts.size()]]);
            text += QLatin1Char(' ');
        }
        if (unfound && made == 0)
            text += QString::fromUcs4(U"\U0007E70E", 1) + QLatin1Char(' ');
        auto run = std::make_shared<FormattedTextRun>(text);
        run->TextFont = QString::fromUtf8(kStyleFamilies[random() % std::size(kStyleFamilies)]);
        run->TextSize = kStyleSizes[random() % std::size(kStyleSizes)];
        const uint32_t emphasis = random() % 3;
        run->Bold = emphasis == 1;
        run->Italic = emphasis == 2;
        styled->StyleRuns().append(run);
        made += text.toUtf8().size();
    }
    return styled;
}

// A quiz of multiple-choice questions whose styled question texts (about 1 KB each) and choices
// (shown in controls) each mix Latin with three of the other scripts above, a different three
// from one question to the next; every fifth question holds a character no installed font has.
std::shared_ptr<Quiz> mixedScriptQuiz(int questions, qsizetype& styledBytes)
{
    std::mt19937 random(20261217);
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QString::fromUtf8("Mixed scripts \u0e44\u0e17\u0e22 \u65e5\u672c");
    quiz->author = QStringLiteral("Benchmark");
    quiz->hideDesktop = false;
    styledBytes = 0;
    for (int i = 0; i < questions; ++i) {
        std::vector<size_t> scripts = { 0, 1 };
        for (int k = 0; k < 3; ++k)
            scripts.push_back(2 + random() % (std::size(kScriptWords) - 2));
        auto question = quiz->AddQuestion();
        question->questionType = questionRecord::kMultipleChoice;
        question->StyledQuestion = mixedText(random, 1000, scripts, i % 5 == 0);
        question->question = question->StyledQuestion->Text();
        styledBytes += question->question.toUtf8().size();
        for (int c = 1; c <= 4; ++c) {
            QString choice;
            for (int w = 0; w < 3; ++w)
                choice
                    += QString::fromUtf8(kScriptWords[scripts[random() % scripts.size()]]) + QLatin1Char(' ');
            if (i % 5 == 0 && c == 4)
                choice += QString::fromUcs4(U"\U0007E70E", 1);
            question->SetChoice(c, choice);
        }
        question->SetStyledChoice(2, mixedText(random, 60, scripts, false));
    }
    quiz->AddStudent();
    return quiz;
}

// The mixed page, opened once in a fresh test window: the first opening of such a page in the
// run is what the student meets (Qt's font caches are cold), so each run of the program opens it
// once; run the program several times for the spread.
void BM_OpenMixedScriptQuiz(benchmark::State& state)
{
    qsizetype styledBytes = 0;
    const std::shared_ptr<Quiz> quiz = mixedScriptQuiz(int(state.range(0)), styledBytes);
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
    state.counters["styled_text_kb"] = double(styledBytes) / 1024;
    state.counters["font_families"] = double(QFontDatabase::families().size());
}
BENCHMARK(BM_OpenMixedScriptQuiz)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
