// Arbitrary bytes as the HTML form of styled text, as a database row may hold it, read once as
// UTF-8 and once as UTF-16 (which reaches the unpaired surrogates UTF-8 cannot carry). Reading
// must give a styled text for every input, every run with a text, and writing that styled text
// back must give HTML without line ends that reads again.
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readAndWriteBack(const QString& html)
{
    const FormattedText text(html, FormattedText::kHTML);
    for (const auto& run : text.StyleRuns())
        check(run != nullptr && !run->Text.isEmpty());
    const QString written = text.ToHTML();
    check(!written.contains(u'\r') && !written.contains(u'\n'));
    const FormattedText again(written, FormattedText::kHTML);
    for (const auto& run : again.StyleRuns())
        check(run != nullptr && !run->Text.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    readAndWriteBack(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readAndWriteBack(wide);
    return 0;
}
