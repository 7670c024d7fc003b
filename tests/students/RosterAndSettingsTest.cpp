/*
 * Checks single roster entries closely, and the starting values of the objects around them. An
 * entry is turned into its binary record and back through two helpers, so a test can look at the
 * bytes and at the object that comes out of them. The record holds four texts, each behind a
 * one-byte length, which explains the size limits tested here. The password is enciphered on the
 * way out and deciphered on the way in. Server ID and quiz state belong to the object in memory
 * and are neither stored nor copied.
 */
#include "platform/RuntimeException.h"
#include "streams/Encryption.h"
#include "students/CheatMatch.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// An exception from WriteTo passes through to the caller, which the tests of oversized fields rely
// on.
QByteArray written(const StudentEntry& entry)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    entry.WriteTo(&buffer);
    return buffer.data();
}

StudentEntry readBack(const QByteArray& bytes)
{
    QBuffer buffer;
    // QBuffer ignores setData once it is open, so this has to come first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    StudentEntry entry;
    entry.ReadFrom(&buffer);
    return entry;
}

} // namespace

TEST(StudentEntry, NewEntryIsEmpty)
{
    StudentEntry entry;
    EXPECT_TRUE(entry.Name.isEmpty());
    EXPECT_TRUE(entry.Password.isEmpty());
    EXPECT_TRUE(entry.ID.isEmpty());
    EXPECT_TRUE(entry.Email.isEmpty());
    EXPECT_EQ(entry.quizUseStatus, 0);
    EXPECT_EQ(entry.quizUsePrevStudent, nullptr);
    EXPECT_EQ(entry.GetServerID(), 0);
}

// The length counts UTF-8 bytes, so the three letters of the last name need 4. An empty password
// is stored as a plain zero length, with no cipher text.
TEST(StudentEntry, RecordHasExactBytes)
{
    struct Case
    {
        const char* label;
        QString name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "all empty", QString(), QByteArray::fromHex("00000000") },
        { "Ann", QStringLiteral("Ann"), QByteArray::fromHex("03416e6e000000") },
        { "UTF-8 name", QStringLiteral("Zo\u00eb"), QByteArray::fromHex("045a6fc3ab000000") },
    };
    for (const Case& c : cases) {
        StudentEntry entry;
        entry.Name = c.name;
        EXPECT_EQ(written(entry).toHex(), c.bytes.toHex()) << c.label;
        const StudentEntry back = readBack(c.bytes);
        EXPECT_EQ(back.Name, c.name) << c.label;
        EXPECT_TRUE(back.Password.isEmpty()) << c.label;
    }
}

TEST(StudentEntry, PasswordIsEncipheredInTheRecordAndRoundTrips)
{
    StudentEntry entry;
    entry.Name = QStringLiteral("Ann");
    entry.Password = QStringLiteral("s\u00e9same");
    entry.ID = QStringLiteral("1234");
    entry.Email = QStringLiteral("ann@example.test");
    entry.ServerID = 9;

    const QByteArray bytes = written(entry);
    // The comparison works because Encrypt gives the same result for the same input each time.
    const QByteArray cipher = Encryption::Encrypt(entry.Password.toUtf8());
    QByteArray expected;
    // This is the order of the fields in the record. Each size fits into one byte, as the format
    // requires.
    for (const QByteArray& field : { entry.Name.toUtf8(), cipher, entry.ID.toUtf8(), entry.Email.toUtf8() }) {
        expected.append(char(field.size()));
        expected.append(field);
    }
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    EXPECT_FALSE(bytes.contains(entry.Password.toUtf8()));

    const StudentEntry back = readBack(bytes);
    EXPECT_EQ(back.Name, entry.Name);
    EXPECT_EQ(back.Password, entry.Password);
    EXPECT_EQ(back.ID, entry.ID);
    EXPECT_EQ(back.Email, entry.Email);
    // The entry had server ID 9; the record has no place for it, so a fresh entry's 0 remains.
    EXPECT_EQ(back.GetServerID(), 0);
}

TEST(StudentEntry, TooLongFieldsAreRefusedBeforeAnythingIsWritten)
{
    StudentEntry entry;
    entry.Name = QStringLiteral("Ann");
    entry.Email = QString(256, u'e');
    EXPECT_THROW(written(entry), RuntimeException);

    entry.Email = QString(255, u'e');
    // Four length bytes, the 3 of "Ann" and 255 for the address: the largest size a field may
    // have.
    EXPECT_EQ(written(entry).size(), 4 + 3 + 255);

    // The cipher text is twice the Base64 form with its line break: 93 bytes still fit, 94 not.
    entry.Email.clear();
    // 93 bytes give 124 Base64 characters, 126 with the line break and 252 when doubled. 94 bytes
    // give 128, 130 and 260, which is over 255. The limit for a password is thus far below that of
    // the other fields.
    entry.Password = QString(93, u'p');
    EXPECT_EQ(written(entry).size(), 4 + 3 + 252);
    entry.Password = QString(94, u'p');
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(entry.WriteTo(&buffer), RuntimeException);
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(StudentEntry, ReadingStopsQuietlyAtTheEnd)
{
    // The length says 5 but two bytes follow. The part that is there is kept and the later fields
    // stay empty, without an exception.
    const StudentEntry cut = readBack(QByteArray::fromHex("05416e"));
    EXPECT_EQ(cut.Name, QStringLiteral("An"));
    EXPECT_TRUE(cut.Password.isEmpty());
    EXPECT_TRUE(cut.ID.isEmpty());
    EXPECT_TRUE(cut.Email.isEmpty());

    StudentEntry untouched;
    untouched.Name = QStringLiteral("kept");
    // A null device is ignored in both directions, while LDAPInfo and EvaluationEntry throw.
    untouched.ReadFrom(nullptr);
    untouched.WriteTo(nullptr);
    EXPECT_EQ(untouched.Name, QStringLiteral("kept"));
}

TEST(StudentEntry, CopyPasswordKindsAndServerID)
{
    StudentEntry entry;
    entry.Name = QStringLiteral("Ann");
    entry.Password = QStringLiteral("pw");
    entry.ID = QStringLiteral("id");
    entry.Email = QStringLiteral("e@example.test");
    entry.quizUseStatus = 3;
    entry.quizUsePrevStudent = std::make_shared<studentRecord>();
    // Goes through the IDable interface, to show that it reaches the entry's own server ID.
    IDable& idable = entry;
    idable.SetServerID(4, 2);
    EXPECT_EQ(idable.GetServerID(), 4);

    const auto copy = entry.MakeCopy();
    EXPECT_EQ(copy->Name, entry.Name);
    EXPECT_EQ(copy->Password, entry.Password);
    EXPECT_EQ(copy->ID, entry.ID);
    EXPECT_EQ(copy->Email, entry.Email);
    // The entry has values in all three of these fields, so the copy's 0 and null show that
    // MakeCopy leaves them out.
    EXPECT_EQ(copy->ServerID, 0);
    EXPECT_EQ(copy->quizUseStatus, 0);
    EXPECT_EQ(copy->quizUsePrevStudent, nullptr);

    // The option picks the text that serves as password: 0 the password, 1 the ID, 2 the email
    // address. The other values tried, 3 and -1, give an empty text and no error.
    const QString expected[] = { entry.Password, entry.ID, entry.Email, QString(), QString() };
    const int32_t options[] = { 0, 1, 2, 3, -1 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entry.GetPassword(options[i]), expected[i]) << options[i];
}

TEST(RosterAndSettings, NewObjectsHaveTheirDefaults)
{
    StudentList list;
    EXPECT_TRUE(list.Students.isEmpty());
    EXPECT_TRUE(list.Name.isEmpty());
    EXPECT_EQ(list.GetServerID(), 0);
    list.SetServerID(5, 1);
    EXPECT_EQ(list.GetServerID(), 5);

    const EvaluationEntry band;
    EXPECT_EQ(band.MinScore, 0.0);
    EXPECT_TRUE(band.Message.isEmpty());
    const EvaluationEntry set(72.5, QStringLiteral("Good"));
    EXPECT_EQ(set.MinScore, 72.5);
    EXPECT_EQ(set.Message, QStringLiteral("Good"));

    // The exact line and bytes expected of a default LDAPInfo in the roster writer tests contain
    // these values, so a changed default has to be changed there as well.
    const LDAPInfo ldap;
    EXPECT_TRUE(ldap.ServerAddress.isEmpty());
    EXPECT_EQ(ldap.ServerPort, 389);
    EXPECT_TRUE(ldap.SearchBase.isEmpty());
    EXPECT_FALSE(ldap.UseSSL);
    EXPECT_EQ(ldap.SearchScope, 2);
    EXPECT_EQ(ldap.NameOption, 0);
    EXPECT_EQ(ldap.UserIDAttribute, QStringLiteral("uid"));
    EXPECT_TRUE(ldap.RequireAuthentication);
    EXPECT_TRUE(ldap.CachedStudents.isEmpty());

    const CheatMatch match;
    EXPECT_EQ(match.PrototypeStudent, nullptr);
    EXPECT_TRUE(match.OtherStudents.isEmpty());
}
