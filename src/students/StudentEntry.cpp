/*
 * Holds one roster student and carries the entry in a binary form of four P-strings: name,
 * enciphered password, identifier and e-mail address. ReadFrom takes them in the same order and
 * deciphers the password, so in memory it is plain text. The server's number for the entry is kept
 * apart and is not part of that form.
 */
#include "students/StudentEntry.h"

#include "platform/RuntimeException.h"
#include "streams/BinaryForm.h"
#include "streams/Encryption.h"
#include "students/studentRecord.h"

#include <QIODevice>

StudentEntry::StudentEntry() = default;

StudentEntry::~StudentEntry() = default;

void StudentEntry::WriteTo(QIODevice* stream) const
{
    // A null device is silently ignored here and in ReadFrom, whereas EvaluationEntry and LDAPInfo
    // throw for one.
    if (!stream)
        return;
    // Built whole first, so that a field that does not fit leaves nothing half written.
    QByteArray bytes;
    BinaryForm::AppendPString(bytes, Name.toUtf8(), "StudentEntry.WriteTo: the name");
    // The P-string limit applies to the enciphered bytes, not to the password as typed.
    BinaryForm::AppendPString(
        bytes, Encryption::Encrypt(Password.toUtf8()), "StudentEntry.WriteTo: the enciphered password");
    BinaryForm::AppendPString(bytes, ID.toUtf8(), "StudentEntry.WriteTo: the identifier");
    BinaryForm::AppendPString(bytes, Email.toUtf8(), "StudentEntry.WriteTo: the e-mail address");
    if (stream->write(bytes) != bytes.size())
        throw RuntimeException(QStringLiteral("StudentEntry.WriteTo: the stream refused the write."));
}

void StudentEntry::ReadFrom(QIODevice* stream)
{
    if (!stream)
        return;
    // At the end of the stream a field reads as what is there, possibly nothing.
    Name = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    // Deciphering must come before the UTF-8 decoding, the reverse of WriteTo; decoding enciphered
    // bytes first could replace some of them.
    Password = QString::fromUtf8(Encryption::Decrypt(BinaryForm::ReadPString(*stream)));
    ID = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    Email = QString::fromUtf8(BinaryForm::ReadPString(*stream));
}

// ServerID is not copied, so the copy has the value of a newly made entry.
std::shared_ptr<StudentEntry> StudentEntry::MakeCopy() const
{
    auto copy = std::make_shared<StudentEntry>();
    copy->Name = Name;
    copy->Password = Password;
    copy->ID = ID;
    copy->Email = Email;
    return copy;
}

void StudentEntry::WriteToStream(SmartStream* /*stream*/) const
{ }

QString StudentEntry::GetPassword(int32_t option) const
{
    // Uses the shared rule in studentRecord, so the meaning of option is not repeated here.
    return studentRecord::PasswordField(option, Password, ID, Email);
}

int32_t StudentEntry::GetServerID() const
{
    return ServerID;
}

// The type is ignored: whatever a caller passes, the one ServerID is replaced.
void StudentEntry::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}
