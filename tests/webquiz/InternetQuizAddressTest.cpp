#include "webquiz/InternetQuizAddress.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using InternetQuizAddress::Address;

// Test words of the lengths the two forms use; the expected tokens were worked out apart from the
// program (MD5 of the word and the identifier's base-36 value in decimal).
const QString kHostedWord = QStringLiteral("hostedwordfortests20");
const QString kServerWord = QStringLiteral("serverwordfortests021");
const QString kQuizHost = QStringLiteral("quiz.brelvox.test");

Address build(const QString& typed)
{
    return InternetQuizAddress::Build(typed, kHostedWord, kServerWord, kQuizHost);
}

struct AddressCase
{
    const char* typed;
    const char* expected;
    bool serverPath;
};

TEST(InternetQuizAddressTest, BothFormsGiveTheQuizAddressWithItsToken)
{
    const AddressCase cases[] = {
        // Vendor-hosted: the identifier keeps its case; the token does not depend on it.
        { "Abc12", "http://quiz.brelvox.test/quiz.php?id=Abc12&nc=2b1a52fa6870d76fb88511ffc4e79018", false },
        { "aBC12", "http://quiz.brelvox.test/quiz.php?id=aBC12&nc=2b1a52fa6870d76fb88511ffc4e79018", false },
        { "0", "http://quiz.brelvox.test/quiz.php?id=0&nc=49a511a3ca690620303d94f4ea258129", false },
        // A server path without a scheme gets "http://"; the other word makes another token.
        { "school.example.test/quizzes/Abc12",
            "http://school.example.test/quizzes/quiz.php?id=Abc12&nc=254be0e3cf1bf4cc20d55afb500ad688",
            true },
        // With http:// or https:// in any case it stays as typed.
        { "HTTPS://school.example.test/Q7",
            "HTTPS://school.example.test/quiz.php?id=Q7&nc=d0c7451560dc8960b4453eadcd2c05b3", true },
        { "Http://school.example.test/a/b/Q7",
            "Http://school.example.test/a/b/quiz.php?id=Q7&nc=d0c7451560dc8960b4453eadcd2c05b3", true },
        // Any other scheme is not a web server's: "http://" goes in front of it too.
        { "ftp://school.example.test/Q7",
            "http://ftp://school.example.test/quiz.php?id=Q7&nc=d0c7451560dc8960b4453eadcd2c05b3", true },
        { "/Q7", "http:///quiz.php?id=Q7&nc=d0c7451560dc8960b4453eadcd2c05b3", true },
        // Twelve characters still read exactly.
        { "host.test/zzzzzzzzzzzz",
            "http://host.test/quiz.php?id=zzzzzzzzzzzz&nc=fd28d8bf6548faaf53c62d13d1ccff57", true },
    };
    for (const AddressCase& c : cases) {
        const Address address = build(QString::fromUtf8(c.typed));
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(address.DestinationURL, QString::fromUtf8(c.expected));
        EXPECT_EQ(address.IsServerPath, c.serverPath);
        EXPECT_TRUE(address.IdentifierAccepted);
    }
}

TEST(InternetQuizAddressTest, AVendorHostedIdentifierOtherThanLettersAndDigitsIsRefused)
{
    for (const char* typed : { "", "ab&x=1", "ab#frag", "ab cd", "ab?c", "\xc3\xa9t\xc3\xa9", "a%20b" }) {
        const Address address = build(QString::fromUtf8(typed));
        EXPECT_FALSE(address.IdentifierAccepted) << typed;
        EXPECT_TRUE(address.DestinationURL.isEmpty()) << typed;
        EXPECT_FALSE(address.IsServerPath) << typed;
    }
    // A server path ends in what the student typed there; only the token reads it as a number.
    EXPECT_EQ(build(QStringLiteral("host.test/a-b")).DestinationURL.left(33),
        QStringLiteral("http://host.test/quiz.php?id=a-b&"));
}

TEST(InternetQuizAddressTest, HexStringWritesTwoLowercaseDigitsPerByte)
{
    EXPECT_EQ(InternetQuizAddress::HexString("abc"), QStringLiteral("616263"));
    EXPECT_EQ(InternetQuizAddress::HexString(QByteArray("\x0a\xff\x00", 3)), QStringLiteral("0aff00"));
    EXPECT_EQ(InternetQuizAddress::HexString(QByteArray()), QString());
}

TEST(InternetQuizAddressTest, MarkersAreFoundAnywhereWithoutRegardToCase)
{
    EXPECT_TRUE(InternetQuizAddress::HasEndMarker(QStringLiteral("http://h.test/done.php?x=vk-endquiz")));
    EXPECT_TRUE(InternetQuizAddress::HasEndMarker(QStringLiteral("http://h.test/VK-EndQuiz/")));
    EXPECT_FALSE(InternetQuizAddress::HasEndMarker(QStringLiteral("http://h.test/VK_ENDQUIZ")));
    EXPECT_TRUE(InternetQuizAddress::HasLockDownMarker(QStringLiteral("http://h.test/q.php?HideDesktop=1")));
    EXPECT_FALSE(InternetQuizAddress::HasLockDownMarker(QStringLiteral("http://h.test/hide-desktop")));
}

} // namespace
