// Building the test page: question panels of every type made, initialised and laid out
// offscreen, as the test window's loader builds them: each panel in its steps, with the event loop
// running at every turn and after every panel (without it, the events that every new widget posts
// pile up and each later widget costs more). The project's own anchor for page building: the
// counter "panels/s" is what to compare between changes.
#include "RealisticQuiz.h"
#include "WidgetBenchmarks.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/BoxedArrays.h"
#include "streams/GZip.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/General.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPanelsPerPage = 500;

// A quiz whose questions cycle through the types with the content a real quiz has: four
// choices (one styled), four matching pairs, three survey entries, stored answers for half.
struct SamplePage
{
    std::shared_ptr<Quiz> quiz = std::make_shared<Quiz>();
    std::shared_ptr<studentRecord> student = quiz->AddStudent();

    SamplePage()
    {
        quiz->MCRandom = true;
        for (int i = 0; i < kPanelsPerPage; ++i) {
            auto question = quiz->AddQuestion();
            question->questionType = questionRecord::kFirstType + i % questionRecord::kTypeCount;
            question->question = QStringLiteral("Question %1: which of these is right?").arg(i + 1);
            for (int c = 1; c <= 4; ++c)
                question->SetChoice(
                    c, QStringLiteral("Choice %1 of question %2, a line of ordinary length").arg(c).arg(i));
            auto styled = std::make_shared<FormattedText>(
                QStringLiteral("A styled choice"), FormattedText::kPlainText);
            styled->StyleRuns().first()->Bold = true;
            question->SetStyledChoice(2, styled);
            question->matches = QStringList { QStringLiteral("France"), QStringLiteral("Italy"),
                QStringLiteral("Spain"), QStringLiteral("Portugal") };
            question->matches2 = QStringList { QStringLiteral("Paris"), QStringLiteral("Rome"),
                QStringLiteral("Madrid"), QStringLiteral("Lisbon") };
            question->SurveyChoices = QStringList { QStringLiteral("Agree"), QStringLiteral("Not sure"),
                QStringLiteral("Disagree") };
            if (i % 2 == 0) {
                student->SetMCAnswerGiven(question->index, 2);
                student->SetTAAnswerGiven(question->index, QStringLiteral("answer"));
                student->SetMTAnswerGiven(question->index, 0, 1);
                student->SetTrueFalseAnswer(question->index, 1);
            }
        }
    }
};

void BM_BuildTestPage(benchmark::State& state)
{
    SamplePage sample;
    for (auto _ : state) {
        QWidget page;
        page.resize(680, 400);
        int top = 0;
        for (int i = 1; i <= kPanelsPerPage; ++i) {
            auto* panel = new QuestionContainer(&page);
            panel->move(20, top);
            panel->SetWidth(640);
            CooperativeSteps steps = panel->InitializeSteps(i, sample.quiz->Question(i), sample.student);
            while (steps.Step())
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            top += panel->height();
        }
        benchmark::DoNotOptimize(top);
    }
    state.counters["panels/s"] = benchmark::Counter(
        static_cast<double>(kPanelsPerPage), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildTestPage)->Unit(benchmark::kMillisecond);

// Question panels whose texts hold characters Qt finds no font for (Thaana, which Debian's Noto
// fonts do not name for shaping; an unassigned character) beside a script the fonts have
// (Devanagari), each panel in a font new to Qt, as a desktop's larger interface font or another
// family makes them: a multiple-choice question with such choices, a matching question with such
// rows and a fill-in answer brought back with such text. Each panel's controls should cost their
// fonts a load or two, not a search of every installed font: "s_per_panel".
void BM_BuildPanelsOfUnfoundText(benchmark::State& state)
{
    const QString thaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
    const char32_t unassignedCharacter = 0x7E70E;
    const QString unassigned = QString::fromUcs4(&unassignedCharacter, 1);
    const QString devanagari
        = QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80");
    auto quiz = std::make_shared<Quiz>();
    auto student = quiz->AddStudent();
    auto choice = quiz->AddQuestion();
    choice->questionType = questionRecord::kMultipleChoice;
    choice->question = QStringLiteral("Which word is Dhivehi?");
    choice->SetChoice(1, QStringLiteral("Dhivehi ") + thaana);
    choice->SetChoice(2, QStringLiteral("Hindi ") + devanagari);
    choice->SetChoice(3, QStringLiteral("Sign ") + unassigned);
    choice->SetChoice(4, QStringLiteral("None of them"));
    auto matching = quiz->AddQuestion();
    matching->questionType = questionRecord::kMatching;
    matching->question = QStringLiteral("Match each word with its script.");
    matching->matches = QStringList { thaana, devanagari, QStringLiteral("Latin") };
    matching->matches2 = QStringList { QStringLiteral("Thaana ") + unassigned, QStringLiteral("Devanagari"),
        QStringLiteral("Latin") };
    auto blank = quiz->AddQuestion();
    blank->questionType = questionRecord::kFillInTheBlank;
    blank->question = QStringLiteral("Write the word.");
    student->SetTAAnswerGiven(blank->index, thaana + QStringLiteral(" ") + devanagari);

    const int64_t panels = state.range(0);
    int64_t fonts = 0;
    for (auto _ : state) {
        QWidget page;
        page.resize(680, 400);
        int top = 0;
        for (int64_t i = 0; i < panels; ++i) {
            auto* panel = new QuestionContainer(&page);
            QFont font(QStringLiteral("Absent Benchmark Family %1").arg(++fonts));
            font.setPixelSize(13 + static_cast<int>(i % 4));
            panel->setFont(font);
            panel->move(20, top);
            panel->SetWidth(640);
            const int32_t number = static_cast<int32_t>(i % quiz->QuestionCount()) + 1;
            CooperativeSteps steps = panel->InitializeSteps(number, quiz->Question(number), student);
            while (steps.Step())
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            top += panel->height();
        }
        page.grab();
        benchmark::DoNotOptimize(top);
    }
    state.counters["s_per_panel"] = benchmark::Counter(static_cast<double>(panels),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildPanelsOfUnfoundText)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

// A realistic quiz of state.range(0) questions without pictures, as a download gives it (styled
// texts packed until read), its choices shuffled; null, the benchmark skipped, if it is refused.
std::shared_ptr<Quiz> DownloadedRealisticQuiz(benchmark::State& state)
{
    RealisticQuiz::Shape shape;
    shape.questions = static_cast<int32_t>(state.range(0));
    shape.pictures = 0;
    const QByteArray plain = RealisticQuiz::Records(*RealisticQuiz::Make(shape));
    const QByteArray compressed = GZip::Compress(plain, 1);
    QuizBlockDecoder decoder(compressed.size(), plain.size(), true);
    decoder.Complete(compressed);
    if (!decoder.Decode(nullptr)) {
        state.SkipWithError("the realistic quiz was refused");
        return nullptr;
    }
    std::shared_ptr<Quiz> quiz = decoder.TheQuiz();
    quiz->MCRandom = true;
    return quiz;
}

// Places every question of the quiz by one panel's heights (height: MeasuredHeight or
// EstimatedHeight), once an iteration, a panel of the page standing for them all: "questions/s".
void PlaceEveryQuestion(benchmark::State& state, const Quiz& quiz, QWidget& page,
    int32_t (QuestionContainer::*height)(const questionRecord&, QList<int32_t>&, QList<int32_t>&))
{
    for (auto _ : state) {
        QuestionContainer placing(&page);
        placing.SetWidth(640);
        int64_t bottom = 0;
        for (int32_t n = 1; n <= quiz.QuestionCount(); ++n) {
            QList<int32_t> choices;
            QList<int32_t> matches;
            bottom += (placing.*height)(*quiz.Questions.at(n), choices, matches);
        }
        benchmark::DoNotOptimize(bottom);
    }
    state.counters["questions/s"] = benchmark::Counter(
        static_cast<double>(quiz.QuestionCount()), benchmark::Counter::kIsIterationInvariantRate);
}

// Placing the page without its panels: every question of a realistic quiz, as a download gives it
// (styled texts packed until read), measured by one panel standing for them all, as the test
// window's loader places the questions below its first screen. "questions/s" at 20,000 questions
// tells how far placing is from its goal (20,000 within 2 s, 80,000 within 8 s of the first screen).
void BM_MeasureRealisticQuestions(benchmark::State& state)
{
    const std::shared_ptr<Quiz> quiz = DownloadedRealisticQuiz(state);
    if (!quiz)
        return;
    QWidget page;
    page.resize(680, 400);
    PlaceEveryQuestion(state, *quiz, page, &QuestionContainer::MeasuredHeight);
}
BENCHMARK(BM_MeasureRealisticQuestions)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same quiz placed by estimates (QuestionContainer::EstimatedHeight), as the test window places
// a long page at once before it measures each question exactly: "questions/s", and how close the
// estimates come to the measures (each question measured after its estimate, with the orders the
// estimate drew): the share of questions estimated exactly and within 10 pixels, the mean and the
// largest difference in pixels, and the whole page's difference in per cent.
void BM_EstimateRealisticQuestions(benchmark::State& state)
{
    const std::shared_ptr<Quiz> quiz = DownloadedRealisticQuiz(state);
    if (!quiz)
        return;
    QWidget page;
    page.resize(680, 400);
    PlaceEveryQuestion(state, *quiz, page, &QuestionContainer::EstimatedHeight);

    QuestionContainer estimating(&page);
    estimating.SetWidth(640);
    QuestionContainer measuring(&page);
    measuring.SetWidth(640);
    int64_t estimatedPage = 0;
    int64_t measuredPage = 0;
    int64_t differences = 0;
    int32_t largest = 0;
    int32_t exact = 0;
    int32_t within10 = 0;
    int32_t count = 0;
    for (int32_t n = 1; n <= quiz->QuestionCount(); ++n) {
        QList<int32_t> choices;
        QList<int32_t> matches;
        const int32_t estimated = estimating.EstimatedHeight(*quiz->Questions.at(n), choices, matches);
        const int32_t measured = measuring.MeasuredHeight(*quiz->Questions.at(n), choices, matches);
        if (measured < 0)
            continue;
        ++count;
        estimatedPage += estimated;
        measuredPage += measured;
        const int32_t difference = std::abs(estimated - measured);
        differences += difference;
        largest = std::max(largest, difference);
        exact += difference == 0 ? 1 : 0;
        within10 += difference <= 10 ? 1 : 0;
    }
    state.counters["exact_share"] = static_cast<double>(exact) / std::max(1, count);
    state.counters["within_10px_share"] = static_cast<double>(within10) / std::max(1, count);
    state.counters["mean_difference_px"] = static_cast<double>(differences) / std::max(1, count);
    state.counters["largest_difference_px"] = largest;
    state.counters["page_difference_percent"] = 100.0 * static_cast<double>(estimatedPage - measuredPage)
        / static_cast<double>(std::max<int64_t>(1, measuredPage));
}
BENCHMARK(BM_EstimateRealisticQuestions)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
