/*
 * Turns student rosters into insert actions and reads a single entry back from a result row. A
 * roster goes either with a quiz, as "liststudents" rows tied by "results_id", or on its own, as a
 * "serverlists" row followed by "serverliststudents" rows tied by "list_id". rosterEntryRow fills
 * the columns the student tables share, and its callers add the one that names the owner. The
 * actions are returned, not run.
 */
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowReading.h"
#include "server/pgSQLRecordSet.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "util/LocalizedText.h"

namespace {

// The entry's four texts, in the order both roster tables take them. The password goes as the
// entry holds it: the results server keeps it.
std::shared_ptr<DatabaseInsertAction> rosterEntryRow(const QString& table, StudentEntry& entry)
{
    // Make gets the entry as a plain pointer, which does not keep the entry alive.
    auto action = DatabaseInsertAction::Make(table, &entry);
    action->Data->Set(QStringLiteral("name"), entry.Name);
    action->Data->Set(QStringLiteral("id"), entry.ID);
    action->Data->Set(QStringLiteral("email"), entry.Email);
    action->Data->Set(QStringLiteral("thepassword"), entry.Password);
    return action;
}

// Runs over the whole list before any row is built, so the loops that follow can dereference each
// entry. The position in the message counts from 0: a null third entry is reported as entry 2.
void checkRosterEntries(const QList<std::shared_ptr<StudentEntry>>& entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i))
            throw NilObjectException(QStringLiteral("StudentList.WriteToDatabase: entry %1 is nil.").arg(i));
    }
}

} // namespace

// Ties the row to the list object itself; the overload below serves callers that have only the
// list's number.
std::shared_ptr<DatabaseInsertAction> StudentEntry::WriteToDatabase(StudentList& list)
{
    auto action = rosterEntryRow(QStringLiteral("serverliststudents"), *this);
    action->Data->Set(QStringLiteral("list_id"), static_cast<IDable*>(&list));
    return action;
}

std::shared_ptr<DatabaseInsertAction> StudentEntry::WriteToDatabase(int32_t listID)
{
    auto action = rosterEntryRow(QStringLiteral("serverliststudents"), *this);
    action->Data->Set(QStringLiteral("list_id"), listID);
    return action;
}

void StudentEntry::readFromRecordSet(const pgSQLRecordSet& rows)
{
    // The column names must match those rosterEntryRow writes.
    Name = rows.Field(QStringLiteral("name"));
    ID = rows.Field(QStringLiteral("id"));
    Email = rows.Field(QStringLiteral("email"));
    Password = rows.Field(QStringLiteral("thepassword"));
    // The 1 has no effect here, since StudentEntry::SetServerID ignores its type.
    SetServerID(RowReading::Whole(rows.Field(QStringLiteral("server_id"))), 1);
}

QList<std::shared_ptr<DatabaseInsertAction>> StudentList::WriteToDatabase(Quiz& quiz)
{
    checkRosterEntries(Students);
    QList<std::shared_ptr<DatabaseInsertAction>> actions;
    // as_const keeps the loop from detaching the shared list, which would copy it.
    for (const auto& entry : std::as_const(Students)) {
        auto action = rosterEntryRow(QStringLiteral("liststudents"), *entry);
        action->Data->Set(QStringLiteral("results_id"), static_cast<IDable*>(&quiz));
        actions.append(action);
    }
    return actions;
}

// Gives one action more than there are students: three students make four actions, and an empty
// list still makes its own row. The quiz overload gives an empty result for an empty list.
QList<std::shared_ptr<DatabaseInsertAction>> StudentList::WriteToDatabase()
{
    checkRosterEntries(Students);
    QList<std::shared_ptr<DatabaseInsertAction>> actions;
    auto listRow = DatabaseInsertAction::Make(QStringLiteral("serverlists"), this);
    listRow->Data->Set(QStringLiteral("name"), Name);
    // The list's row goes first, since the student rows after it refer to the list through
    // "list_id".
    actions.append(listRow);
    for (const auto& entry : std::as_const(Students))
        actions.append(entry->WriteToDatabase(*this));
    return actions;
}

bool StudentList::LoadFromDatabase()
{
    return false;
}

const LocalizedText::Text StudentList::kStudentList_Loading(
    u"StudentList.kStudentList_Loading", u"Loading Students from Server...");
