#include "students/StudentEntry.h"

#include "streams/Encryption.h"
#include "students/studentRecord.h"
#include "util/RuntimeException.h"

#include <QIODevice>

namespace {

constexpr qsizetype kMaxPStringLength = 255;

// Checks every field first so that a refused entry leaves nothing half written.
void checkFits(const QByteArray& bytes, const char* field)
{
    if (bytes.size() > kMaxPStringLength) {
        throw RuntimeException(
            QStringLiteral("StudentEntry.WriteTo: %1 is %2 bytes long; a roster record holds at most 255.")
                .arg(QString::fromUtf8(field))
                .arg(bytes.size()));
    }
}

void writePString(QIODevice& stream, const QByteArray& bytes)
{
    const char length = static_cast<char>(static_cast<unsigned char>(bytes.size()));
    if (!stream.putChar(length) || stream.write(bytes) != bytes.size())
        throw RuntimeException(QStringLiteral("StudentEntry.WriteTo: the stream refused the write."));
}

// One length byte and that many bytes; at the end of the stream, what is there (possibly nothing).
QByteArray readPString(QIODevice& stream)
{
    char length = 0;
    if (!stream.getChar(&length))
        return QByteArray();
    return stream.read(static_cast<unsigned char>(length));
}

} // namespace

StudentEntry::StudentEntry() = default;

StudentEntry::~StudentEntry() = default;

void StudentEntry::WriteTo(QIODevice* stream) const
{
    if (!stream)
        return;
    const QByteArray name = Name.toUtf8();
    const QByteArray password = Encryption::Encrypt(Password.toUtf8());
    const QByteArray id = ID.toUtf8();
    const QByteArray email = Email.toUtf8();
    checkFits(name, "the name");
    checkFits(password, "the enciphered password");
    checkFits(id, "the identifier");
    checkFits(email, "the e-mail address");
    writePString(*stream, name);
    writePString(*stream, password);
    writePString(*stream, id);
    writePString(*stream, email);
}

void StudentEntry::ReadFrom(QIODevice* stream)
{
    if (!stream)
        return;
    Name = QString::fromUtf8(readPString(*stream));
    Password = QString::fromUtf8(Encryption::Decrypt(readPString(*stream)));
    ID = QString::fromUtf8(readPString(*stream));
    Email = QString::fromUtf8(readPString(*stream));
}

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
    switch (option) {
    case 0:
        return Password;
    case 1:
        return ID;
    case 2:
        return Email;
    default:
        return QString();
    }
}

int32_t StudentEntry::GetServerID() const
{
    return ServerID;
}

void StudentEntry::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}
