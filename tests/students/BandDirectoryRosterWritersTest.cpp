/*
 * Pins down how evaluation bands, directory settings and class rosters are written out and read
 * back. Three forms are covered: numbered packets sent to a stream, a single line of text for the
 * directory settings, and binary records on a Qt device. Many tests compare exact bytes, since a
 * changed order, width or default would make data that is already stored unreadable. Others write
 * a value, read it into an object that already holds different content and compare the two, so a
 * field the reader skips shows up. The rest cover short, oversized, cancelled and refused input,
 * where the classes differ in whether they throw or stay silent.
 */
#include "platform/RuntimeException.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "support/CommaLocale.h"
#include "support/FailingDevice.h"
#include "support/RecordingStream.h"

#include <QBuffer>
#include <bit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the band through the same WriteToStream as the packet tests, but into a buffer, so the
// bytes themselves can be compared.
QByteArray lineForm(const EvaluationEntry& band)
{
    SmartWriteBuffer buffer;
    band.WriteToStream(buffer);
    return buffer.GetBinaryData(true);
}

std::shared_ptr<StudentEntry> entry(const QString& name)
{
    auto e = std::make_shared<StudentEntry>();
    e->Name = name;
    return e;
}

} // namespace

// The minimum goes out as text in the third string of packet 56, multiplied by 1000: 0.725 becomes
// 725. A remaining fraction is kept and written with a point, so 0.0005 becomes 0.5 even under a
// locale that uses a comma.
TEST(EvaluationEntryPackets, MinimumTravelsTimes1000AndTheMessageFollows)
{
    const CommaLocale comma; // the minimum's text must not depend on the desktop's locale
    const struct
    {
        double minimum;
        const char* text;
    } cases[] = { { 0.725, "725" }, { 0.09, "90" }, { 0, "0" }, { -12.5, "-12500" }, { 90, "90000" },
        { 0.0005, "0.5" } };
    for (const auto& c : cases) {
        RecordingStream stream;
        EvaluationEntry(c.minimum, QStringLiteral("Well done")).WriteToStream(stream);
        EXPECT_EQ(stream.Lines(),
            QStringList({ QStringLiteral("56 [||%1|]").arg(QLatin1String(c.text)),
                QStringLiteral("57 [||Well done|]") }))
            << c.text;
    }
}

// Each packet is its code, a type line and then four strings, each ended by CR LF. For 0.725 the
// lines are 56, 3, two empty strings, 725 and one more empty string.
TEST(EvaluationEntryPackets, LineFormHasExactBytesAndKeepsLineEndsOfTheMessage)
{
    EXPECT_EQ(lineForm(EvaluationEntry(0.725, QStringLiteral("Pass"))),
        QByteArray("56\r\n3\r\n\r\n\r\n725\r\n\r\n57\r\n3\r\n\r\n\r\nPass\r\n\r\n"));
    // A line end inside the message is replaced by <13CHR><10CHR>. Written raw, it would split the
    // string in two and shift the lines that follow.
    EXPECT_EQ(lineForm(EvaluationEntry(50, QStringLiteral("a\r\nb"))),
        QByteArray("56\r\n3\r\n\r\n\r\n50000\r\n\r\n57\r\n3\r\n\r\n\r\na<13CHR><10CHR>b\r\n\r\n"));
}

// The port travels as text, like the address, while scope and name option go out as numbers and
// the two switches as Booleans. The texts sit in the first string here, whereas an evaluation band
// uses the third.
TEST(LDAPInfoPackets, EightRecordsInCodeOrderWithTextsInTheFirstString)
{
    LDAPInfo settings;
    settings.ServerAddress = QStringLiteral("ldap.school.test");
    settings.ServerPort = 636;
    settings.SearchBase = QStringLiteral("ou=students,dc=school,dc=test");
    settings.UseSSL = true;
    settings.SearchScope = 1;
    // The binary record has a single byte for this option, so 300 would not fit there.
    settings.NameOption = 300; // the line form keeps any Int32
    settings.UserIDAttribute = QStringLiteral("sAMAccountName");
    settings.RequireAuthentication = false;
    RecordingStream stream;
    settings.WriteToStream(stream);
    EXPECT_EQ(stream.Lines(),
        QStringList({
            QStringLiteral("70 [ldap.school.test|||]"),
            QStringLiteral("71 [636|||]"),
            QStringLiteral("72 [ou=students,dc=school,dc=test|||]"),
            QStringLiteral("73 b:1"),
            QStringLiteral("74 y:1"),
            QStringLiteral("75 y:300"),
            QStringLiteral("76 [sAMAccountName|||]"),
            QStringLiteral("77 b:0"),
        }));
}

// The line after the code gives the type: 3 is followed by four strings, 0 by a Boolean written as
// 0 or 1, and 1 by a number. Empty strings keep their line, so packet 71 is 389 followed by three
// empty lines.
TEST(LDAPInfoPackets, DefaultsHaveExactLineFormBytes)
{
    SmartWriteBuffer buffer;
    LDAPInfo().WriteToStream(buffer);
    EXPECT_EQ(buffer.GetBinaryData(true),
        QByteArray("70\r\n3\r\n\r\n\r\n\r\n\r\n"
                   "71\r\n3\r\n389\r\n\r\n\r\n\r\n"
                   "72\r\n3\r\n\r\n\r\n\r\n\r\n"
                   "73\r\n0\r\n0\r\n"
                   "74\r\n1\r\n2\r\n"
                   "75\r\n1\r\n0\r\n"
                   "76\r\n3\r\nuid\r\n\r\n\r\n\r\n"
                   "77\r\n0\r\n1\r\n"));
}

// The order of the line differs from that of the packets: address, port, scope, search base, name
// option, user ID attribute, SSL, authentication. Empty fields keep their separators, because the
// reader tells fields apart by position alone.
TEST(LDAPInfoOneLine, DefaultsHaveTheirExactTextAndComeBack)
{
    const QString text = LDAPInfo().ToString();
    EXPECT_EQ(text, QStringLiteral("`*'@389`*'@2`*'@`*'@0`*'@uid`*'@0`*'@1"));

    // All eight settings start away from their defaults, so one that FromString failed to set
    // would be noticed.
    LDAPInfo changed;
    changed.ServerAddress = QStringLiteral("x");
    changed.ServerPort = 1;
    changed.SearchScope = 0;
    changed.SearchBase = QStringLiteral("y");
    changed.NameOption = 7;
    changed.UserIDAttribute = QStringLiteral("cn");
    changed.UseSSL = true;
    changed.RequireAuthentication = false;
    changed.FromString(text);
    EXPECT_EQ(changed.ToString(), text);
    EXPECT_TRUE(changed.ServerAddress.isEmpty());
    EXPECT_EQ(changed.ServerPort, 389);
    EXPECT_EQ(changed.SearchScope, 2);
    EXPECT_TRUE(changed.SearchBase.isEmpty());
    EXPECT_EQ(changed.NameOption, 0);
    EXPECT_EQ(changed.UserIDAttribute, QStringLiteral("uid"));
    EXPECT_FALSE(changed.UseSSL);
    EXPECT_TRUE(changed.RequireAuthentication);
}

// FromString takes all or nothing with respect to the number of fields: with fewer than eight, the
// settings stay as they were. Once there are eight, a bad value does not stop the reading.
TEST(LDAPInfoOneLine, FieldsAreReadByPosition)
{
    const QString sep = LDAPInfo::kFieldSeparator;
    struct Case
    {
        const char* label;
        QString text;
        // When false, the text must leave the settings alone, and the expected values after it are
        // not looked at.
        bool changes;
        QString address;
        int32_t port;
        int32_t scope;
        bool ssl;
        bool authentication;
    };
    const QStringList eight
        = { QStringLiteral("srv"), QStringLiteral("636"), QStringLiteral("1"), QStringLiteral("base"),
              QStringLiteral("4"), QStringLiteral("mail"), QStringLiteral("1"), QStringLiteral("0") };
    // In the last case "port" and the empty scope are read as 0, not left at the defaults 389 and
    // 2. A Boolean is true for "1", while "true" and "yes" give false; authentication starts as
    // true, so its false shows that the field was really set.
    const Case cases[] = {
        { "empty text", QString(), false, {}, 0, 0, false, false },
        { "seven fields", eight.mid(0, 7).join(sep), false, {}, 0, 0, false, false },
        { "eight fields", eight.join(sep), true, QStringLiteral("srv"), 636, 1, true, false },
        { "a ninth is ignored", eight.join(sep) + sep + QStringLiteral("extra"), true, QStringLiteral("srv"),
            636, 1, true, false },
        { "no numbers, Booleans not 1",
            QStringList(
                { QStringLiteral("a"), QStringLiteral("port"), QString(), QStringLiteral("b"),
                    QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("true"), QStringLiteral("yes") })
                .join(sep),
            true, QStringLiteral("a"), 0, 0, false, false },
    };
    for (const auto& c : cases) {
        LDAPInfo settings;
        // ToString covers the eight settings, so comparing the line before and after is enough to
        // show that none of them moved.
        const QString before = settings.ToString();
        settings.FromString(c.text);
        if (!c.changes) {
            EXPECT_EQ(settings.ToString(), before) << c.label;
            continue;
        }
        EXPECT_EQ(settings.ServerAddress, c.address) << c.label;
        EXPECT_EQ(settings.ServerPort, c.port) << c.label;
        EXPECT_EQ(settings.SearchScope, c.scope) << c.label;
        EXPECT_EQ(settings.UseSSL, c.ssl) << c.label;
        EXPECT_EQ(settings.RequireAuthentication, c.authentication) << c.label;
    }
}

TEST(LDAPInfo, MakeCopyCopiesTheEightSettingsAndSharesNothing)
{
    LDAPInfo original;
    original.ServerAddress = QStringLiteral("ldap.test");
    original.ServerPort = 10389;
    original.SearchBase = QStringLiteral("dc=test");
    original.UseSSL = true;
    original.SearchScope = 0;
    original.NameOption = 3;
    original.UserIDAttribute = QStringLiteral("cn");
    original.RequireAuthentication = false;
    const auto copy = original.MakeCopy();
    // One comparison of the lines checks all eight settings, each of which was moved off its
    // default above.
    EXPECT_EQ(copy->ToString(), original.ToString());
    EXPECT_TRUE(copy->CachedStudents.isEmpty());
    copy->ServerAddress = QStringLiteral("other");
    EXPECT_EQ(original.ServerAddress, QStringLiteral("ldap.test"));
}

// Ann and ann count as the same name, and the lower index wins.
TEST(StudentList, IndexOfIgnoresCaseAndFindsTheFirst)
{
    StudentList roster;
    roster.Students
        = { entry(QStringLiteral("Ann")), entry(QStringLiteral("Bob")), entry(QStringLiteral("ann")) };
    EXPECT_EQ(roster.IndexOf(QStringLiteral("ANN")), 0);
    EXPECT_EQ(roster.IndexOf(QStringLiteral("bob")), 1);
    EXPECT_EQ(roster.IndexOf(QStringLiteral("Cy")), -1);
    // Cy matches none of the three names, so the search reaches the null element and throws where
    // it returned -1 before.
    roster.Students.append(nullptr);
    EXPECT_THROW(roster.IndexOf(QStringLiteral("Cy")), NilObjectException);
}

// The copy starts with server ID 0 although the original has 12, so it does not pass for the same
// object on the server. The entries are copied too: changing a name in the copy must leave the
// original alone.
TEST(StudentList, MakeCopyHasEqualEntriesNoServerIDAndSharesNothing)
{
    StudentList roster;
    roster.Name = QStringLiteral("Class 4");
    roster.SetServerID(12, 0);
    auto ann = entry(QStringLiteral("Ann"));
    ann->Password = QStringLiteral("pw");
    ann->ID = QStringLiteral("7");
    ann->Email = QStringLiteral("ann@school.test");
    roster.Students = { ann };
    const auto copy = roster.MakeCopy();
    EXPECT_EQ(copy->Name, QStringLiteral("Class 4"));
    EXPECT_EQ(copy->GetServerID(), 0);
    ASSERT_EQ(copy->Students.size(), 1);
    EXPECT_NE(copy->Students[0], ann);
    EXPECT_EQ(copy->Students[0]->Password, QStringLiteral("pw"));
    EXPECT_EQ(copy->Students[0]->ID, QStringLiteral("7"));
    EXPECT_EQ(copy->Students[0]->Email, QStringLiteral("ann@school.test"));
    copy->Students[0]->Name = QStringLiteral("Changed");
    EXPECT_EQ(ann->Name, QStringLiteral("Ann"));

    // The second argument does not show in GetServerID, which returns 5 here.
    roster.SetServerID(5, 1);
    EXPECT_EQ(roster.GetServerID(), 5);
}

// The roster has a name and an entry, so the missing packets are not due to empty content.
TEST(StudentList, WriteToStreamWritesNothing)
{
    StudentList roster;
    roster.Name = QStringLiteral("Class 4");
    roster.Students = { entry(QStringLiteral("Ann")) };
    RecordingStream stream;
    roster.WriteToStream(stream);
    EXPECT_TRUE(stream.packets.isEmpty());
}

namespace {

// Collects what a writer puts on a device that is open for writing only.
QByteArray binaryOf(const std::function<void(QIODevice*)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(&buffer);
    return buffer.data();
}

// A device over the bytes, open for reading.
std::unique_ptr<QBuffer> readerOf(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    // The data has to be set before opening, because QBuffer ignores setData on an open device.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

} // namespace

// The message length is stored as a double and not as a single byte, so a message may be longer
// than 255 bytes.
TEST(EvaluationEntryBinary, ExactBytesAndBitForBitRoundTrip)
{
    const QByteArray bytes
        = binaryOf([](QIODevice* d) { EvaluationEntry(0.5, QStringLiteral("Ok")).WriteTo(d); });
    // 0.5 as a big-endian double, the length 2 as a double, then "Ok".
    EXPECT_EQ(bytes,
        QByteArray::fromHex("3fe0000000000000"
                            "4000000000000000"
                            "4f6b"));

    // 0.1 and 1/3 have no exact binary form, so a trip through decimal text could change their
    // last bits; comparing the raw 64 bits would reveal that.
    const struct
    {
        double minimum;
        QString message;
    } cases[] = {
        { 0.1, QStringLiteral("a\r\nb") },
        { -12.345, QString() },
        { 1.0 / 3.0, QString(300, QChar(0x00e9)) }, // longer than 255 bytes
        { 90, QStringLiteral("Excellent \u2713") },
    };
    for (const auto& c : cases) {
        const QByteArray written
            = binaryOf([&](QIODevice* d) { EvaluationEntry(c.minimum, c.message).WriteTo(d); });
        // The old message matters for the case with an empty one, which has to replace it.
        EvaluationEntry band(7, QStringLiteral("old"));
        // The temporary device lives until the end of this statement, so ReadFrom has to be done
        // with it when it returns.
        band.ReadFrom(readerOf(written).get());
        EXPECT_EQ(std::bit_cast<uint64_t>(band.MinScore), std::bit_cast<uint64_t>(c.minimum));
        EXPECT_EQ(band.Message, c.message);
    }
    // A null device is an error in both directions here, while StudentEntry ignores one.
    EXPECT_THROW(EvaluationEntry().WriteTo(nullptr), NilObjectException);
    EvaluationEntry band;
    EXPECT_THROW(band.ReadFrom(nullptr), NilObjectException);
}

// The 14 bytes are a zero length for the address, the port as a big-endian Int32 (0x185 is 389),
// the scope 2, two zeros for the empty search base and name option 0, the length 3 with "uid",
// then SSL off and authentication on.
TEST(LDAPInfoBinary, DefaultsAreFourteenExactBytesAndComeBack)
{
    const QByteArray bytes = binaryOf([](QIODevice* d) { LDAPInfo().WriteTo(d); });
    EXPECT_EQ(bytes,
        QByteArray::fromHex("00"
                            "00000185"
                            "02"
                            "00"
                            "00"
                            "03756964"
                            "00"
                            "01"));

    LDAPInfo read;
    read.ServerAddress = QStringLiteral("changed");
    read.UseSSL = true;
    read.ReadFrom(readerOf(bytes).get());
    EXPECT_EQ(read.ToString(), LDAPInfo().ToString());
}

// Scope and name option take one signed byte each: -1 must come back as -1 and not 255, and 127 is
// the largest value that fits.
TEST(LDAPInfoBinary, SettingsRoundTripAndTooLongTextsAreRefused)
{
    LDAPInfo settings;
    settings.ServerAddress = QStringLiteral("ldap.\u00e9cole.test");
    settings.ServerPort = 636;
    settings.SearchBase = QStringLiteral("ou=students,dc=test");
    settings.UseSSL = true;
    settings.SearchScope = -1;
    settings.NameOption = 127;
    settings.UserIDAttribute = QStringLiteral("cn");
    settings.RequireAuthentication = false;
    const QByteArray bytes = binaryOf([&](QIODevice* d) { settings.WriteTo(d); });
    LDAPInfo read;
    read.ReadFrom(readerOf(bytes).get());
    EXPECT_EQ(read.ToString(), settings.ToString());

    // A port stored as an unsigned number beyond the Int32 range keeps its 32 bits.
    const qsizetype port = 1 + QStringLiteral("ldap.\u00e9cole.test").toUtf8().size();
    // The port follows the length byte and the UTF-8 bytes of the address. The accented letter
    // takes two bytes, so the address has 16 bytes for its 15 characters and the port starts at
    // offset 17. 0x27c is 636.
    ASSERT_EQ(bytes.mid(port, 4), QByteArray::fromHex("0000027c"));
    QByteArray wide = bytes;
    wide.replace(port, 4, QByteArray::fromHex("ffffffff"));
    read.ReadFrom(readerOf(wide).get());
    EXPECT_EQ(read.ServerPort, -1);

    // A length byte reaches 255, so 256 characters are refused. The address comes earlier in the
    // record and would fit, yet the device stays empty: the lengths are checked before anything is
    // written.
    settings.SearchBase = QString(256, QLatin1Char('x'));
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    EXPECT_THROW(settings.WriteTo(&device), RuntimeException);
    EXPECT_TRUE(device.data().isEmpty());
    // The search base is still too long, but the missing device is what gets reported.
    EXPECT_THROW(settings.WriteTo(nullptr), NilObjectException);
}

TEST(StudentListRecord, EmptyRosterHasExactBytesAndComesBack)
{
    StudentList roster;
    roster.Name = QStringLiteral("Class 4");
    const QByteArray bytes = binaryOf([&](QIODevice* d) { roster.WriteTo(d); });
    // The record is the name's length 7, the name and a count of four bytes. The literal is split
    // after \x07 because the C of "Class" is a hex digit and would join the escape. The size 12 is
    // given because the text contains zero bytes, at which QByteArray would otherwise stop.
    EXPECT_EQ(bytes,
        QByteArray("\x07"
                   "Class 4"
                   "\x00\x00\x00\x00",
            12));

    StudentList read;
    // Reading replaces the list and does not append to it, so the stale entry must be gone.
    read.Students = { entry(QStringLiteral("stale")) };
    read.ReadFrom(readerOf(bytes).get());
    EXPECT_EQ(read.Name, QStringLiteral("Class 4"));
    EXPECT_TRUE(read.Students.isEmpty());
}

// WriteTo removes null elements from the roster itself before it counts, so the caller's list
// shrinks from three to two and the stored count agrees with the entries that follow.
TEST(StudentListRecord, EmptyElementsAreDroppedAndEntriesRoundTrip)
{
    StudentList roster;
    roster.Name = QStringLiteral("Biology \u00e9");
    auto ann = entry(QStringLiteral("Ann"));
    ann->Password = QStringLiteral("s3cret");
    ann->ID = QStringLiteral("17");
    ann->Email = QStringLiteral("ann@school.test");
    roster.Students = { ann, nullptr, entry(QStringLiteral("Bo")) };
    const QByteArray bytes = binaryOf([&](QIODevice* d) { roster.WriteTo(d); });
    ASSERT_EQ(roster.Students.size(), 2); // the roster itself lost its empty element
    const QByteArray name = QStringLiteral("Biology \u00e9").toUtf8();
    // The length byte counts UTF-8 bytes, not characters: 10 for these 9 characters. The entry
    // count follows as a big-endian Int32.
    EXPECT_EQ(bytes.left(1 + name.size() + 4), char(name.size()) + name + QByteArray("\x00\x00\x00\x02", 4));
    // The password is stored enciphered only.
    EXPECT_FALSE(bytes.contains("s3cret"));

    StudentList read;
    read.ReadFrom(readerOf(bytes).get());
    EXPECT_EQ(read.Name, roster.Name);
    ASSERT_EQ(read.Students.size(), 2);
    EXPECT_EQ(read.Students[0]->Name, QStringLiteral("Ann"));
    EXPECT_EQ(read.Students[0]->Password, QStringLiteral("s3cret"));
    EXPECT_EQ(read.Students[0]->ID, QStringLiteral("17"));
    EXPECT_EQ(read.Students[0]->Email, QStringLiteral("ann@school.test"));
    EXPECT_EQ(read.Students[1]->Name, QStringLiteral("Bo"));
}

// The stored count is an upper limit and not a promise. Reading ends without an exception when the
// data runs out or the callback cancels, and the entries read so far stay in the list.
TEST(StudentListRecord, ShortRecordsCountsAndCancelling)
{
    auto entryBytes = [](const QString& name) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        entry(name)->WriteTo(&b);
        return b.data();
    };
    const QByteArray head = QByteArray("\x01R", 2);
    // Builds the big-endian count by hand, so the tests can store one that does not match the
    // entries.
    const auto count = [](int32_t n) {
        QByteArray bytes;
        bytes.append(char((n >> 24) & 0xff))
            .append(char((n >> 16) & 0xff))
            .append(char((n >> 8) & 0xff))
            .append(char(n & 0xff));
        return bytes;
    };
    const QByteArray two = entryBytes(QStringLiteral("A")) + entryBytes(QStringLiteral("B"));
    struct Case
    {
        const char* label;
        QByteArray bytes;
        int cancelAfter; // 0: never
        QStringList names;
    };
    // With count 5 and two whole entries the list gets two, without a blank third. If the data
    // ends inside the third, that entry is kept with what was there: its name claims 2 bytes and
    // has one, "C". A count of -1 reads no entries although two follow.
    const Case cases[] = {
        { "count 5, stream ends after the second entry", head + count(5) + two, 0,
            { QStringLiteral("A"), QStringLiteral("B") } },
        { "stream ends inside the third entry",
            head + count(5) + two
                + QByteArray("\x02"
                             "C",
                    2),
            0, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } },
        { "count -1", head + count(-1) + two, 0, {} },
        { "cancelled after the first entry", head + count(2) + two, 1, { QStringLiteral("A") } },
    };
    for (const auto& c : cases) {
        StudentList read;
        int calls = 0;
        // With cancelAfter 0 the callback answers false each time. With 1 its first call answers
        // true, and A is still kept.
        read.ReadFrom(
            readerOf(c.bytes).get(), [&] { return c.cancelAfter != 0 && ++calls >= c.cancelAfter; });
        QStringList names;
        for (const auto& e : std::as_const(read.Students))
            names.append(e->Name);
        EXPECT_EQ(names, c.names) << c.label;
        EXPECT_EQ(read.Name, QStringLiteral("R")) << c.label;
    }
}

TEST(StudentListRecord, ATooLongTextLeavesTheStreamUntouchedAndNoDeviceDoesNothing)
{
    StudentList roster;
    roster.Name = QStringLiteral("R");
    // The first entry is valid and the second has a name one byte over the limit. An empty device
    // therefore shows that all entries are checked before the first byte goes out.
    roster.Students = { entry(QStringLiteral("Ann")), entry(QString(256, QLatin1Char('n'))) };
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    EXPECT_THROW(roster.WriteTo(&device), RuntimeException);
    EXPECT_TRUE(device.data().isEmpty());
    // Writing to a null device does nothing, but reading from one throws and leaves the list as it
    // was.
    roster.WriteTo(nullptr);
    EXPECT_EQ(roster.Students.size(), 2);
    EXPECT_THROW(roster.ReadFrom(nullptr), NilObjectException);
    EXPECT_EQ(roster.Students.size(), 2);
}

TEST(BinaryWriters, AStreamThatStopsTakingBytesIsReportedByTheWriter)
{
    StudentList roster;
    roster.Name = QStringLiteral("R");
    roster.Students = { entry(QStringLiteral("Ann")) };
    // The name in each row is the prefix that the exception's message must carry, so that the
    // failure can be traced to the class that was writing.
    const struct
    {
        const char* writer;
        std::function<void(QIODevice*)> write;
    } cases[] = {
        { "EvaluationEntry.WriteTo",
            [](QIODevice* d) { EvaluationEntry(0.5, QStringLiteral("Ok")).WriteTo(d); } },
        { "LDAPInfo.WriteTo", [](QIODevice* d) { LDAPInfo().WriteTo(d); } },
        { "StudentEntry.WriteTo", [](QIODevice* d) { entry(QStringLiteral("Ann"))->WriteTo(d); } },
        { "StudentList.WriteTo", [&](QIODevice* d) { roster.WriteTo(d); } },
    };
    for (const auto& c : cases) {
        // Each writer hands its bytes over in one piece: a device with room for only a few
        // refuses them, and the writer says so instead of going on as if they were written.
        for (const qint64 room : { 0, 3 }) {
            // Three bytes are too few for any record here; the shortest, the entry Ann, takes 7.
            FailingDevice device(room);
            try {
                c.write(&device);
                // Reached when the writer returned normally, which means it lost the refused bytes
                // without a word.
                ADD_FAILURE() << c.writer << " took a refused write with room " << room;
            } catch (const RuntimeException& e) {
                EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.writer))) << qPrintable(e.Message());
            }
        }
    }
}
