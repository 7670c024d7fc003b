#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class DatabaseInsertAction;
class QIODevice;
class Quiz;
class SmartStream;

// A student found in the school directory; the cache of them is carried but never filled.
class LDAPStudent;

// A quiz's school-directory settings. The client carries them; it never contacts the directory.
class LDAPInfo
{
public:
    LDAPInfo();
    ~LDAPInfo();

    QString ServerAddress;
    int32_t ServerPort = 389;
    QString SearchBase;
    bool UseSSL = false;
    int32_t SearchScope = 2; // 0 base entry, 1 one level, 2 whole subtree
    int32_t NameOption = 0;
    QString UserIDAttribute = QStringLiteral("uid");
    bool RequireAuthentication = true;
    QList<std::shared_ptr<LDAPStudent>> CachedStudents;

    // The separator of the one-line form: grave accent, asterisk, apostrophe, commercial at.
    static const QString kFieldSeparator;

    // Records 70 to 77, one per setting, in code order.
    void WriteToStream(SmartStream& stream) const;
    // The settings' own binary form: address (P-string of UTF-8), port (4 bytes, unsigned),
    // scope (signed byte), search base (P-string), name option (signed byte), user-identifier
    // attribute (P-string), secure connection and authentication (Boolean bytes); never
    // enciphered, 11 bytes with empty texts. A text longer than 255 bytes is refused before
    // anything is written. NilObjectException without a device.
    void WriteTo(QIODevice* stream) const;
    // Reads the binary form, replacing the eight settings; at the end of the stream the fields not
    // reached read as empty texts, 0 and false.
    void ReadFrom(QIODevice* stream);
    // A copy of the eight settings; the copy's cache is its own, empty.
    std::shared_ptr<LDAPInfo> MakeCopy() const;
    // The one-line form: address, port, scope, search base, name option, user-identifier
    // attribute, secure connection ("1"/"0") and authentication ("1"/"0"), joined by
    // kFieldSeparator. The form has no escape: a value holding the separator cannot travel in it.
    QString ToString() const;
    // Takes the settings from the one-line form. Fewer than eight fields change nothing; fields
    // after the eighth are ignored; a number field that holds no number gives 0, a Boolean field
    // is true only for "1".
    void FromString(const QString& text);

    // The settings' "ldapinfo" row (BandDirectoryRows.cpp): "results_id" the quiz, then the
    // eight settings. No DestID: the settings keep no identifier.
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(Quiz& quiz) const;
};
