// Arbitrary bytes as the HTML form of styled text, as a database row may hold it, read once as
// UTF-8 and once as UTF-16 (which reaches the unpaired surrogates UTF-8 cannot carry). Reading
// must give a styled text for every input, every run with a text; writing that styled text back
// must give HTML without line ends, whose runs read back are the first runs up to the form's
// losses (StyledTextHTMLLosses.h, the README's list).
//
// That second reading is predicted from the first, so a reader that loses something on both
// passes alike gets through it. The same bytes therefore also make a model, runs with every
// attribute (StyledTextModelChecks.h), written in the HTML form and read back: the runs must be
// those the form's losses leave of the model itself.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "StyledTextHTMLLosses.h"
#include "StyledTextModelChecks.h"
#include "rtfhtml/FormattedTextForms.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void printRun(const char* label, qsizetype index, const FormattedTextRun& run)
{
    std::fprintf(stderr, "%s %lld: \"%s\" font \"%s\" size %d colour %s%s%s%s%s%s%s\n", label,
        static_cast<long long>(index), qPrintable(run.Text.toHtmlEscaped()), qPrintable(run.TextFont),
        run.TextSize, qPrintable(run.TextColor.name()), run.Bold ? " bold" : "", run.Italic ? " italic" : "",
        run.Underline ? " underline" : "", run.Superscript ? " superscript" : "",
        run.Subscript ? " subscript" : "", run.StrikeThrough ? " strike" : "");
}

void readAndWriteBack(const QString& html)
{
    const FormattedText text = FormattedTextForms::Read(html, FormattedText::kHTML);
    for (const auto& run : text.StyleRuns())
        check(run != nullptr && !run->Text.isEmpty());
    const QString written = FormattedTextForms::ToHTML(text);
    check(!written.contains(u'\r') && !written.contains(u'\n'));
    const FormattedText again = FormattedTextForms::Read(written, FormattedText::kHTML);
    for (const auto& run : again.StyleRuns())
        check(run != nullptr && !run->Text.isEmpty());
    const StyledTextHTMLLosses::Prediction predicted = StyledTextHTMLLosses::AfterTheTrip(text);
    InvariantCount::Reached();
    if (!StyledTextHTMLLosses::CameBackAsPredicted(predicted, again)) {
        std::fprintf(stderr, "written: %s\n", qPrintable(written));
        for (qsizetype i = 0; i < predicted.runs.size(); ++i)
            printRun("predicted", i, predicted.runs.at(i));
        if (predicted.cut)
            std::fprintf(stderr, "(and anything after a not-equal sign)\n");
        for (qsizetype i = 0; i < again.StyleRuns().size(); ++i)
            printRun("read back", i, *again.StyleRuns().at(i));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const char* bytes = reinterpret_cast<const char*>(data);
    readAndWriteBack(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readAndWriteBack(wide);
    const StyledTextModelChecks::Outcome model
        = StyledTextModelChecks::OnBytes(StyledTextModelChecks::Html, data, size);
    if (!model.fault.isEmpty()) {
        std::fprintf(stderr, "styled text HTML model: %s\n", qPrintable(model.fault));
        std::abort();
    }
    return 0;
}
