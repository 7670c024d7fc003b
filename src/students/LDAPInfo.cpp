/*
 * Carries a quiz's directory settings in three forms: coded records on a SmartStream, a binary
 * form on a QIODevice, and a single line of text. The eight settings are listed by hand in each
 * writer, in each reader and in MakeCopy, so a new setting has to be added to them all. The record
 * order differs from the order of the other two forms. CachedStudents is left out of every form.
 */
#include "students/LDAPInfo.h"

#include "platform/RuntimeException.h"
#include "streams/BSpacket.h"
#include "streams/BinaryForm.h"
#include "streams/RecordCodes.h"
#include "streams/RecordWriting.h"
#include "streams/SmartStream.h"
#include "util/General.h"
#include "util/NumberText.h"
#include "util/Val.h"

#include <QIODevice>
#include <QStringList>

namespace {

// The settings' texts stand in the first string of a four-string record.
void writeText(SmartStream& stream, int32_t code, const QString& text, const QString& field)
{
    BSpacket packet(code, BSpacket::kFourStrings);
    packet.bString = text.toUtf8();
    RecordWriting::WritePacket(stream, packet, field, QString());
}

} // namespace

// ToString and FromString must share this value. Search bases such as "ou=staff,dc=school" contain
// commas and equals signs, so neither of those could separate the fields.
const QString LDAPInfo::kFieldSeparator = QStringLiteral("`*'@");

LDAPInfo::LDAPInfo() = default;

LDAPInfo::~LDAPInfo() = default;

void LDAPInfo::WriteToStream(SmartStream& stream) const
{
    writeText(
        stream, RecordCode::kDirectoryServerAddress, ServerAddress, QStringLiteral("LDAPInfo.ServerAddress"));
    // The port travels as number text in a string record, while the scope and the name option
    // below go out as byte records.
    writeText(stream, RecordCode::kDirectoryServerPort, General::Str(ServerPort),
        QStringLiteral("LDAPInfo.ServerPort"));
    writeText(stream, RecordCode::kDirectorySearchBase, SearchBase, QStringLiteral("LDAPInfo.SearchBase"));
    RecordWriting::WriteBoolean(stream, RecordCode::kDirectoryUseSSL, UseSSL);
    RecordWriting::WriteByte(
        stream, RecordCode::kDirectorySearchScope, SearchScope, QStringLiteral("LDAPInfo.SearchScope"));
    RecordWriting::WriteByte(
        stream, RecordCode::kDirectoryNameOption, NameOption, QStringLiteral("LDAPInfo.NameOption"));
    writeText(stream, RecordCode::kDirectoryUserIDAttribute, UserIDAttribute,
        QStringLiteral("LDAPInfo.UserIDAttribute"));
    RecordWriting::WriteBoolean(stream, RecordCode::kDirectoryRequireAuthentication, RequireAuthentication);
}

void LDAPInfo::WriteTo(QIODevice* stream) const
{
    if (!stream)
        throw NilObjectException(QStringLiteral("LDAPInfo.WriteTo: stream is nil."));
    // The scope comes before the search base here, and the two flags last.
    QByteArray bytes;
    // The length limit applies to the UTF-8 bytes, not the characters: 128 two-byte letters make
    // 256 bytes and are refused. The refusal comes before the single write below, so the device
    // receives nothing.
    BinaryForm::AppendPString(bytes, ServerAddress.toUtf8(), "LDAPInfo.WriteTo: the server address");
    BinaryForm::AppendInt32(bytes, ServerPort);
    // The scope and the name option take one signed byte each, which holds only -128 to 127,
    // although the members are 32 bits wide.
    BinaryForm::AppendInt8(bytes, SearchScope);
    BinaryForm::AppendPString(bytes, SearchBase.toUtf8(), "LDAPInfo.WriteTo: the search base");
    BinaryForm::AppendInt8(bytes, NameOption);
    BinaryForm::AppendPString(
        bytes, UserIDAttribute.toUtf8(), "LDAPInfo.WriteTo: the user-identifier attribute");
    BinaryForm::AppendBoolean(bytes, UseSSL);
    BinaryForm::AppendBoolean(bytes, RequireAuthentication);
    // A short count is treated as a failure, but the device may already have taken part of the
    // bytes.
    if (stream->write(bytes) != bytes.size()) {
        throw RuntimeException(QStringLiteral("LDAPInfo.WriteTo: the stream could not be written: %1")
                                   .arg(stream->errorString()));
    }
}

void LDAPInfo::ReadFrom(QIODevice* stream)
{
    if (!stream)
        throw NilObjectException(QStringLiteral("LDAPInfo.ReadFrom: stream is nil."));
    // The form has no field tags, so these reads must keep exactly the order of WriteTo; one field
    // out of place shifts everything after it.
    ServerAddress = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    // Stored unsigned; the same 32 bits make the signed port.
    ServerPort = BinaryForm::ReadInt32(*stream);
    SearchScope = BinaryForm::ReadInt8(*stream);
    SearchBase = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    NameOption = BinaryForm::ReadInt8(*stream);
    UserIDAttribute = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    UseSSL = BinaryForm::ReadBoolean(*stream);
    RequireAuthentication = BinaryForm::ReadBoolean(*stream);
}

std::shared_ptr<LDAPInfo> LDAPInfo::MakeCopy() const
{
    // Copied setting by setting, because the class's own copy constructor would also share the
    // cached students. A setting missing from this list would silently keep its default in the
    // copy.
    auto copy = std::make_shared<LDAPInfo>();
    copy->ServerAddress = ServerAddress;
    copy->ServerPort = ServerPort;
    copy->SearchBase = SearchBase;
    copy->SearchScope = SearchScope;
    copy->NameOption = NameOption;
    copy->UserIDAttribute = UserIDAttribute;
    copy->RequireAuthentication = RequireAuthentication;
    copy->UseSSL = UseSSL;
    return copy;
}

QString LDAPInfo::ToString() const
{
    // FromString finds the fields by position, so this order is part of the format. With | in
    // place of the separator, the default settings read |389|2||0|uid|0|1, where the address and
    // the search base are empty.
    const QStringList fields {
        ServerAddress,
        General::Str(ServerPort),
        General::Str(SearchScope),
        SearchBase,
        General::Str(NameOption),
        UserIDAttribute,
        General::booleanToString(UseSSL),
        General::booleanToString(RequireAuthentication),
    };
    return fields.join(kFieldSeparator);
}

void LDAPInfo::FromString(const QString& text)
{
    // split keeps empty parts, so an empty address or search base still holds its place and seven
    // separators give eight fields.
    const QStringList fields = text.split(kFieldSeparator);
    // Checked before the first assignment, so a short text cannot leave the settings half
    // replaced.
    if (fields.size() < 8)
        return;
    ServerAddress = fields.at(0);
    ServerPort = ValInt32(fields.at(1));
    SearchScope = ValInt32(fields.at(2));
    SearchBase = fields.at(3);
    NameOption = ValInt32(fields.at(4));
    UserIDAttribute = fields.at(5);
    UseSSL = fields.at(6) == QLatin1String("1");
    RequireAuthentication = fields.at(7) == QLatin1String("1");
}
