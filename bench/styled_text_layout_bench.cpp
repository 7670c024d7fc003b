// Line layout of long styled texts. The cost of a layout should grow with the length of the text,
// not with the square of its line length: the reported complexity should be O(N). And a text of
// many styles, each new to the fonts, holding characters Qt's font merging finds no font for,
// should cost each style a font or two, not a search of every installed font.
#include "RunBenchmarks.h"
#include "fonts/TextFonts.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"

#include <QGuiApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A question panel's text width.
constexpr int32_t kPanelWidth = 480;

const QStringList kWords = {
    QStringLiteral("the"),
    QStringLiteral("student"),
    QStringLiteral("answers"),
    QStringLiteral("a"),
    QStringLiteral("question"),
    QStringLiteral("about"),
    QStringLiteral("water"),
    QStringLiteral("and"),
    QStringLiteral("its"),
    QStringLiteral("molecules"),
    QStringLiteral("in"),
    QStringLiteral("photosynthesis"),
};

// wordCount words; a line end after every wordsPerParagraph words (none when 0).
FormattedText longText(int64_t wordCount, int64_t wordsPerParagraph)
{
    QString text;
    for (int64_t i = 0; i < wordCount; ++i) {
        if (i > 0)
            text
                += wordsPerParagraph > 0 && i % wordsPerParagraph == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        text += kWords.at(static_cast<int>(i % kWords.size()));
    }
    FormattedText formatted(text, FormattedText::kPlainText);
    formatted.StyleRuns().first()->TextFont = QStringLiteral("DejaVu Sans");
    return formatted;
}

void layOut(benchmark::State& state, int64_t wordsPerParagraph)
{
    const FormattedText text = longText(state.range(0), wordsPerParagraph);
    StyledTextDrawing::FormattedTextHeight(text, kPanelWidth); // fonts loaded before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(StyledTextDrawing::FormattedTextHeight(text, kPanelWidth));
    state.SetComplexityN(state.range(0));
    state.counters["words/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// One run without line ends: every line is cut from the front of one long first line.
void BM_LayoutOneParagraph(benchmark::State& state)
{
    layOut(state, 0);
}
BENCHMARK(BM_LayoutOneParagraph)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

// Paragraphs of 60 words.
void BM_LayoutParagraphs(benchmark::State& state)
{
    layOut(state, 60);
}
BENCHMARK(BM_LayoutParagraphs)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

// One word without blanks: every line is split between characters.
void BM_LayoutOneLongWord(benchmark::State& state)
{
    FormattedText text(QString(state.range(0), QLatin1Char('m')), FormattedText::kPlainText);
    text.StyleRuns().first()->TextFont = QStringLiteral("DejaVu Sans");
    for (auto _ : state)
        benchmark::DoNotOptimize(StyledTextDrawing::FormattedTextHeight(text, kPanelWidth));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutOneLongWord)->RangeMultiplier(2)->Range(12500, 100000)->Complexity();

// A word of Thaana (which Qt takes no font of Debian's for), a character no font has, a word of
// Devanagari (found in a fallback font) and Latin words: the worst a styled text asks of the
// measurer, each style a font Qt has not loaded yet.
const QString kWorstWords
    = QString::fromUtf8("Water \xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8 \xf1\xbe\x9c\x8e "
                        "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80 molecules ");

FormattedText manyStyles(int64_t styles, int64_t textNumber)
{
    FormattedText text;
    for (int64_t i = 0; i < styles; ++i) {
        auto run = std::make_shared<FormattedTextRun>(kWorstWords);
        // A family no machine has: Qt loads its stand-in anew for every name.
        run->TextFont = QStringLiteral("Absent %1-%2").arg(textNumber).arg(i);
        run->TextSize = static_cast<int32_t>(10 + i % 20);
        run->Bold = i % 2 == 1;
        text.StyleRuns().append(run);
    }
    return text;
}

// A text of N styles, every style new to the fonts, laid out by a fresh measurer.
void BM_LayoutStylesOfUnfoundText(benchmark::State& state)
{
    {
        // What Qt finds no font for, learned before timing.
        FontTextMeasurer measurer;
        StyledTextDrawing::FormattedTextHeight(manyStyles(1, -1), kPanelWidth, measurer);
    }
    int64_t textNumber = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const FormattedText text = manyStyles(state.range(0), textNumber++);
        FontTextMeasurer measurer;
        state.ResumeTiming();
        benchmark::DoNotOptimize(StyledTextDrawing::FormattedTextHeight(text, kPanelWidth, measurer));
    }
    state.counters["s_per_style"] = benchmark::Counter(static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutStylesOfUnfoundText)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Measuring text needs the application's font system, on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    return RunBenchmarks(argc, argv);
}
