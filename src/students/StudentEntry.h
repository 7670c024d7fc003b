#pragma once

#include "server/IDable.h"

#include <QString>
#include <cstdint>
#include <memory>

class DatabaseInsertAction;
class QIODevice;
class SmartStream;
class StudentList;
class pgSQLRecordSet;
class studentRecord;

// One student on a teacher's class roster.
class StudentEntry : public IDable
{
public:
    StudentEntry();
    ~StudentEntry() override;

    QString Name;
    // Plain text while in memory, enciphered only in the roster record; never logged or shown.
    QString Password;
    QString ID;
    QString Email;
    int32_t quizUseStatus = 0;
    std::shared_ptr<studentRecord> quizUsePrevStudent;
    int32_t ServerID = 0;

    // The roster entry record: four strings of one length byte and up to 255 bytes each, the
    // name, the enciphered password, the identifier and the e-mail, all UTF-8. Nothing happens
    // without a device. A text too long for its length byte is refused with a RuntimeException
    // before anything is written. Reading stops quietly at the end of the device: the fields not
    // reached are read as empty texts.
    void WriteTo(QIODevice* stream) const;
    void ReadFrom(QIODevice* stream);

    // A new entry with the same four texts (no server identifier, no status).
    std::shared_ptr<StudentEntry> MakeCopy() const;

    // Entries write no records of their own; the stream is not touched.
    void WriteToStream(SmartStream* stream) const;

    // The field that serves as the sign-in secret: 0 Password, 1 ID, 2 Email, other: empty.
    QString GetPassword(int32_t option) const;

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

    // --- Rows of a results server (RosterRows.cpp) ---
    // The entry's "serverliststudents" row (DestID the entry): name, id, e-mail and the
    // password as the entry holds it, then "list_id": the list itself, or a list identifier.
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(StudentList& list);
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(int32_t listID);
    // The four texts and the server identifier from the table's current row; the cursor stays.
    void readFromRecordSet(const pgSQLRecordSet& rows);
};
