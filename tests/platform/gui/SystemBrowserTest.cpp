/*
 * Checks which addresses SystemBrowser passes on and what it records of each request. The fixture
 * replaces the system's opener with one that stores the URL and reports success, so no browser
 * starts.
 */
#include "platform/gui/SystemBrowser.h"

#include "support/QtPrinters.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

class SystemBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemBrowser::ResetForTesting();
        SystemBrowser::SetOpenerForTesting([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The opener captures this fixture, so it must be dropped before the fixture is destroyed.
    void TearDown() override { SystemBrowser::ResetForTesting(); }

    QList<QUrl> opened;
};

TEST_F(SystemBrowserTest, OnlyWebAndMailAddressesAreHandedToTheSystem)
{
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        { "http://www.brelvox.test/", true },
        { "https://quiz.brelvox.test/quiz.php?id=abc", true },
        { "HTTPS://WWW.BRELVOX.TEST", true },
        { "  https://www.brelvox.test  ", true },
        { "mailto:support@brelvox.test", true },
        { "mailto:support@brelvox.test?subject=UnhandledExceptionReport&body=Line one=0D=0A line two", true },
        { "http://", false },
        { "www.brelvox.test", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://files.brelvox.test/", false },
        { "mailto:", false },
        { "x-program:run", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromLatin1(c.address);
        // Emptied for each row, so a count of 1 or 0 belongs to this address alone.
        opened.clear();
        EXPECT_EQ(SystemBrowser::IsOpenableAddress(address), c.opens);
        EXPECT_EQ(SystemBrowser::ShowURL(address), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        ASSERT_FALSE(SystemBrowser::Requests().isEmpty());
        // The record keeps the address as given, including the spaces around the fourth one, and
        // refused addresses are recorded too.
        EXPECT_EQ(SystemBrowser::Requests().last().address, address);
        EXPECT_EQ(SystemBrowser::Requests().last().opened, c.opens);
    }
}

TEST_F(SystemBrowserTest, AnAddressTheSystemCannotOpenIsReportedSo)
{
    // Replaces the opener from SetUp. The address itself is acceptable, so the false result comes
    // from the opener.
    SystemBrowser::SetOpenerForTesting([](const QUrl&) { return false; });
    EXPECT_FALSE(SystemBrowser::ShowURL(QStringLiteral("https://www.brelvox.test/")));
    ASSERT_EQ(SystemBrowser::Requests().size(), 1);
    EXPECT_FALSE(SystemBrowser::Requests()[0].opened);
}

} // namespace
