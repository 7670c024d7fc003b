#pragma once

#include "server/IDable.h"
#include "util/LocalizedText.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class DatabaseInsertAction;
class QIODevice;
class Quiz;
class SmartStream;
class StudentEntry;

// A named class roster.
class StudentList : public IDable
{
public:
    StudentList();
    ~StudentList() override;

    QList<std::shared_ptr<StudentEntry>> Students; // 0-based, in roster order
    QString Name;

    // The roster file record: the name (P-string of UTF-8), the number of entries (Int32), then
    // each entry's record (StudentEntry::WriteTo). Empty elements are first removed from the
    // roster itself. Nothing happens without a device; the record is written whole or, when a
    // text does not fit its string, not at all (RuntimeException).
    void WriteTo(QIODevice* stream);
    // Replaces the name and the entries with the record read from the device. Reading stops after
    // the entry during which the device reaches its end, or after any entry once userCancelled
    // answers true, so a short record gives fewer entries than its count, without an error. A
    // count of 0 or less reads none. NilObjectException without a device (the roster unchanged).
    void ReadFrom(QIODevice* stream, const std::function<bool()>& userCancelled = {});

    // The 0-based position of the first entry with that name, ignoring case; -1 when none.
    // NilObjectException when the roster holds an empty element.
    int32_t IndexOf(const QString& name) const;
    // A new roster with the same name and a copy of every entry; a copy is a new roster to a
    // results server, so its server identifier is 0. NilObjectException on an empty element.
    std::shared_ptr<StudentList> MakeCopy() const;
    // Rosters travel in results records of other programs only: this writes nothing.
    void WriteToStream(SmartStream& stream) const;

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

    // --- Rows of a results server (RosterRows.cpp) ---
    // The roster of a quiz's results: one "liststudents" row per entry, in roster order, each
    // naming its entry as DestID and the quiz in "results_id". NilObjectException, before any
    // row is made, for an empty element.
    QList<std::shared_ptr<DatabaseInsertAction>> WriteToDatabase(Quiz& quiz);
    // A roster kept on the server by itself: its "serverlists" row (DestID the list), then one
    // "serverliststudents" row per entry naming the list. NilObjectException as above.
    QList<std::shared_ptr<DatabaseInsertAction>> WriteToDatabase();
    // This client loads no roster from a server: false, and the roster unchanged.
    bool LoadFromDatabase();
    static const LocalizedText::Text kStudentList_Loading;

private:
    const StudentEntry& entryAt(qsizetype position, const char* operation) const;

    int32_t mServerID = 0;
};
