// RTF written by other programs (LibreOffice, AbiWord, pandoc and latex2rtf; see data/README.md)
// read into the text and styles each file says. Every expected run list is a reviewed golden
// file beside its document.
#include "RTFTestHelpers.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RTFGroup.h"
#include "rtfhtml/RTFRun.h"
#include "support/ReferenceFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// RTF files are 7-bit text; each byte is one character of the reader's input.
QString readRtfFixture(const QString& name)
{
    return QString::fromLatin1(readRtfTestData(name));
}

// A styled run described as describeRtfRun does, except for the font: instead of the installed
// font the reader settles on (which depends on the machine's fonts), the name the document's
// font table gives the run's font, or "-" for a number the table lacks or leaves unnamed.
QString describeWithTableFont(const FormattedTextRun& styled, const RTFRun& run, const RTFDoc& doc)
{
    FormattedTextRun copy = styled;
    copy.TextFont.clear();
    QString description = describeRtfRun(copy);
    const RTFFontEntry* entry = doc.FontTable.Find(run.Attr.FontID);
    const QString font = entry && entry->Name ? *entry->Name : QStringLiteral("-");
    const QString field = QStringLiteral("f=") + font;
    if (description.endsWith(u'}'))
        description.insert(description.size() - 1, u' ' + field);
    else
        description += QStringLiteral(" {") + field + u'}';
    return description;
}

struct RtfFixtureRead
{
    FormattedText styled;
    std::vector<QString> runs; // the non-empty runs, described with their table fonts
};

RtfFixtureRead readRtfFixtureRuns(const QString& rtf)
{
    RtfFixtureRead read;
    const RTFDoc doc(rtf);
    doc.ToFormattedText(read.styled);
    std::vector<const RTFRun*> runs;
    collectRtfRuns(*doc.RootGroup, runs);
    EXPECT_EQ(static_cast<qsizetype>(runs.size()), read.styled.StyleRuns().size());
    for (std::size_t i = 0; i < runs.size() && static_cast<qsizetype>(i) < read.styled.StyleRuns().size();
         ++i) {
        const FormattedTextRun& styled = *read.styled.StyleRuns().at(static_cast<qsizetype>(i));
        EXPECT_EQ(styled.TextFont, doc.GetFont(runs[i]->Attr.FontID));
        if (!styled.Text.isEmpty())
            read.runs.push_back(describeWithTableFont(styled, *runs[i], doc));
    }
    // The styled-text constructor reads the same runs.
    const FormattedText constructed = FormattedTextForms::Read(rtf, FormattedText::kRTF);
    EXPECT_EQ(describeRtfRuns(constructed), describeRtfRuns(read.styled));
    return read;
}

std::vector<QString> rtfGoldenRuns(const QString& name)
{
    QFile file(rtfTestDataPath(name + QStringLiteral(".runs.txt")));
    std::vector<QString> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(line);
    return lines;
}

// scripts/regenerate-reference-files.sh rewrites the golden files from what the reader reads now;
// review every change before committing it.
void writeRtfGoldenRuns(const QString& name, const std::vector<QString>& runs)
{
    QFile file(rtfTestDataPath(name + QStringLiteral(".runs.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& run : runs)
        file.write((run + u'\n').toUtf8());
}

class RTFFixtures : public testing::TestWithParam<const char*>
{
};

TEST_P(RTFFixtures, ReadIntoTheGoldenRuns)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString rtf = readRtfFixture(name + QStringLiteral(".rtf"));
    ASSERT_FALSE(rtf.isEmpty()) << "missing fixture " << GetParam();
    const RtfFixtureRead read = readRtfFixtureRuns(rtf);
    if (ReferenceFiles::Regenerating())
        writeRtfGoldenRuns(name, read.runs);
    EXPECT_EQ(read.runs, rtfGoldenRuns(name));
}

INSTANTIATE_TEST_SUITE_P(Writers, RTFFixtures,
    testing::Values("libreoffice-styles", "abiword-styles", "abiword-russian", "abiword-greek",
        "pandoc-notes", "latex2rtf-report"),
    [](const testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).remove(u'-').toStdString();
    });

TEST(RTFFixtureDetails, InstalledFontsAndKeyRuns)
{
    const FormattedText text = FormattedTextForms::Read(
        readRtfFixture(QStringLiteral("libreoffice-styles.rtf")), FormattedText::kRTF);
    const auto find = [&](const QString& runText) -> const FormattedTextRun* {
        for (const auto& run : text.StyleRuns()) {
            if (run->Text == runText)
                return run.get();
        }
        return nullptr;
    };
    const FormattedTextRun* mono = find(QStringLiteral("Red monospace"));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->TextFont, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(mono->TextColor, QColor(0xc0, 0, 0));
    const FormattedTextRun* blue = find(QStringLiteral("big blue sans"));
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->TextFont, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(blue->TextSize, 18);
    EXPECT_EQ(blue->TextColor, QColor(0, 0x70, 0xc0));
    // A font no machine has, without a family of its own, leaves the run without a font name.
    const FormattedTextRun* missing = find(QStringLiteral("a missing font"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->TextFont, QString());
    // A character outside the first 65536, written as two halves with other words between.
    EXPECT_TRUE(text.Text().contains(QString::fromUtf8("Emoji: 😀 and math 𝔸.")));
}

// AbiWord writes every Cyrillic and Greek character twice: as a Unicode word and as a fallback
// byte in the font's character set. Without the Unicode words, the fallbacks alone must read
// into the same text through the code page of the font (and of the document).
TEST(RTFFixtureDetails, FallbackBytesDecodeInTheFontsCodePage)
{
    for (const char* name : { "abiword-russian.rtf", "abiword-greek.rtf" }) {
        SCOPED_TRACE(name);
        const QString rtf = readRtfFixture(QString::fromLatin1(name));
        ASSERT_FALSE(rtf.isEmpty());
        QString fallbacksOnly = rtf;
        fallbacksOnly.remove(QRegularExpression(QStringLiteral("\\\\u-?[0-9]+ ?")));
        ASSERT_NE(fallbacksOnly, rtf);
        const QString expected = FormattedTextForms::Read(rtf, FormattedText::kRTF).Text();
        EXPECT_EQ(FormattedTextForms::Read(fallbacksOnly, FormattedText::kRTF).Text(), expected);
        EXPECT_TRUE(expected.contains(QString::fromUtf8("Съешь"))
            || expected.contains(QString::fromUtf8("Ξεσκεπάζω")));
    }
}

} // namespace
