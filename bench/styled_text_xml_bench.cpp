// The two readers of styled text's XML form on the text a quiz download carries for every
// question: the canonical reader must leave the full reader far behind on it.
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextXmlReader.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

const QString kStyled = QStringLiteral(
    "<?xml version=\"1.0\"?><StyledQuestion><SectionText Font=\"Times\" Size=\"13\" Color=\"000000\" "
    "Bold=\"true\" "
    "Italic=\"false\" Underline=\"false\" Superscript=\"false\" Subscript=\"false\"><![CDATA[Question number "
    "]]></SectionText><SectionText Font=\"Times\" Size=\"13\" Color=\"CC0000\" Bold=\"false\" "
    "Italic=\"false\" "
    "Underline=\"false\" Superscript=\"false\" Subscript=\"false\"><![CDATA[in colour, with a "
    "line\r\nbreak]]>"
    "</SectionText></StyledQuestion>\n");

void BM_ReadFull(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StyledTextXmlReader::Read(kStyled).size());
    state.SetBytesProcessed(state.iterations() * kStyled.size() * 2);
}

void BM_ReadCanonical(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StyledTextXmlReader::ReadCanonical(kStyled)->size());
    state.SetBytesProcessed(state.iterations() * kStyled.size() * 2);
}

// What a decoder calls: the canonical reader first, the full one only where it declines.
void BM_LoadFromXML(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FormattedText(kStyled, FormattedText::kXML).StyleRuns().size());
    state.SetBytesProcessed(state.iterations() * kStyled.size() * 2);
}

} // namespace

BENCHMARK(BM_ReadFull);
BENCHMARK(BM_ReadCanonical);
BENCHMARK(BM_LoadFromXML);
