// The HTML parser on documents of 1 MB and 10 MB: the time per byte must stay the same as the
// document grows (Google Benchmark fits the complexity across the sizes). Two shapes: styled text
// as its HTML form carries it (elements, attributes, references, line breaks, a comment), and
// elements nested as deep as the size allows.
#include "rtfhtml/DOMTag.h"
#include "rtfhtml/HTMLParser.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

const QString kStyledPiece
    = QStringLiteral("<p><font face=\"Times\" size=\"3\" color=\"#CC0000\"><b>Question</b> number &amp; "
                     "<i>more</i>, with a line<BR>\r\nbreak and &lt;markup&gt; &#8364; &#128512;</font>"
                     "<span style='font-size: 14pt; text-decoration: underline'>in colour</span>"
                     "<!-- a note --><img src=picture.jpg alt=\"\"></p>\r\n");
const QString kNestedOpen = QStringLiteral("<div class=x>");
const QString kNestedClose = QStringLiteral("</div>");

QString StyledDocument(qsizetype characters)
{
    QString html;
    html.reserve(characters + kStyledPiece.size());
    while (html.size() < characters)
        html += kStyledPiece;
    return html;
}

QString NestedDocument(qsizetype characters)
{
    const qsizetype levels = characters / (kNestedOpen.size() + kNestedClose.size());
    QString html;
    html.reserve(characters + 1);
    for (qsizetype i = 0; i < levels; ++i)
        html += kNestedOpen;
    html += u'x';
    for (qsizetype i = 0; i < levels; ++i)
        html += kNestedClose;
    return html;
}

void RunParse(benchmark::State& state, const QString& html)
{
    // A tree's memory would otherwise go back to the system after every parse, and every run of
    // the larger sizes would pay for first touching each page again (very costly on virtual
    // machines) while the smaller ones reuse theirs. Kept for reuse, every size measures the parse.
    static const bool memoryKept = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)memoryKept;
    // One parse first, untimed, for the process to grow to hold the tree.
    HTMLParser().Parse(html);

    for (auto _ : state) {
        auto parser = std::make_unique<HTMLParser>();
        std::shared_ptr<DOMTag> root = parser->Parse(html);
        benchmark::DoNotOptimize(root->items.size());
        // Freeing the tree is not part of the parse.
        state.PauseTiming();
        root.reset();
        parser.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * html.size());
    state.SetComplexityN(html.size());
}

void BM_ParseStyledHTML(benchmark::State& state)
{
    RunParse(state, StyledDocument(state.range(0)));
}

void BM_ParseNestedHTML(benchmark::State& state)
{
    RunParse(state, NestedDocument(state.range(0)));
}

} // namespace

BENCHMARK(BM_ParseStyledHTML)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ParseNestedHTML)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
