/*
 * Checks the program's three file type records and how they get into the shared registry. A type
 * is registered either by Initialize or by its first use as text through ToString, and repeating
 * either adds nothing. The registry outlasts a single test, so the tests count from its size at
 * their start instead of from zero.
 */
#include "util/FileTypes.h"

#include "platform/FileType.h"
#include "platform/FileTypeRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, RecordsAreTheProgramsThreeTypes)
{
    const struct
    {
        FileType& (*accessor)();
        const char *name, *extensions, *type, *creator;
    } cases[] = {
        { &FileTypes::Quiz, "Brelvox Quiz", ".qiz", "QUIZ", "vKmo" },
        { &FileTypes::ResultsFile, "Brelvox Results File", ".rlt;.xrlt", "RSLT", "vKmo" },
        { &FileTypes::AllFiles, "All Files", "", "????", "????" },
    };
    for (const auto& c : cases) {
        const FileType& type = c.accessor();
        EXPECT_EQ(type.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(type.Extensions, QString::fromUtf8(c.extensions)) << c.name;
        EXPECT_EQ(type.MacType, QString::fromUtf8(c.type)) << c.name;
        EXPECT_EQ(type.MacCreator, QString::fromUtf8(c.creator)) << c.name;
        // Callers get a reference to one shared record, so the address must match too, not just
        // the values.
        EXPECT_EQ(&c.accessor(), &type) << "every call returns the same record";
    }
    EXPECT_EQ(FileTypes::ResultsFile().Extensions.split(QLatin1Char(';')),
        (QStringList { QStringLiteral(".rlt"), QStringLiteral(".xrlt") }));
}

TEST(FileTypes, StartUpRegistersEachTypeOnceInOrder)
{
    // The three types must not be registered yet at this point, or the growth by three would not
    // come about; the test above reads only their fields, which does not register them.
    const qsizetype before = FileTypeRegistry::Registered().size();
    FileTypes::Initialize();
    // The second call must add nothing, hence 3 and not 6 below.
    FileTypes::Initialize();
    // Using a type as text after start-up registers nothing more.
    EXPECT_EQ(FileTypes::AllFiles().ToString(), QStringLiteral("All Files"));

    const QList<FileTypeRegistry::Record> registered = FileTypeRegistry::Registered();
    ASSERT_EQ(registered.size(), before + 3);
    const QStringList names = { QStringLiteral("Brelvox Quiz"), QStringLiteral("Brelvox Results File"),
        QStringLiteral("All Files") };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(registered.at(before + i).name, names.at(i));

    const auto results = FileTypeRegistry::Find(QStringLiteral("Brelvox Results File"));
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(results->creator, QStringLiteral("vKmo"));
    EXPECT_EQ(results->type, QStringLiteral("RSLT"));
    EXPECT_EQ(results->extensions, QStringLiteral(".rlt;.xrlt"));
    EXPECT_FALSE(FileTypeRegistry::Find(QStringLiteral("Brelvox Roster")).has_value());
}

TEST(FileTypes, UsingATypeAsTextRegistersIt)
{
    // A type made here is unknown to the registry until the first ToString enters it; the second
    // adds nothing.
    FileType type(
        QStringLiteral("Test Type"), QStringLiteral(".tst"), QStringLiteral("TEST"), QStringLiteral("tEst"));
    const qsizetype before = FileTypeRegistry::Registered().size();
    EXPECT_FALSE(type.IsRegistered());
    EXPECT_EQ(type.ToString(), QStringLiteral("Test Type"));
    EXPECT_EQ(type.ToString(), QStringLiteral("Test Type"));
    EXPECT_TRUE(type.IsRegistered());
    ASSERT_EQ(FileTypeRegistry::Registered().size(), before + 1);
    EXPECT_EQ(FileTypeRegistry::Find(QStringLiteral("Test Type"))->creator, QStringLiteral("tEst"));
}

} // namespace
