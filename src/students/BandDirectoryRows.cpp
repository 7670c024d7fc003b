/*
 * Turns a quiz's evaluation bands and directory settings into insert actions, one row per object.
 * Nothing is sent here: the caller gets the filled action. Both rows point to their quiz through
 * the "results_id" column.
 */
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"

std::shared_ptr<DatabaseInsertAction> EvaluationEntry::WriteToDatabase(Quiz& quiz) const
{
    auto action = DatabaseInsertAction::Make(QStringLiteral("evaluationentry"));
    // The quiz is handed over as an IDable pointer, not as a number.
    action->Data->Set(QStringLiteral("results_id"), static_cast<IDable*>(&quiz));
    action->Data->Set(QStringLiteral("min_score"), MinScore);
    action->Data->Set(QStringLiteral("message"), Message);
    return action;
}

std::shared_ptr<DatabaseInsertAction> LDAPInfo::WriteToDatabase(Quiz& quiz) const
{
    auto action = DatabaseInsertAction::Make(QStringLiteral("ldapinfo"));
    // A reference into the action, so the values set below are part of what is returned.
    // CachedStudents has no column here.
    RowData& row = *action->Data;
    row.Set(QStringLiteral("results_id"), static_cast<IDable*>(&quiz));
    row.Set(QStringLiteral("name_option"), NameOption);
    row.Set(QStringLiteral("require_authentication"), RequireAuthentication);
    row.Set(QStringLiteral("search_base"), SearchBase);
    row.Set(QStringLiteral("search_scope"), SearchScope);
    row.Set(QStringLiteral("server_address"), ServerAddress);
    row.Set(QStringLiteral("server_port"), ServerPort);
    row.Set(QStringLiteral("user_id_attribute"), UserIDAttribute);
    row.Set(QStringLiteral("use_ssl"), UseSSL);
    return action;
}
