// Grading a class: every student's score, counts and summaries over a quiz with typed answers
// in every matching mode, and the acceptance of one long typed answer under a small limit.
#include "RealisticQuiz.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Accepted answers of realistic quizzes: varied words, never the same few again.
const QStringList& AcceptedAnswers()
{
    static const QStringList phrases = RealisticQuiz::AnswerPhrases(600, 11);
    return phrases;
}

// A quiz of `questions` questions that cycles through every type, fill-in questions in all
// three matching modes, with `students` students who answer each question in some way.
std::unique_ptr<Quiz> makeClass(int students, int questions)
{
    auto quiz = std::make_unique<Quiz>();
    quiz->doDeductWrong = true;
    for (int n = 1; n <= questions; ++n) {
        auto q = quiz->AddQuestion();
        switch (n % 10) {
        case 0:
        case 1:
        case 2: // fill in: exact, edit distance 2, sound-alike
            q->questionType = questionRecord::kFillInTheBlank;
            q->TAAnswerType = n % 10 == 0 ? 0 : n % 10 == 1 ? 2 : 101;
            q->TACorrectAnswer = AcceptedAnswers().at((3 * n) % AcceptedAnswers().size());
            q->moreCorrectAnswers = { AcceptedAnswers().at((3 * n + 1) % AcceptedAnswers().size()),
                AcceptedAnswers().at((3 * n + 2) % AcceptedAnswers().size()) };
            break;
        case 3:
            q->questionType = questionRecord::kMultipleChoice;
            q->SetChoice(1, QStringLiteral("a"));
            q->SetChoice(2, QStringLiteral("b"));
            q->MCCorrectAnswer = 2;
            break;
        case 4:
            q->questionType = questionRecord::kTrueFalse;
            q->isTrue = 1;
            break;
        case 5:
            q->questionType = questionRecord::kMatching;
            q->matches
                = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
            q->matches2 = q->matches;
            break;
        case 6:
            q->questionType = questionRecord::kMultipleSelect;
            q->MSCorrectAnswers = { 1, 3 };
            break;
        case 7:
            q->questionType = questionRecord::kNumeric;
            q->NumericCorrectAnswer = 10;
            q->NumericFullAllow = 5;
            q->NumericFullAllowIsPercent = true;
            q->NumericPartialDoAllow = true;
            q->NumericPartialAllow = 1;
            q->NumericPartialAwardAmt = 50;
            break;
        case 8:
            q->questionType = questionRecord::kEssay;
            q->pointValue = 5;
            break;
        default:
            q->questionType = questionRecord::kSurvey;
            q->SurveyChoices = { QStringLiteral("yes"), QStringLiteral("no") };
            break;
        }
    }
    for (int i = 0; i < students; ++i) {
        auto s = quiz->AddStudent();
        for (int n = 1; n <= questions; ++n) {
            const int variant = (i + n) % 6;
            switch (quiz->Question(n)->Type()) {
            case questionRecord::kFillInTheBlank:
                // Right, misspelt, sounding alike or wrong, as students type.
                s->SetTAAnswerGiven(n,
                    RealisticQuiz::TypedAnswer(
                        quiz->Question(n)->TACorrectAnswer, uint32_t(i) * 7919u + uint32_t(n)));
                break;
            case questionRecord::kMultipleChoice:
                s->SetMCAnswerGiven(n, variant % 3);
                break;
            case questionRecord::kTrueFalse:
                s->SetTrueFalseAnswer(n, variant % 3);
                break;
            case questionRecord::kMatching:
                for (int left = 0; left < 4; ++left)
                    s->SetMTAnswerGiven(n, left, (left + variant) % 5 - 1);
                break;
            case questionRecord::kMultipleSelect: {
                auto chosen = std::make_shared<integerArray>();
                chosen->integers = { 1, variant % 4 + 1 };
                s->SetMSAnswerGiven(n, chosen);
                break;
            }
            case questionRecord::kNumeric:
                s->SetNumericAnswerGiven(n, QString::number(9 + variant * 0.3));
                break;
            case questionRecord::kEssay:
                s->SetTGAnswerGiven(n, QStringLiteral("An essay."));
                if (variant % 2)
                    s->SetTGPoints(n, variant);
                break;
            case questionRecord::kSurvey:
                s->SetSVAnswerGiven(n, variant % 2);
                break;
            }
        }
    }
    return quiz;
}

void BM_GradeClass(benchmark::State& state)
{
    const int students = static_cast<int>(state.range(0));
    const int questions = static_cast<int>(state.range(1));
    const std::unique_ptr<Quiz> quiz = makeClass(students, questions);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        double total = 0;
        int counts = 0;
        for (int i = 1; i <= students; ++i) {
            const auto s = quiz->Student(i);
            total += s->Percentage();
            counts += s->QuestionsCorrect() + s->NumUnanswered();
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(counts);
    }
    state.SetComplexityN(static_cast<int64_t>(students) * questions);
    // The goal's figure: the cost of grading one answer of one student.
    const double elapsed
        = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double perAnswer
        = elapsed / static_cast<double>(state.iterations()) / (static_cast<double>(students) * questions);
    state.counters["ns_per_answer"] = perAnswer;
    // The goal is this figure at most half of what it was before grading was made faster (commit
    // 8ed32f3). That build's figure depends on the machine and its load, so it is measured in the
    // same sitting: build grading_bench (Release) in a worktree of that commit, run the two
    // binaries alternately several times with --benchmark_filter='BM_GradeClass/1000/200$', and
    // give the old binary's ns_per_answer here in PELLIDOR_GRADING_BEFORE_NS to have the ratio
    // printed as vs_before (the goal: 0.5 or less).
    if (const QByteArray before = qgetenv("PELLIDOR_GRADING_BEFORE_NS"); !before.isEmpty()) {
        bool ok = false;
        const double beforePerAnswer = before.toDouble(&ok);
        if (ok && beforePerAnswer > 0)
            state.counters["vs_before"] = perAnswer / beforePerAnswer;
    }
}
BENCHMARK(BM_GradeClass)
    ->Args({ 100, 200 })
    ->Args({ 250, 200 })
    ->Args({ 500, 200 })
    ->Args({ 1000, 200 })
    ->Args({ 1000, 50 })
    ->Args({ 1000, 100 })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Grades the whole class again and again for at least a fifth of a second; the cost of one
// answer.
double NsPerAnswer(const Quiz& quiz, int students, int questions)
{
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    double elapsed = 0;
    do {
        double total = 0;
        int counts = 0;
        for (int i = 1; i <= students; ++i) {
            const auto s = quiz.Student(i);
            total += s->Percentage();
            counts += s->QuestionsCorrect() + s->NumUnanswered();
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(counts);
        ++rounds;
        elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 2e8);
    return elapsed / rounds / (static_cast<double>(students) * questions);
}

// The cost per answer at the two ends of a range of class or quiz sizes, measured one after the
// other in the same run. Goal: flat (large_per_small near 1).
void GradingFlat(benchmark::State& state, std::pair<int, int> small, std::pair<int, int> large)
{
    const std::unique_ptr<Quiz> smallClass = makeClass(small.first, small.second);
    const std::unique_ptr<Quiz> largeClass = makeClass(large.first, large.second);
    double smallNs = 0;
    double largeNs = 0;
    for (auto _ : state) {
        smallNs = NsPerAnswer(*smallClass, small.first, small.second);
        largeNs = NsPerAnswer(*largeClass, large.first, large.second);
    }
    state.counters["small_ns_per_answer"] = smallNs;
    state.counters["large_ns_per_answer"] = largeNs;
    state.counters["large_per_small"] = largeNs / smallNs;
}

// 100 students against 10,000, on 200 questions.
void BM_GradingFlatOverStudents(benchmark::State& state)
{
    GradingFlat(state, { 100, 200 }, { 10000, 200 });
}
BENCHMARK(BM_GradingFlatOverStudents)->Iterations(1)->Unit(benchmark::kMillisecond);

// 20 questions against 2,000, for 1,000 students.
void BM_GradingFlatOverQuestions(benchmark::State& state)
{
    GradingFlat(state, { 1000, 20 }, { 1000, 2000 });
}
BENCHMARK(BM_GradingFlatOverQuestions)->Iterations(1)->Unit(benchmark::kMillisecond);

// One long typed answer two edits away from its accepted answer, judged with the limit 3.
void BM_LongTypedAnswer(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    QString accepted;
    for (int i = 0; i < length; ++i)
        accepted += QChar(u'a' + (i * 7) % 26);
    QString typed = accepted;
    typed[length / 3] = QLatin1Char('#');
    typed.remove(2 * length / 3, 1);

    Quiz quiz;
    auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kFillInTheBlank;
    q->TAAnswerType = 3;
    q->TACorrectAnswer = accepted;
    for (auto _ : state)
        benchmark::DoNotOptimize(q->TAAnswerIsCorrect(typed));
    state.SetComplexityN(length);
}
BENCHMARK(BM_LongTypedAnswer)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

} // namespace
