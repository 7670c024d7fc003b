// Arbitrary bytes as the XML form of styled text, read once as UTF-8 and once as UTF-16 (which
// reaches the unpaired surrogates UTF-8 cannot carry). Neither reader may crash, and wherever the
// canonical reader takes a text, its runs must be exactly the full reader's.
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextXmlReader.h"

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

bool sameRun(const FormattedTextRun& a, const FormattedTextRun& b)
{
    return a.Text == b.Text && a.TextFont == b.TextFont && a.TextSize == b.TextSize
        && a.TextColor == b.TextColor && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.Superscript == b.Superscript && a.Subscript == b.Subscript
        && a.StrikeThrough == b.StrikeThrough;
}

void readBoth(const QString& xml)
{
    const StyledTextXmlReader::Runs full = StyledTextXmlReader::Read(xml);
    const auto canonical = StyledTextXmlReader::ReadCanonical(xml);
    if (!canonical)
        return;
    check(canonical->size() == full.size());
    for (qsizetype i = 0; i < full.size(); ++i)
        check(sameRun(*canonical->at(i), *full.at(i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    readBoth(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readBoth(wide);
    return 0;
}
