// Which scripts a font file's substitution table names, read from the file itself: the positioning
// table does not count (Debian's Noto Sans Thaana names Thaana only there, and Qt takes no font
// for Thaana), Apple's morph tables count for every script, a collection is read at the face
// asked for, and a damaged or foreign file names nothing without a crash.
#include "fonts/FontFileScripts.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

using FontFileScripts::Tag;

QByteArray number(uint32_t value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A layout table (substitution or positioning) whose script list names tags.
QByteArray layoutTable(const QList<uint32_t>& tags)
{
    QByteArray table = number(0x00010000, 4) + number(10, 2) + number(0, 2) + number(0, 2);
    table += number(uint32_t(tags.size()), 2);
    for (const uint32_t tag : tags)
        table += number(tag, 4) + number(0, 2);
    return table;
}

// A face's table directory and its tables, as they stand from start in the file.
QByteArray face(const QList<std::pair<uint32_t, QByteArray>>& tables, qint64 start = 0)
{
    QByteArray directory = number(0x00010000, 4) + number(uint32_t(tables.size()), 2) + number(0, 6);
    QByteArray data;
    qint64 offset = start + 12 + 16 * tables.size();
    for (const auto& [tag, table] : tables) {
        directory += number(tag, 4) + number(0, 4) + number(uint32_t(offset + data.size()), 4)
            + number(uint32_t(table.size()), 4);
        data += table;
    }
    return directory + data;
}

QByteArray collection(const QList<QList<std::pair<uint32_t, QByteArray>>>& faces)
{
    const qint64 header = 12 + 4 * faces.size();
    QByteArray offsets;
    QByteArray bodies;
    for (const auto& tables : faces) {
        offsets += number(uint32_t(header + bodies.size()), 4);
        bodies += face(tables, header + bodies.size());
    }
    return number(Tag("ttcf"), 4) + number(0x00010000, 4) + number(uint32_t(faces.size()), 4) + offsets
        + bodies;
}

TEST(FontFileScripts, OnlyTheSubstitutionTablesScriptsAndMorphTablesCount)
{
    const QList<uint32_t> thaana { Tag("thaa") };
    const QList<uint32_t> devanagari { Tag("dev3"), Tag("dev2"), Tag("deva") };
    const QByteArray namesThaana = face({ { Tag("GSUB"), layoutTable({ Tag("latn"), Tag("thaa") }) } });
    const QByteArray positionsThaana = face(
        { { Tag("GPOS"), layoutTable({ Tag("thaa") }) }, { Tag("GSUB"), layoutTable({ Tag("latn") }) } });
    const QByteArray morphs = face({ { Tag("morx"), QByteArray(16, '\0') } });
    const QByteArray both = collection({ { { Tag("GSUB"), layoutTable({ Tag("latn") }) } },
        { { Tag("GSUB"), layoutTable({ Tag("dev2") }) } } });
    QByteArray manyScripts = face({ { Tag("GSUB"), layoutTable({ Tag("thaa") }) } });
    manyScripts.replace(12 + 16 + 10, 2, number(60000, 2));

    const struct
    {
        const char* name;
        QByteArray bytes;
        int faceIndex;
        QList<uint32_t> tags;
        bool substitutes;
    } cases[] = {
        { "named in the substitution table", namesThaana, 0, thaana, true },
        { "another script", namesThaana, 0, devanagari, false },
        { "named in the positioning table only", positionsThaana, 0, thaana, false },
        { "Apple's morph table", morphs, 0, devanagari, true },
        { "a collection's second face", both, 1, devanagari, true },
        { "a collection's first face", both, 0, devanagari, false },
        { "a face the collection does not have", both, 2, devanagari, false },
        { "a second face of a single font", namesThaana, 1, thaana, false },
        { "cut in its table directory", namesThaana.left(20), 0, thaana, false },
        { "cut in its script list", namesThaana.left(namesThaana.size() - 3), 0, thaana, false },
        { "more scripts than the table holds", manyScripts, 0, thaana, false },
        { "a substitution table past the file's end", face({ { Tag("GSUB"), QByteArray() } }), 0, thaana,
            false },
        { "not a font", QByteArray("STARTFONT 2.1\n"), 0, thaana, false },
        { "empty", QByteArray(), 0, thaana, false },
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int made = 0;
    for (const auto& each : cases) {
        const QString path = folder.filePath(QStringLiteral("font%1.ttf").arg(++made));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each.bytes);
        file.close();
        EXPECT_EQ(FontFileScripts::SubstitutesAnyOf(path, each.faceIndex, each.tags), each.substitutes)
            << each.name;
    }
    EXPECT_FALSE(
        FontFileScripts::SubstitutesAnyOf(folder.filePath(QStringLiteral("missing.ttf")), 0, thaana));
}

} // namespace
