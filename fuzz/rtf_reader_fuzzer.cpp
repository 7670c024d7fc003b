// Arbitrary bytes as an RTF text, read once byte for byte (the form RTF files take) and once as
// UTF-16 (which reaches raw characters beyond ASCII and unpaired surrogates). Nothing may crash,
// every colour must be a valid one, and text read from bytes must come out as well-formed UTF-16:
// Unicode words and double-byte escapes never leave half a surrogate pair behind.
#include "FuzzGuiApplication.h"
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "rtfhtml/FormattedTextForms.h"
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

bool wellFormedUtf16(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

void readRtf(const QString& rtf, bool checkText)
{
    // (A text that is only state, such as a lone font table, rightly gives no run at all.)
    const FormattedText text = FormattedTextForms::Read(rtf, FormattedText::kRTF);
    for (const auto& run : text.StyleRuns()) {
        check(run != nullptr);
        check(run->TextColor.isValid());
        if (checkText)
            check(wellFormedUtf16(run->Text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    InvariantCount::Reached(); // every input meets the checks
    const char* bytes = reinterpret_cast<const char*>(data);
    readRtf(QString::fromLatin1(bytes, static_cast<qsizetype>(size)), true);
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readRtf(wide, false);
    return 0;
}
