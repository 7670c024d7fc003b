// The RTF writer's font and colour tables and the small tokenizer with which they read a table's
// text back.
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/Rtf.h"
#include "rtfhtml/RtfColor.h"
#include "rtfhtml/RtfFont.h"
#include "styledtext/FormattedText.h"
#include "support/QtPrinters.h"
#include "util/General.h"

#include <QColor>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct RtfCommandCase
{
    const char* text;
    const char* command;
    int32_t parameter;
    const char* rest;
};

TEST(RtfTokenizer, ParseCommand)
{
    const RtfCommandCase cases[] = {
        { "fs24 x", "fs", 24, "x" }, // the blank ends the word and is eaten
        { "fs24  x", "fs", 24, " x" }, // only one blank
        { "b\\i", "b", 1, "\\i" },
        { "li-360}", "li", -360, "}" },
        { "'e9abc", "'", 233, "abc" },
        { "'E9", "'", 233, "" },
        { "'4zx", "'", 4, "x" }, // two characters go, read as far as they are hexadecimal
        { "'zz", "'", 0, "" },
        { "'e", "'", 14, "" }, // fewer than two at the end
        { "'", "'", 0, "" },
        { "par", "par", 1, "" },
        { "b7", "b", 7, "" },
        { "Red255;", "Red", 255, ";" }, // letters of either case
        { "f1-2x", "f", 1, "x" }, // a later minus sign ends the number but is removed with it
        { "f-x", "f", 0, "x" },
        { "f--5 x", "f", 0, "x" },
        { "fs99999999999 x", "fs", INT32_MAX, "x" },
        { "fs-99999999999 x", "fs", INT32_MIN, "x" },
        { "fs24;", "fs", 24, ";" },
    };
    for (const RtfCommandCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QStringView rest(text);
        QString command = QStringLiteral("stale");
        int32_t parameter = -7;
        Rtf::RtfParseCommand(rest, command, parameter);
        EXPECT_EQ(command, QString::fromUtf8(c.command));
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(rest.toString(), QString::fromUtf8(c.rest));
    }
}

TEST(RtfTokenizer, ParseCommandSymbolsKeepTheParameter)
{
    for (const char* text : { "~x", "\\y", "{z", " w", "3v" }) {
        SCOPED_TRACE(text);
        const QString input = QString::fromUtf8(text);
        QStringView rest(input);
        QString command;
        int32_t parameter = 42;
        Rtf::RtfParseCommand(rest, command, parameter);
        EXPECT_EQ(command, input.left(1));
        EXPECT_EQ(parameter, 42);
        EXPECT_EQ(rest.toString(), input.mid(1));
    }
    // An empty text: no command, and the parameter a word without a number has.
    QString empty;
    QStringView rest(empty);
    QString command = QStringLiteral("stale");
    int32_t parameter = 42;
    Rtf::RtfParseCommand(rest, command, parameter);
    EXPECT_EQ(command, QString());
    EXPECT_EQ(parameter, 1);
}

TEST(RtfTokenizer, ParseLabelAndIgnoreGroup)
{
    const struct
    {
        const char* text;
        const char* label;
        const char* rest;
    } labels[] = {
        { "Times New Roman;}", "Times New Roman", "}" },
        { "Symbol}", "Symbol", "}" },
        { ";x", "", "x" },
        { "A\r\nB\\f1", "A\r\nB", "\\f1" },
        { "Open{x}", "Open", "{x}" },
        { "to the end", "to the end", "" },
    };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QStringView rest(text);
        EXPECT_EQ(Rtf::RtfParseLabel(rest), QString::fromUtf8(c.label));
        EXPECT_EQ(rest.toString(), QString::fromUtf8(c.rest));
    }

    const struct
    {
        const char* text;
        const char* rest;
    } groups[] = {
        { "a{b}c\\}d}e", "e" }, // the escaped brace does not count
        { "\\bin3 }}}x}y", "y" }, // binary data may hold braces
        { "\\bin }x}y", "y" }, // "bin" without a number takes one character
        { "\\bin-4 x}y", "y" }, // a negative count skips nothing
        { "\\bin99 }}", "" }, // more data than text
        { "\\'7d}z", "z" },
        { "{{never closed", "" },
    };
    for (const auto& c : groups) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QStringView rest(text);
        Rtf::RtfIgnoreGroup(rest);
        EXPECT_EQ(rest.toString(), QString::fromUtf8(c.rest));
    }
}

TEST(RtfTokenizer, CharacterClasses)
{
    EXPECT_TRUE(Rtf::RtfIsAlpha(u'a'));
    EXPECT_TRUE(Rtf::RtfIsAlpha(u'Z'));
    EXPECT_FALSE(Rtf::RtfIsAlpha(u'0'));
    EXPECT_FALSE(Rtf::RtfIsAlpha(QChar(0xE9)));
    EXPECT_TRUE(Rtf::RtfIsNumeric(u'0'));
    EXPECT_TRUE(Rtf::RtfIsNumeric(u'9'));
    EXPECT_TRUE(Rtf::RtfIsNumeric(u'-'));
    EXPECT_FALSE(Rtf::RtfIsNumeric(u'+'));
    EXPECT_FALSE(Rtf::RtfIsNumeric(QChar(0x0661))); // an Arabic-Indic digit
}

std::vector<QColor> rtfTableColors(const RtfColor& table)
{
    return std::vector<QColor>(table.c.begin(), table.c.end());
}

TEST(RtfColorTable, NumbersColorsAsAdded)
{
    RtfColor table;
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.getstring(), QStringLiteral("{\\colortbl;}"));
    // The placeholder is black but is never found.
    EXPECT_EQ(table.getid(QColor(0, 0, 0)), 0);

    table.addcolor(QColor(255, 0, 0));
    table.addcolor(QColor(0, 128, 255));
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(
        table.getstring(), QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"));
    EXPECT_EQ(table.getid(QColor(0, 128, 255)), 2);
    EXPECT_EQ(table.getid(QColor(0, 128, 254)), 0);
    // Only red, green and blue count.
    EXPECT_EQ(table.getid(QColor(255, 0, 0, 10)), 1);

    table.addcolor(QColor(0, 0, 0));
    table.addcolor(QColor(255, 0, 0)); // no check for a colour already there
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(table.getid(QColor(0, 0, 0)), 3);
    EXPECT_EQ(table.getid(QColor(255, 0, 0)), 1);
    EXPECT_EQ(table.getcolor(4), QColor(255, 0, 0));

    for (const int32_t index : { 0, -1, 5, INT32_MIN, INT32_MAX })
        EXPECT_EQ(table.getcolor(index), QColor(0, 0, 0)) << index;
    table.Version();
    EXPECT_EQ(table.count(), 4);
}

TEST(RtfColorTable, ParseReplacesTheList)
{
    RtfColor table;
    table.addcolor(QColor(1, 2, 3));
    // Components carry over from the entry before; the closing brace adds the last colour again.
    EXPECT_TRUE(table.parse(QStringLiteral(";\\red255\\green0\\blue0;\\blue255;}")));
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(rtfTableColors(table),
        (std::vector<QColor> {
            QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 0, 255), QColor(255, 0, 255) }));
    EXPECT_EQ(table.getcolor(2), QColor(255, 0, 255));

    // An empty text leaves not even the placeholder; the next colour takes index 0 unseen.
    EXPECT_TRUE(table.parse(QString()));
    EXPECT_EQ(table.count(), -1);
    table.addcolor(QColor(9, 9, 9));
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.getid(QColor(9, 9, 9)), 0);
    EXPECT_EQ(table.getstring(), QStringLiteral("{\\colortbl;}"));

    // The whole text, opening brace included, is one nested group: nothing is read.
    EXPECT_TRUE(table.parse(QStringLiteral("{\\colortbl;\\red1\\green2\\blue3;}")));
    EXPECT_EQ(table.count(), -1);

    // Other words, nested groups and stray characters are passed over; components are clamped;
    // the word names compare without regard to case.
    EXPECT_TRUE(table.parse(QStringLiteral("\\colortbl;\\RED300\\green-5{\\blue9;}\\cf1 junk\r\n\\blue7;")));
    EXPECT_EQ(rtfTableColors(table), (std::vector<QColor> { QColor(0, 0, 0), QColor(255, 0, 7) }));
}

TEST(RtfColorTable, ReadsBackWhatItWrites)
{
    RtfColor written;
    for (const QColor& color : { QColor(0, 0, 0), QColor(255, 255, 255), QColor(18, 52, 86) })
        written.addcolor(color);
    RtfColor read;
    EXPECT_TRUE(read.parse(written.getstring().mid(1)));
    ASSERT_EQ(read.count(), 4);
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(read.getcolor(i), written.getcolor(i)) << i;
    EXPECT_EQ(read.getcolor(4), QColor(18, 52, 86));
}

struct RtfFontEntryView
{
    int32_t id;
    QString family;
    QString name;
    int32_t charset;
    bool operator==(const RtfFontEntryView&) const = default;
};

void PrintTo(const RtfFontEntryView& entry, std::ostream* out)
{
    *out << '(' << entry.id << ", " << entry.family.toStdString() << ", " << entry.name.toStdString() << ", "
         << entry.charset << ')';
}

// The entries after the placeholder.
std::vector<RtfFontEntryView> rtfFontEntries(const RtfFont& table)
{
    EXPECT_EQ(table.name.size(), table.id.size());
    EXPECT_EQ(table.family.size(), table.id.size());
    EXPECT_EQ(table.charset.size(), table.id.size());
    std::vector<RtfFontEntryView> entries;
    for (qsizetype i = 1; i < table.id.size(); ++i)
        entries.push_back({ table.id.at(i), table.family.at(i), table.name.at(i), table.charset.at(i) });
    return entries;
}

TEST(RtfFontTable, NumbersFontsAsAdded)
{
    RtfFont table;
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.getstring(), QStringLiteral("{\\fonttbl}"));

    table.addfont(QStringLiteral("Times"), 0);
    table.addfont(QStringLiteral("Geneva"), 77);
    EXPECT_EQ(table.getstring(), QStringLiteral("{\\fonttbl{\\f0\\froman Times;}{\\f1\\fnil Geneva;}}"));
    // The first font's number is 0, the same answer as for a name not in the table.
    EXPECT_EQ(table.getid(QStringLiteral("times")), 0);
    EXPECT_EQ(table.getid(QStringLiteral("Missing")), 0);
    EXPECT_EQ(table.getid(QStringLiteral("GENEVA")), 1);
    EXPECT_EQ(table.getcharset(1), 77);
    EXPECT_EQ(table.getcharset(0), 0);
    EXPECT_EQ(table.getcharset(2), 0);

    // The family follows from the whole name, case ignored; a name is added again when asked.
    for (const char* name : { "helvetica", "COURIER", "Times New Roman", "Courier New", "", "Geneva" })
        table.addfont(QString::fromUtf8(name), 0);
    EXPECT_EQ(rtfFontEntries(table),
        (std::vector<RtfFontEntryView> {
            { 0, QStringLiteral("froman"), QStringLiteral("Times"), 0 },
            { 1, QStringLiteral("fnil"), QStringLiteral("Geneva"), 77 },
            { 2, QStringLiteral("fswiss"), QStringLiteral("helvetica"), 0 },
            { 3, QStringLiteral("fmodern"), QStringLiteral("COURIER"), 0 },
            { 4, QStringLiteral("fnil"), QStringLiteral("Times New Roman"), 0 },
            { 5, QStringLiteral("fnil"), QStringLiteral("Courier New"), 0 },
            { 6, QStringLiteral("fnil"), QString(), 0 },
            { 7, QStringLiteral("fnil"), QStringLiteral("Geneva"), 0 },
        }));
    EXPECT_EQ(table.getid(QStringLiteral("Geneva")), 1);
    EXPECT_EQ(table.count(), 8);
}

TEST(RtfFontTable, FontToDrawWith)
{
    ASSERT_TRUE(General::HasFont(QStringLiteral("DejaVu Sans"))) << "the DejaVu fonts must be installed";
    const auto orSystem = [](const char* name) {
        const QString font = QString::fromUtf8(name);
        return General::HasFont(font) ? font : QStringLiteral("System");
    };
    RtfFont table;
    EXPECT_TRUE(
        table.parse(QStringLiteral("{\\f3\\fnil dejavu sans;}{\\f4\\fnil Qx Missing;}{\\f5 Qx Missing;}"
                                   "{\\f6\\froman Qx;}{\\f7\\fswiss Qx;}{\\f8\\fmodern Qx;}"
                                   "{\\f9\\fscript Qx;}{\\f10\\FDECOR Qx;}{\\f11\\ftech Qx;}}")));
    // An installed font by its name as the table stores it.
    EXPECT_EQ(table.getfont(3), QStringLiteral("dejavu sans"));
    EXPECT_EQ(table.getfont(4), orSystem("Geneva"));
    EXPECT_EQ(table.getfont(5), orSystem("Geneva"));
    EXPECT_EQ(table.getfont(6), orSystem("Times"));
    EXPECT_EQ(table.getfont(7), orSystem("Helvetica"));
    EXPECT_EQ(table.getfont(8), orSystem("Courier"));
    EXPECT_EQ(table.getfont(9), orSystem("Script"));
    EXPECT_EQ(table.getfont(10), orSystem("Zapf Chancery"));
    EXPECT_EQ(table.getfont(11), orSystem("Symbol"));
    EXPECT_EQ(table.getfont(0), QStringLiteral("System"));
    EXPECT_EQ(table.getfont(12), QStringLiteral("System"));
}

TEST(RtfFontTable, ParseAppendsEntries)
{
    RtfFont table;
    table.addfont(QStringLiteral("Kept"), 0);
    EXPECT_TRUE(table.parse(QStringLiteral("{\\f0\\froman Times;}{\\f1\\fnil\\fcharset77 Geneva;}}")));
    EXPECT_EQ(rtfFontEntries(table),
        (std::vector<RtfFontEntryView> {
            { 0, QStringLiteral("fnil"), QStringLiteral("Kept"), 0 },
            { 0, QStringLiteral("froman"), QStringLiteral("Times"), -1 },
            { 1, QStringLiteral("fnil"), QStringLiteral("Geneva"), 77 },
        }));

    const struct
    {
        const char* text;
        bool closed;
        std::vector<RtfFontEntryView> entries;
    } cases[] = {
        // A group inside an entry is skipped whole.
        { "{\\f2\\fswiss{\\*\\panose 020b}Helvetica;}}", true,
            { { 2, QStringLiteral("fswiss"), QStringLiteral("Helvetica"), -1 } } },
        // Entries one after another in the table's own group; the family word as written.
        { "\\fonttbl\\f0\\FRoman\\fcharset0 Times;\\f1\\fbidi\\fswiss Arial;}", true,
            { { 0, QStringLiteral("FRoman"), QStringLiteral("Times"), 0 },
                { 1, QStringLiteral("fswiss"), QStringLiteral("Arial"), -1 } } },
        // Only the part of a name after its last escape stays.
        { "{\\f0 Caf\\'e9 Noir;}{\\f1 Caf\\'e9;}}", true,
            { { 0, QString(), QStringLiteral(" Noir"), -1 }, { 1, QString(), QString(), -1 } } },
        // A line break inside a name stays; one before a name is skipped.
        { "{\\f0\r\nTwo\r\nLines;}}", true, { { 0, QString(), QStringLiteral("Two\r\nLines"), -1 } } },
        // "\f" without a number is font 1; no closing brace: false, with what was read.
        { "{\\f\\fmodern Mono;}", false, { { 1, QStringLiteral("fmodern"), QStringLiteral("Mono"), -1 } } },
        // The whole text, opening brace included: the entries lie too deep.
        { "{\\fonttbl{\\f0\\froman Times;}}", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RtfFont parsed;
        EXPECT_EQ(parsed.parse(QString::fromUtf8(c.text)), c.closed);
        EXPECT_EQ(rtfFontEntries(parsed), c.entries);
    }

    // What comes before the first "f" word goes to the placeholder, which nothing shows.
    RtfFont before;
    EXPECT_TRUE(before.parse(QStringLiteral("\\fswiss\\fcharset2 Lost;}")));
    EXPECT_EQ(before.count(), 0);
    EXPECT_EQ(before.getstring(), QStringLiteral("{\\fonttbl}"));
}

TEST(RtfFontTable, ReadsBackWhatItWrites)
{
    RtfFont written;
    for (const char* name : { "Times", "Helvetica", "DejaVu Sans Mono", "Courier", "Café" })
        written.addfont(QString::fromUtf8(name), 0);
    RtfFont read;
    EXPECT_TRUE(read.parse(written.getstring().mid(1)));
    ASSERT_EQ(read.count(), written.count());
    for (int32_t i = 1; i <= written.count(); ++i) {
        EXPECT_EQ(read.id.at(i), written.id.at(i));
        EXPECT_EQ(read.family.at(i), written.family.at(i));
        EXPECT_EQ(read.name.at(i), written.name.at(i));
        EXPECT_EQ(read.charset.at(i), -1);
    }
    EXPECT_EQ(read.getstring(), written.getstring());
}

// Backslashes, braces and semicolons in a name would break the table; they are written as
// escapes that RTF readers take into the name. Other names stand as they are.
TEST(RtfFontTable, WritesBreakingCharactersOfNamesAsEscapes)
{
    RtfFont table;
    table.addfont(QStringLiteral("A;B"), 0);
    table.addfont(QStringLiteral("{Brace} \\Back"), 0);
    table.addfont(QStringLiteral("Plain Name"), 0);
    table.addfont(QString::fromUtf8("Schrift Ä"), 0);
    const QString text = table.getstring();
    EXPECT_EQ(text,
        QString::fromUtf8("{\\fonttbl{\\f0\\fnil A\\'3bB;}{\\f1\\fnil \\'7bBrace\\'7d \\'5cBack;}"
                          "{\\f2\\fnil Plain Name;}{\\f3\\fnil Schrift Ä;}}"));

    // The RTF reader finds the names whole, and nothing of them leaks into the text.
    const RTFDoc doc(QStringLiteral("{\\rtf1\\mac") + text + QStringLiteral("\\f1 x}"));
    const std::vector<QString> expected = { QStringLiteral("A;B"), QStringLiteral("{Brace} \\Back"),
        QStringLiteral("Plain Name"), QString::fromUtf8("Schrift Ä") };
    for (int32_t i = 0; i < 4; ++i) {
        const RTFFontEntry* entry = doc.FontTable.Find(i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->Name.value_or(QString()), expected[static_cast<std::size_t>(i)]) << i;
    }
    FormattedText read;
    doc.ToFormattedText(read);
    EXPECT_EQ(read.Text(), QStringLiteral("x"));
}

} // namespace
