/*
 * Compares SettingsFileText::WholeValue with QSettings on the same bytes. Each row is written to
 * an INI file in a temporary folder for QSettings to read, while WholeValue gets the text itself
 * and the key. The first test wants the same text from both, the second wants no value from
 * either. No expected values are listed: Qt's own answer is the measure, so each test first checks
 * that Qt's reading is of the kind it needs.
 */
#include "util/SettingsFileText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The reader of a value whole agrees with Qt's own reading of the settings file wherever a value
// has no comma outside quotes: the same line, the same escapes, quotes, blanks and comments.
TEST(SettingsFileText, WithoutACommaItReadsWhatQtReads)
{
    const struct
    {
        const char* file;
        // The key as QSettings spells it: section, slash, name. A backslash in a written name
        // becomes a further slash, and lines under [General] or before any section have no section
        // part, hence plain "Top".
        const char* key;
    } cases[] = {
        { "[Vendor]\nCopyright=plain\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=   blanks around \t \n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\" quoted \"  \n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\"a\"   b  \n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=a\\tb\\n\\\\\\\"\\'\\?\\a\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\\x41\\x4a2\\101\\1012\\0x\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=x\\q\\ y \\\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=tail\\t  \n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=a ; a comment\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\"a;b\" ; c\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=one\\\n two\\\r\n three\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\"one\ntwo\"\nWebSite=w\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\"unbalanced\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=a = b == c\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\xC2\xA9 2026 \xCE\xB1\xCE\xB2\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright=\n", "Vendor/Copyright" },
        { "[Vendor]\nCopyright   =  spaced key\n", "Vendor/Copyright" },
        { "[Vendor]\nCopy%72ight=%-escaped key\n", "Vendor/Copyright" },
        { "[Vend%6Fr]\nCopyright=%-escaped section\n", "Vendor/Copyright" },
        { "[Vendor]\nSub\\Key=a key under a key\n", "Vendor/Sub/Key" },
        { "[ Vendor ] trailing\nCopyright=section name with blanks\n", "Vendor/Copyright" },
        { "\xEF\xBB\xBF[Vendor]\r\nCopyright=byte-order mark and CR LF\r\n", "Vendor/Copyright" },
        { "  ; comment\n\n   [Vendor]\n\t;Copyright=commented\nCopyright=after comments\n",
            "Vendor/Copyright" },
        { "[Vendor]\nCopyright=first\n[Other]\nCopyright=other\n[Vendor]\nCopyright=last\n",
            "Vendor/Copyright" },
        { "[Vendor]\nCopyright=in its section\n[General]\nVendor\\Copyright=under General\n",
            "Vendor/Copyright" },
        { "Top=before any section\n[Vendor]\nCopyright=c\n", "Top" },
        { "[General]\nTop=under General\n", "Top" },
        { "[%General]\nKey=a section named General\n", "General/Key" },
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].file);
        // A file of its own for each row: QSettings keeps what it read of a file while the file's
        // size and time stay the same.
        const QString path = folder.filePath(QStringLiteral("case%1.ini").arg(c));
        const QByteArray text(cases[c].file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
        // Closing writes out what QFile still buffers; QSettings opens the path by itself and
        // could otherwise find the file short or empty.
        file.close();
        const QString key = QString::fromLatin1(cases[c].key);
        const QSettings settings(path, QSettings::IniFormat);
        const QVariant read = settings.value(key);
        // A comma outside quotes would make Qt return a string list, and a missing key an invalid
        // variant. toString() turns either into an empty string or loses the parts, so such a row
        // fails here instead of being compared, and the later rows still run.
        if (read.typeId() != QMetaType::QString) {
            ADD_FAILURE() << "Qt reads no text here";
            continue;
        }
        EXPECT_EQ(SettingsFileText::WholeValue(text, key), std::optional<QString>(read.toString()));
    }
}

// Where Qt's reading finds no value for the key, the reader finds none either.
TEST(SettingsFileText, AKeyQtDoesNotFindIsNoValue)
{
    const QString key = QStringLiteral("Vendor/Copyright");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int c = 0;
    // Most rows hold "a, b" in a place that does not count for the key, such as another section, a
    // comment or a name in other case, so a reader that took the wrong line would return text.
    for (const char* written : { "", "[Vendor]\n", "[Vendor]\ncopyright=a, b\n", "[Other]\nCopyright=a, b\n",
             "[General]\nVendor\\Copyright=a, b\n", "Vendor\\Copyright=a, b\n", "[Vendor]\n;Copyright=a, b\n",
             "[Vendor]\nCopyright\n", "[Vendor/A]\nKey=a\n[Vendor]\nCopyright=a, b\n" }) {
        SCOPED_TRACE(written);
        const QString path = folder.filePath(QStringLiteral("case%1.ini").arg(c++));
        const QByteArray text(written);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
        file.close();
        // Confirms the row's premise before the reader is judged. contains() asks only whether the
        // key is there, so a value Qt reads as a list would count as found too.
        ASSERT_FALSE(QSettings(path, QSettings::IniFormat).contains(key)) << "Qt finds it";
        EXPECT_EQ(SettingsFileText::WholeValue(text, key), std::nullopt);
    }
}

} // namespace
