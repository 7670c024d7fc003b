// Arbitrary bytes as a styled text, written as RTF and read back: every character must come back
// with its styles, font and colour. The bytes also go to the writer's font and colour tables as
// the text of a table, which must never crash or leave the table's lists out of step.
//
// What the written form does not keep is taken out of the expectation first: strike-through,
// NUL characters (which RTF readers drop), and superscript on text that is also subscript.
// The document's font table must hold every font name whole, installed or not.
#include "FuzzGuiApplication.h"
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RtfColor.h"
#include "rtfhtml/RtfFont.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class FuzzBytes
{
public:
    FuzzBytes(const uint8_t* data, size_t size)
        : myData(data)
        , mySize(size)
    { }
    bool AtEnd() const { return myPosition >= mySize; }
    uint8_t Next() { return myPosition < mySize ? myData[myPosition++] : 0; }

private:
    const uint8_t* myData;
    size_t mySize;
    size_t myPosition = 0;
};

// Names with an RTF family of their own, one differing from another in case only, one with
// every character a table must escape, one beyond ASCII, and the empty name.
const char* const kFuzzFonts[] = { "", "DejaVu Sans", "dejavu sans", "Times", "Helvetica", "Courier",
    "Odd;{Name}\\", "Schrift \xc3\x84\xc3\x9f", "Qx Missing" };

// A code point from three bytes: mostly ASCII (with the characters RTF treats apart), then the
// rest of the first 65536 and beyond it; surrogate halves are no characters of their own.
char32_t fuzzCodePoint(FuzzBytes& bytes)
{
    const uint8_t kind = bytes.Next();
    const uint32_t value = (uint32_t(bytes.Next()) << 8) | bytes.Next();
    if (kind < 128)
        return value % 128;
    if (kind < 192)
        return 0x80 + value % 0x180;
    const char32_t code = kind < 240 ? value : 0x10000 + value * 16 + kind % 16;
    return QChar::isSurrogate(code) ? 0xFFFD : code;
}

std::shared_ptr<FormattedTextRun> fuzzRun(FuzzBytes& bytes)
{
    auto run = std::make_shared<FormattedTextRun>();
    const uint8_t flags = bytes.Next();
    run->Bold = flags & 1;
    run->Italic = flags & 2;
    run->Underline = flags & 4;
    run->Superscript = flags & 8;
    run->Subscript = flags & 16;
    run->StrikeThrough = flags & 32;
    run->TextSize = static_cast<int8_t>(bytes.Next());
    // A few colours often, so that runs share them.
    const uint8_t shade = bytes.Next();
    run->TextColor = shade < 192 ? QColor(shade % 3 * 127, shade % 2 * 255, 0)
                                 : QColor(bytes.Next(), bytes.Next(), bytes.Next());
    run->TextFont = QString::fromUtf8(kFuzzFonts[bytes.Next() % std::size(kFuzzFonts)]);
    const int length = bytes.Next() % 12;
    for (int i = 0; i < length && !bytes.AtEnd(); ++i) {
        const char32_t code = fuzzCodePoint(bytes);
        run->Text += QString::fromUcs4(&code, 1);
    }
    return run;
}

// One entry per UTF-16 unit: the unit and what the reader must give it.
using StyledUnit = std::tuple<char16_t, bool, bool, bool, bool, bool, int32_t, QRgb, QString>;

std::vector<StyledUnit> styledUnits(const FormattedText& text, bool asWritten)
{
    std::vector<StyledUnit> units;
    for (const auto& run : text.StyleRuns()) {
        const bool superscript = run->Superscript && !(asWritten && run->Subscript);
        for (const QChar c : run->Text) {
            if (asWritten && c.unicode() == 0)
                continue;
            units.emplace_back(c.unicode(), run->Bold, run->Italic, run->Underline, superscript,
                run->Subscript, run->TextSize, QColor(run->TextColor).rgb(), run->TextFont.toCaseFolded());
        }
    }
    return units;
}

void writeAndReadBack(FormattedText& text)
{
    const QString rtf = FormattedTextForms::ToRTF(text, { 720, -1 });
    const RTFDoc doc(rtf);
    // The writer numbers the fonts from 0 in the order it first meets them, case ignored: each
    // number's table entry must hold the name, and every run written in that font must read
    // back in the font the reader chooses for the entry.
    QStringList fonts;
    for (const auto& run : text.StyleRuns()) {
        if (!fonts.contains(run->TextFont, Qt::CaseInsensitive))
            fonts.append(run->TextFont);
    }
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const RTFFontEntry* entry = doc.FontTable.Find(static_cast<int32_t>(i));
        check(entry != nullptr);
        check(entry->Name.value_or(QString()) == fonts.at(i));
    }
    FormattedText expected;
    for (const auto& run : text.StyleRuns()) {
        auto copy = run->MakeCopy();
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            if (fonts.at(i).compare(run->TextFont, Qt::CaseInsensitive) == 0) {
                copy->TextFont = doc.GetFont(static_cast<int32_t>(i));
                break;
            }
        }
        expected.StyleRuns().append(copy);
    }
    FormattedText read;
    doc.ToFormattedText(read);
    check(styledUnits(read, false) == styledUnits(expected, true));
}

void parseTables(const QString& text)
{
    RtfFont fonts;
    fonts.parse(text);
    check(fonts.name.size() == fonts.id.size() && fonts.family.size() == fonts.id.size()
        && fonts.charset.size() == fonts.id.size());
    fonts.getstring();
    RtfColor colors;
    colors.parse(text);
    for (const QColor& color : colors.c)
        check(color.isValid());
    colors.getstring();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    InvariantCount::Reached(); // every input meets the checks
    FuzzBytes bytes(data, size);
    FormattedText text;
    for (int i = 0; i < 16 && !bytes.AtEnd(); ++i)
        text.StyleRuns().append(fuzzRun(bytes));
    writeAndReadBack(text);
    parseTables(QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
