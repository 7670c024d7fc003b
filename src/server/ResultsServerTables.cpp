/*
 * Holds a fixed list of table and column names and answers lookups against it. The list is built
 * once, on first use, and is not changed afterwards, so the lookups read it in place. A column
 * query first finds the table's entry and then searches only that entry's names, so a column is
 * known only together with its table. The test for secret columns stands apart: it looks at the
 * column name alone and does not consult the list.
 */
#include "server/ResultsServerTables.h"

#include <QList>
#include <utility>

namespace ResultsServerTables {

namespace {

// One entry of the list. The same column name may occur in several entries, as question_id does,
// so a column is looked up through its table.
struct TableColumns
{
    QString table;
    QStringList columns;
};

const QList<TableColumns>& allTables()
{
    // A function-local static is initialized on the first call, and C++ guards that initialization
    // against concurrent callers. The order of the entries is the order Tables() returns, and the
    // order of the names within an entry is the order Columns() returns, so moving one changes
    // those results.
    static const QList<TableColumns> tables = {
        { QStringLiteral("fileresources"),
            { QStringLiteral("rtype"), QStringLiteral("name"), QStringLiteral("filename"),
                QStringLiteral("filedata"), QStringLiteral("question_id"), QStringLiteral("results_id") } },
        { QStringLiteral("textresources"),
            { QStringLiteral("rtype"), QStringLiteral("name"), QStringLiteral("textdata"),
                QStringLiteral("question_id"), QStringLiteral("results_id") } },
        { QStringLiteral("questions"),
            { QStringLiteral("essay_is_single_line"), QStringLiteral("true_false_answer"),
                QStringLiteral("mc_correct_answer"), QStringLiteral("point_value"),
                QStringLiteral("question"), QStringLiteral("question_type"),
                QStringLiteral("styled_question"), QStringLiteral("ta_correct_answer"),
                QStringLiteral("ta_answer_type"), QStringLiteral("nm_correct_answer"),
                QStringLiteral("nm_calculator_type"), QStringLiteral("nm_full_allow"),
                QStringLiteral("nm_full_allow_is_percent"), QStringLiteral("nm_full_allow_range_type"),
                QStringLiteral("nm_partial_do_allow"), QStringLiteral("nm_partial_award_amt"),
                QStringLiteral("nm_partial_award_type"), QStringLiteral("nm_partial_allow"),
                QStringLiteral("nm_partial_allow_is_percent"), QStringLiteral("nm_partial_allow_range_type"),
                QStringLiteral("wrong_answer_explanation"), QStringLiteral("results_id"),
                QStringLiteral("idx") } },
        { QStringLiteral("surveychoices"),
            { QStringLiteral("idx"), QStringLiteral("question_id"), QStringLiteral("choice_text") } },
        { QStringLiteral("matches"),
            { QStringLiteral("idx"), QStringLiteral("question_id"), QStringLiteral("match1_text"),
                QStringLiteral("match2_text") } },
        { QStringLiteral("choices"),
            { QStringLiteral("idx"), QStringLiteral("question_id"), QStringLiteral("choice_text"),
                QStringLiteral("styled_choice_text") } },
        { QStringLiteral("additionaltaanswers"),
            { QStringLiteral("question_id"), QStringLiteral("additional_answer") } },
        { QStringLiteral("selectcorrectanswers"),
            { QStringLiteral("question_id"), QStringLiteral("correct_index") } },
        { QStringLiteral("resultsstudents"),
            { QStringLiteral("results_id"), QStringLiteral("name"), QStringLiteral("id"),
                QStringLiteral("email"), QStringLiteral("thepassword"),
                QStringLiteral("ldap_distinguished_name"), QStringLiteral("timetaken"),
                QStringLiteral("gradernotes") } },
        { QStringLiteral("answergiven"),
            { QStringLiteral("question_id"), QStringLiteral("student_id"), QStringLiteral("mc_answer_given"),
                QStringLiteral("ta_answer_given"), QStringLiteral("tg_answer_given"),
                QStringLiteral("tg_notes"), QStringLiteral("tg_points"), QStringLiteral("tf_answer_given"),
                QStringLiteral("match1"), QStringLiteral("match2"), QStringLiteral("select_answer_given"),
                QStringLiteral("nm_answer_given"), QStringLiteral("sv_answer_given") } },
        { QStringLiteral("forcecorrect"),
            { QStringLiteral("question_id"), QStringLiteral("student_id"),
                QStringLiteral("force_correct") } },
        { QStringLiteral("evaluationentry"),
            { QStringLiteral("results_id"), QStringLiteral("min_score"), QStringLiteral("message") } },
        { QStringLiteral("ldapinfo"),
            { QStringLiteral("results_id"), QStringLiteral("name_option"),
                QStringLiteral("require_authentication"), QStringLiteral("search_base"),
                QStringLiteral("search_scope"), QStringLiteral("server_address"),
                QStringLiteral("server_port"), QStringLiteral("user_id_attribute"),
                QStringLiteral("use_ssl") } },
        { QStringLiteral("liststudents"),
            { QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("email"),
                QStringLiteral("thepassword"), QStringLiteral("results_id") } },
        { QStringLiteral("serverlists"), { QStringLiteral("name") } },
        { QStringLiteral("serverliststudents"),
            { QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("email"),
                QStringLiteral("thepassword"), QStringLiteral("list_id") } },
    };
    return tables;
}

// Walks the list from the front and returns the first entry with exactly that name, so a second
// entry for the same table would never be found. The pointer leads into the static list: callers
// read through it and must not delete it.
const TableColumns* findTable(QStringView table)
{
    for (const auto& entry : allTables()) {
        if (entry.table == table)
            return &entry;
    }
    // Null is how an unknown table is told apart; each caller turns it into its own answer, an
    // empty list or false.
    return nullptr;
}

} // namespace

// Gathers the names anew at each call, so the caller gets a list of its own.
QStringList Tables()
{
    QStringList names;
    for (const auto& entry : allTables())
        names.append(entry.table);
    return names;
}

QStringList Columns(QStringView table)
{
    const TableColumns* entry = findTable(table);
    // The list is returned by value, so a caller's change to it leaves the static entry alone.
    // Since each listed table has at least one column (serverlists has just one), an empty result
    // means that the table is unknown.
    return entry ? entry->columns : QStringList();
}

bool IsKnownTable(QStringView table)
{
    return findTable(table) != nullptr;
}

bool IsKnownColumn(QStringView table, QStringView column)
{
    const TableColumns* entry = findTable(table);
    // An unknown table ends the search here, before the entry is dereferenced. For a known one,
    // "liststudents" with "email" matches at the third name and gives true, while "matches" with
    // "email" compares all four names and gives false.
    if (!entry)
        return false;
    for (const auto& name : entry->columns) {
        if (name == column)
            return true;
    }
    return false;
}

bool IsSecretColumn(QStringView column)
{
    // No table is needed, so one test covers resultsstudents, liststudents and serverliststudents
    // alike. A further secret column added to the list must be added here too, as nothing in the
    // list marks it.
    return column == u"thepassword";
}

} // namespace ResultsServerTables
