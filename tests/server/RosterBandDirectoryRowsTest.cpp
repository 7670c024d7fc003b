/*
 * Checks the insert rows that a class roster, a score band and a directory configuration produce,
 * and how a roster entry is filled from a result table. The roster tests start from a shared
 * builder of three entries and call WriteToDatabase in its quiz, stand-alone and list-number
 * forms. The returned actions are inspected in memory for table, column order, values and DestID,
 * so their order in the list matters as much as their content. Password checks go through
 * EXPECT_TRUE, which keeps the text out of a failure message.
 */
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowTestHelpers.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"

#include <gtest/gtest.h>

using RowTests::Column;
using RowTests::ColumnNames;
using RowTests::Names;
using RowTests::Raised;
using RowTests::SecretEquals;
using RowTests::Table;
using RowTests::Tables;

namespace {

std::shared_ptr<StudentEntry> rosterEntry(const QString& name, const QString& password)
{
    auto entry = std::make_shared<StudentEntry>();
    entry->Name = name;
    entry->ID = name.toLower();
    entry->Email = name.toLower() + QStringLiteral("@school.test");
    entry->Password = password;
    return entry;
}

StudentList threeStudents()
{
    StudentList list;
    list.Name = QStringLiteral("Class 4b");
    // The passwords hold a hyphen, a space and a letter outside ASCII, so a writer that trimmed or
    // re-encoded the text would fail the comparison.
    list.Students = { rosterEntry(QStringLiteral("Ada"), QStringLiteral("pw-a")),
        rosterEntry(QStringLiteral("Bea"), QStringLiteral("pw b")),
        rosterEntry(QStringLiteral("Cy"), QString::fromUtf8("p\xc3\xa4ss")) };
    return list;
}

} // namespace

TEST(RosterRows, AQuizRosterGivesOneRowPerEntryNamingTheQuiz)
{
    Quiz quiz;
    StudentList list = threeStudents();
    const auto actions = list.WriteToDatabase(quiz);
    // The quiz form has no row for the list itself, so action i belongs to entry i. The
    // stand-alone form below is shifted by one.
    EXPECT_EQ(Tables(actions), Names({ "liststudents", "liststudents", "liststudents" }));
    for (int i = 0; i < 3; ++i) {
        const DatabaseInsertAction& row = *actions.at(i);
        const StudentEntry& entry = *list.Students.at(i);
        EXPECT_EQ(ColumnNames(row), Names({ "name", "id", "email", "thepassword", "results_id" }));
        // Compared by address: the action must point at the very entry in the list, and a copy
        // with equal fields would fail.
        EXPECT_EQ(row.DestID, &entry);
        EXPECT_EQ(Column(row, "name"), RowValue(entry.Name));
        EXPECT_EQ(Column(row, "id"), RowValue(entry.ID));
        EXPECT_EQ(Column(row, "email"), RowValue(entry.Email));
        EXPECT_TRUE(SecretEquals(row, "thepassword", entry.Password))
            << "entry " << i << "'s password differs";
        // The column refers to the quiz object and not to a number, so the rows can be made
        // although no identifier has been set on the quiz.
        EXPECT_EQ(Column(row, "results_id"), RowValue(static_cast<IDable*>(&quiz)));
    }
    EXPECT_TRUE(StudentList().WriteToDatabase(quiz).isEmpty());
}

TEST(RosterRows, AStandAloneRosterGivesItsListRowFirstAndEntriesNamingTheList)
{
    StudentList list = threeStudents();
    const auto actions = list.WriteToDatabase();
    // The list row has to come before the entries because their list_id refers to the list, which
    // has no identifier yet.
    EXPECT_EQ(Tables(actions),
        Names({ "serverlists", "serverliststudents", "serverliststudents", "serverliststudents" }));
    EXPECT_EQ(ColumnNames(*actions.at(0)), Names({ "name" }));
    EXPECT_EQ(Column(*actions.at(0), "name"), RowValue(QStringLiteral("Class 4b")));
    EXPECT_EQ(actions.at(0)->DestID, &list);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ColumnNames(*actions.at(i)), Names({ "name", "id", "email", "thepassword", "list_id" }));
        EXPECT_EQ(actions.at(i)->DestID, list.Students.at(i - 1).get());
        EXPECT_EQ(Column(*actions.at(i), "list_id"), RowValue(static_cast<IDable*>(&list)));
        // The identifier is blank because list_id refers to a list that has not been given one.
        EXPECT_TRUE(actions.at(i)->HasBlankIDField());
    }
    // The actions were built before this call, yet afterwards the entry row no longer reports a
    // blank identifier. The reference is therefore looked up when asked and not fixed when the row
    // is made.
    list.SetServerID(5, 0);
    EXPECT_FALSE(actions.at(1)->HasBlankIDField());

    StudentList empty;
    // The list row does not depend on the entries, so an empty stand-alone roster still gives one
    // row, where the quiz form gives none.
    EXPECT_EQ(Tables(empty.WriteToDatabase()), Names({ "serverlists" }));

    // An entry written for a list identifier carries that number, whatever list it is on.
    const auto byNumber = list.Students.at(0)->WriteToDatabase(42);
    EXPECT_EQ(Column(*byNumber, "list_id"), RowValue(42));
    EXPECT_FALSE(byNumber->HasBlankIDField());
    // Zero goes into the column as an ordinary number and is not turned into an empty value.
    EXPECT_EQ(Column(*StudentEntry().WriteToDatabase(0), "list_id"), RowValue(0));
}

TEST(RosterRows, AnEmptyElementIsRefusedBeforeAnyRow)
{
    Quiz quiz;
    StudentList list = threeStudents();
    // A good entry stays in front of the nil one, so a check made entry by entry while writing
    // would meet "Ada" first. The message gives the position in the list, 1, in both forms,
    // although the stand-alone form would have put that entry at action 2.
    list.Students.insert(1, nullptr);
    EXPECT_EQ(Raised([&] { list.WriteToDatabase(quiz); }),
        QStringLiteral("NilObjectException StudentList.WriteToDatabase: entry 1 is nil."));
    EXPECT_EQ(Raised([&] { list.WriteToDatabase(); }),
        QStringLiteral("NilObjectException StudentList.WriteToDatabase: entry 1 is nil."));
}

TEST(RosterRows, AnEntryIsReadFromTheCurrentRow)
{
    const auto rows = Table(Names({ "server_id", "name", "id", "email", "thepassword", "list_id" }),
        { { "12", "Ada", "a-1", "ada@school.test", "secret", "3" }, { "x", "Bea", "", "", "", "" } });
    StudentEntry entry;
    entry.readFromRecordSet(*rows);
    EXPECT_EQ(entry.ServerID, 12);
    EXPECT_EQ(entry.Name, QStringLiteral("Ada"));
    EXPECT_EQ(entry.ID, QStringLiteral("a-1"));
    EXPECT_EQ(entry.Email, QStringLiteral("ada@school.test"));
    EXPECT_TRUE(entry.Password == QStringLiteral("secret")) << "the password differs";
    EXPECT_EQ(rows->Field(QStringLiteral("name")), QStringLiteral("Ada")) << "the cursor stays";
    // The same entry is filled again, so the second row has to overwrite the first: "x" is no
    // number and turns ServerID from 12 to 0, and the empty email replaces Ada's.
    rows->MoveNext();
    entry.readFromRecordSet(*rows);
    EXPECT_EQ(entry.ServerID, 0);
    EXPECT_EQ(entry.Email, QString());

    // A table that has just the name column is accepted: the name is taken and the columns it
    // lacks raise nothing.
    const auto withoutColumns = Table(Names({ "name" }), { { "Cy" } });
    entry.readFromRecordSet(*withoutColumns);
    EXPECT_EQ(entry.Name, QStringLiteral("Cy"));
    EXPECT_EQ(entry.ServerID, 0);
    EXPECT_TRUE(entry.Password.isEmpty());
}

TEST(RosterRows, LoadingARosterFromAServerDoesNothing)
{
    StudentList list = threeStudents();
    // The call reports false and leaves the three entries and the name in place, so a caller must
    // not expect a cleared or refreshed roster after it.
    EXPECT_FALSE(list.LoadFromDatabase());
    EXPECT_EQ(list.Students.size(), 3);
    EXPECT_EQ(list.Name, QStringLiteral("Class 4b"));
    EXPECT_EQ(StudentList::kStudentList_Loading(), QStringLiteral("Loading Students from Server..."));
}

TEST(BandAndDirectoryRows, EachIsOneRowNamingTheQuizWithItsValuesAsTheyAre)
{
    Quiz quiz;
    const auto band = EvaluationEntry(72.5, QStringLiteral("Good")).WriteToDatabase(quiz);
    EXPECT_EQ(band->TableName, QStringLiteral("evaluationentry"));
    EXPECT_EQ(ColumnNames(*band), Names({ "results_id", "min_score", "message" }));
    EXPECT_EQ(Column(*band, "results_id"), RowValue(static_cast<IDable*>(&quiz)));
    EXPECT_EQ(Column(*band, "min_score"), RowValue(72.5));
    EXPECT_EQ(Column(*band, "message"), RowValue(QStringLiteral("Good")));
    // Unlike a roster row, which points at its entry, a band row names no object in DestID.
    EXPECT_EQ(band->DestID, nullptr);

    LDAPInfo directory;
    // The three numbers 636, 1 and 3 differ from each other, as do the two flags, so a value
    // written to the wrong column shows up below.
    directory.ServerAddress = QStringLiteral("ldap.school.test");
    directory.ServerPort = 636;
    directory.SearchBase = QStringLiteral("dc=school");
    directory.UseSSL = true;
    directory.SearchScope = 1;
    directory.NameOption = 3;
    directory.UserIDAttribute = QStringLiteral("cn");
    directory.RequireAuthentication = false;
    const auto row = directory.WriteToDatabase(quiz);
    EXPECT_EQ(row->TableName, QStringLiteral("ldapinfo"));
    EXPECT_EQ(ColumnNames(*row),
        Names({ "results_id", "name_option", "require_authentication", "search_base", "search_scope",
            "server_address", "server_port", "user_id_attribute", "use_ssl" }));
    // The values are compared by position, so this array has to follow the column order checked
    // above. A new column needs an entry here and a higher bound in the loop.
    const RowValue expected[] = { RowValue(static_cast<IDable*>(&quiz)), RowValue(3), RowValue(false),
        RowValue(QStringLiteral("dc=school")), RowValue(1), RowValue(QStringLiteral("ldap.school.test")),
        RowValue(636), RowValue(QStringLiteral("cn")), RowValue(true) };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(row->Data->Columns().at(i).second, expected[i]) << i;
    EXPECT_EQ(row->DestID, nullptr);
}
