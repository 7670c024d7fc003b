// The RTF reader on documents of 1 MB: one shaped like a word processor's (font and colour
// tables, a style sheet, formatting groups, escaped bytes and Unicode words with fallbacks), one
// of plain paragraphs, one of Cyrillic written as Unicode words alone, one of Chinese written as
// double-byte escapes, and braces nested to the end, where the nesting limit keeps the cost of
// the group rescans bounded.
#include "RunBenchmarks.h"
#include "rtfhtml/FormattedTextForms.h"
#include "styledtext/FormattedText.h"

#include <QGuiApplication>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kDocumentSize = 1024 * 1024;

QString rtfHeader()
{
    return QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
        "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 DejaVu Sans;}"
        "{\\f2\\fmodern\\fcharset0 DejaVu Sans Mono;}{\\f3\\fnil\\fcharset204 Arial Cyr{\\*\\falt Arial};}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green112\\blue192;}\n"
        "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\f1\\fs32\\b Heading;}}\n"
        "{\\info{\\title Benchmark}{\\author Pellidor}}{\\*\\generator bench;}\n");
}

QString wordProcessorDocument()
{
    const QString paragraph = QStringLiteral(
        "\\pard\\plain\\s0\\ql\\f0\\fs24 {\\loch Plain text of a question, }{\\loch\\b bold}{\\loch , }"
        "{\\loch\\i italic}{\\loch  and }{\\loch\\ul\\cf2 red underlined}{\\loch  words; }"
        "{\\loch\\f2\\cf3 monospace}{\\loch  with escapes: d\\'e9j\\'e0 vu, gar\\'e7on, }"
        "{\\loch\\f3 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}{\\loch , Unicode: \\u1057\\'3f\\u1098\\'3f\\u1077\\'3f"
        "\\u1096\\'3f\\u1100\\'3f \\u8212\\'97 \\u8220\\'93quoted\\u8221\\'94}{\\loch  H}{\\loch\\sub 2}"
        "{\\loch O and x}{\\loch\\super 2}{\\loch .}\n\\par ");
    QString document = rtfHeader();
    while (document.size() < kDocumentSize)
        document += paragraph;
    return document + u'}';
}

QString plainDocument()
{
    const QString paragraph = QStringLiteral(
        "The quick brown fox jumps over the lazy dog while the student answers the next question "
        "of the quiz.\\par\n");
    QString document = rtfHeader();
    while (document.size() < kDocumentSize)
        document += paragraph;
    return document + u'}';
}

QString unicodeWordsDocument()
{
    const QString words = QStringLiteral(
        "\\u1057?\\u1098?\\u1077?\\u1096?\\u1100? \\u1078?\\u1077? \\u1077?\\u1097?\\u1105? "
        "\\u1101?\\u1090?\\u1080?\\u1093? \\u1084?\\u1103?\\u1075?\\u1082?\\u1080?\\u1093?.\\par\n");
    QString document = rtfHeader();
    while (document.size() < kDocumentSize)
        document += words;
    return document + u'}';
}

QString doubleByteDocument()
{
    // "你好，世界。" in GB 2312, each byte an escape, in a font with the GB 2312 character set.
    const QString words
        = QStringLiteral("\\'c4\\'e3\\'ba\\'c3\\'a3\\'ac\\'ca\\'c0\\'bd\\'e7\\'a1\\'a3\\par\n");
    QString document = rtfHeader() + QStringLiteral("{\\fonttbl{\\f9\\fnil\\fcharset134 SimSun;}}\\f9 ");
    while (document.size() < kDocumentSize)
        document += words;
    return document + u'}';
}

QString deeplyNestedDocument()
{
    return QString(kDocumentSize / 2, u'{') + QStringLiteral("\\b x") + QString(kDocumentSize / 2, u'}');
}

void readRtfDocument(benchmark::State& state, const QString& document)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FormattedTextForms::Read(document, FormattedText::kRTF).StyleRuns().size());
    state.SetBytesProcessed(state.iterations() * document.size());
    state.counters["runs"]
        = static_cast<double>(FormattedTextForms::Read(document, FormattedText::kRTF).StyleRuns().size());
}

void BM_ReadRtf_WordProcessorDocument(benchmark::State& state)
{
    readRtfDocument(state, wordProcessorDocument());
}

void BM_ReadRtf_PlainParagraphs(benchmark::State& state)
{
    readRtfDocument(state, plainDocument());
}

void BM_ReadRtf_UnicodeWords(benchmark::State& state)
{
    readRtfDocument(state, unicodeWordsDocument());
}

void BM_ReadRtf_DoubleByteEscapes(benchmark::State& state)
{
    readRtfDocument(state, doubleByteDocument());
}

void BM_ReadRtf_DeeplyNested(benchmark::State& state)
{
    readRtfDocument(state, deeplyNestedDocument());
}

} // namespace

BENCHMARK(BM_ReadRtf_WordProcessorDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf_PlainParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf_UnicodeWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf_DoubleByteEscapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf_DeeplyNested)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Fonts named by the documents are looked up in the application's font system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
