// The unhandled-error dialog: the report text, the mail report's address, the three choices, and
// exceptions that reach the event loop.
#include "AppFixture.h"
#include "app/UnhandledErrorDialog.h"
#include "platform/RuntimeException.h"
#include "platform/gui/MacKioskServices.h"
#include "platform/gui/SystemBrowser.h"
#include "ui/Kiosk.h"
#include "util/LangConstants.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// Reads quoted-printable text back (soft breaks dropped, CR LF as line ends).
QString decodeQuotedPrintable(const QByteArray& encoded)
{
    // Bytes are collected first and read as UTF-8 only at the end, because one character can span
    // several escapes: "=C3=A9" is two bytes but a single é.
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        // After a soft break i stands on the LF, and the loop's own increment steps past it. mid()
        // shortens at the end of the data, so a lone trailing '=' does not match.
        if (c == '=' && i + 2 < encoded.size() + 1 && encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (c == '=') {
            // "=3D" takes "3D" as hexadecimal, 61, which is '=' again.
            bytes.append(static_cast<char>(encoded.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A blank line separates message and stack. An empty message drops the separator, while an empty
// stack keeps it, so a message alone ends in two line feeds.
TEST(UnhandledErrorReport, TextIsTheMessageThenTheCallStack)
{
    const struct
    {
        QString message;
        QStringList stack;
        QString report;
    } cases[] = {
        { QStringLiteral("Out of bounds"), { QStringLiteral("winTest.Load"), QStringLiteral("App.Run") },
            QStringLiteral("Out of bounds\n\nwinTest.Load\nApp.Run") },
        { QString(), { QStringLiteral("winTest.Load"), QStringLiteral("App.Run") },
            QStringLiteral("winTest.Load\nApp.Run") },
        { QStringLiteral("Out of bounds"), {}, QStringLiteral("Out of bounds\n\n") },
        { QString(), {}, QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnhandledErrorDialog::ReportText(c.message, c.stack), c.report) << c.message.toStdString();
}

TEST(UnhandledErrorReport, QuotedPrintableKeepsEveryCharacterAndShortLines)
{
    // Each part forces one rule: é needs two escaped bytes, '=' must itself be escaped, 200 x's
    // exceed one line and need soft breaks, and blanks stand both before a line feed and at the
    // very end.
    const QString report = QStringLiteral("R\u00E9sum\u00E9 = 3 & 4?\n") + QString(200, QLatin1Char('x'))
        + QStringLiteral(" \nend\ttab ");
    const QByteArray encoded = UnhandledErrorDialog::QuotedPrintable(report);
    // Splitting at LF leaves the CR on each line, hence 77 rather than 76.
    for (const QByteArray& line : encoded.split('\n'))
        EXPECT_LE(line.size(), 77) << "76 characters and the CR";
    for (const char c : encoded)
        EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 32 && c <= 126)) << int(c);
    EXPECT_TRUE(encoded.startsWith("R=C3=A9sum=C3=A9 =3D 3 & 4?\r\n"));
    // The round trip below could not show this, since decodeQuotedPrintable also accepts a bare
    // blank. The tab inside the line stays as it is.
    EXPECT_TRUE(encoded.endsWith("end\ttab=20")) << "a blank at a line's end is encoded";
    EXPECT_EQ(decodeQuotedPrintable(encoded), report);
}

TEST(UnhandledErrorReport, MailAddressCarriesExactlySubjectAndBody)
{
    qputenv("PELLIDOR_ERROR_REPORT_ADDRESS", "reports@brelvox.test");
    // A message that tries to add a recipient, a header and to cut the body short.
    const QString report = QStringLiteral("bad&cc=evil@x.test&subject=hi#frag\n\nstack %20 + end");
    const QUrl address = UnhandledErrorDialog::ReportMailAddress(report);
    // Unset before the first ASSERT, which would leave the test early on failure and let the
    // variable reach later tests.
    qunsetenv("PELLIDOR_ERROR_REPORT_ADDRESS");

    ASSERT_TRUE(address.isValid());
    EXPECT_EQ(address.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(address.path(), QStringLiteral("reports@brelvox.test"));
    // A bare '#' in the report would start a fragment and cut the body off there.
    EXPECT_FALSE(address.hasFragment());
    const QUrlQuery query(address);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Each unescaped '&' of the report would split off another item, giving four here instead of
    // two. The ASSERT also guards the indexing below.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).first, QStringLiteral("subject"));
    EXPECT_EQ(items.at(0).second, QStringLiteral("UnhandledExceptionReport"));
    EXPECT_EQ(items.at(1).first, QStringLiteral("body"));
    // The literal "%20" and '+' must come back unchanged, so the percent sign itself has to be
    // escaped in the address.
    EXPECT_EQ(decodeQuotedPrintable(items.at(1).second.toLatin1()), report);
}

// The chooser, the browser and the kiosk services are set through static calls, so their state
// outlives a test and is reset on both sides of it. A test calls Answer before it raises an
// exception.
class UnhandledError : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MacKioskServices::ResetForTesting();
        SystemBrowser::ResetForTesting();
        // Reports success without opening anything; the request can still be read from
        // SystemBrowser::Requests().
        SystemBrowser::SetOpenerForTesting([](const QUrl&) { return true; });
    }
    void TearDown() override
    {
        // The chooser holds this fixture's pointer, so it must be gone before the fixture is
        // destroyed.
        UnhandledErrorDialog::SetChooserForTesting(nullptr);
        SystemBrowser::ResetForTesting();
        MacKioskServices::ResetForTesting();
        AppFixture::TearDown();
    }

    // Answers the dialog with choice and records what it showed.
    void Answer(UnhandledErrorDialog::Choice choice)
    {
        // The box is only borrowed for the call, so its texts are copied into the members here.
        UnhandledErrorDialog::SetChooserForTesting([this, choice](QMessageBox& box) {
            ++dialogs;
            shownText = box.text();
            shownExplanation = box.informativeText();
            for (QAbstractButton* button : box.buttons())
                captions.append(button->text());
            // A box without such a button records an empty caption, which fails the comparison
            // instead of dereferencing null.
            defaultCaption = box.defaultButton() != nullptr ? box.defaultButton()->text() : QString();
            escapeCaption = box.escapeButton() != nullptr ? box.escapeButton()->text() : QString();
            return choice;
        });
    }

    int dialogs = 0;
    QString shownText;
    QString shownExplanation;
    // Grows with every dialog, unlike the texts, which the latest dialog replaces.
    QStringList captions;
    QString defaultCaption;
    QString escapeCaption;
};

TEST_F(UnhandledError, DialogShowsTheReportWithItsThreeButtons)
{
    Answer(UnhandledErrorDialog::ContinueAnyway);
    EXPECT_TRUE(App().Event_UnhandledException(QStringLiteral("Boom"), { QStringLiteral("a.b") }));
    EXPECT_EQ(shownText, LangConstants::kDialogs_SeriousError());
    EXPECT_EQ(
        shownExplanation, LangConstants::kDialogs_SeriousErrorExplain() + QStringLiteral("\n\nBoom\n\na.b"));
    EXPECT_TRUE(captions.contains(LangConstants::kGeneral_Quit()));
    EXPECT_TRUE(captions.contains(LangConstants::kDialogs_ContinueAnyway()));
    EXPECT_TRUE(captions.contains(LangConstants::kDialogs_ReportAndContinue()));
    // Return quits, whereas Escape continues.
    EXPECT_EQ(defaultCaption, LangConstants::kGeneral_Quit());
    EXPECT_EQ(escapeCaption, LangConstants::kDialogs_ContinueAnyway());
}

TEST_F(UnhandledError, ContinueGoesOnWithoutQuittingOrReleasingTheDesktop)
{
    Answer(UnhandledErrorDialog::ContinueAnyway);
    EXPECT_TRUE(App().Event_UnhandledException(QStringLiteral("Boom"), {}));
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(MacKioskServices::CallNames().isEmpty());
    EXPECT_TRUE(SystemBrowser::Requests().isEmpty());
}

TEST_F(UnhandledError, QuitLeavesTheLockDownFirst)
{
    Kiosk::EnterKioskMode();
    // Without captured displays the check for their release below would pass without proving
    // anything.
    ASSERT_TRUE(MacKioskServices::DisplaysCaptured());
    // Drops the calls made on entering, so that the names checked later come from the quit alone.
    MacKioskServices::ClearCalls();
    Answer(UnhandledErrorDialog::Quit);
    // A missing menu service makes leaving report a failure; the quit still comes, desktop released.
    MacKioskServices::SetUnresolvable(QStringLiteral("GetIndMenuItemWithCommandID"));

    EXPECT_TRUE(App().Event_UnhandledException(QStringLiteral("Boom"), {}));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(MacKioskServices::CallNames().contains(QStringLiteral("CGReleaseAllDisplays")));
}

TEST_F(UnhandledError, ReportOpensTheMailAddressAndGoesOn)
{
    Answer(UnhandledErrorDialog::ReportAndContinue);
    EXPECT_TRUE(App().Event_UnhandledException(QStringLiteral("Boom&bcc=x@y.test"), { QStringLiteral("f") }));
    EXPECT_EQ(quitRequests, 0);
    ASSERT_EQ(SystemBrowser::Requests().size(), 1);
    // Strict mode repairs nothing: the address must already be correctly encoded when it is handed
    // to the browser.
    const QUrl mail(SystemBrowser::Requests().first().address, QUrl::StrictMode);
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    const auto items = QUrlQuery(mail).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).second, QStringLiteral("UnhandledExceptionReport"));
    EXPECT_EQ(decodeQuotedPrintable(items.at(1).second.toLatin1()), QStringLiteral("Boom&bcc=x@y.test\n\nf"));
}

// With no choice made, the false result tells the caller that the exception is still unhandled,
// and no quit is requested.
TEST_F(UnhandledError, NoButtonIsNotHandled)
{
    Answer(UnhandledErrorDialog::NoChoice);
    EXPECT_FALSE(App().Event_UnhandledException(QStringLiteral("Boom"), {}));
    EXPECT_EQ(quitRequests, 0);
}

// DeliverGuarded runs the given delivery. A throw becomes a dialog and a false result; otherwise
// the delivery's own result comes back.
TEST_F(UnhandledError, ExceptionsReachingTheEventLoopGetTheirOwnDialog)
{
    Answer(UnhandledErrorDialog::ContinueAnyway);
    QObject receiver;
    // The object name and the event type make up the single stack line expected below.
    receiver.setObjectName(QStringLiteral("btnDone"));
    QEvent event(QEvent::MouseButtonRelease);

    EXPECT_FALSE(PellidorApp::DeliverGuarded(&receiver, &event,
        []() -> bool { throw OutOfBoundsException(QStringLiteral("Quiz.Question: 7 is out of range.")); }));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(shownExplanation.endsWith(QStringLiteral(
        "Quiz.Question: 7 is out of range.\n\nQObject \"btnDone\" handling MouseButtonRelease")))
        << shownExplanation.toStdString();

    // A thrown int carries no message text, yet it must be caught and shown too.
    EXPECT_FALSE(PellidorApp::DeliverGuarded(&receiver, &event, []() -> bool { throw 42; }));
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(
        shownExplanation.endsWith(QStringLiteral("\n\nQObject \"btnDone\" handling MouseButtonRelease")));
    EXPECT_FALSE(shownExplanation.contains(QStringLiteral("out of range"))) << "nothing carried over";

    // Without a throw, true passes through and the dialog count stays at 2.
    EXPECT_TRUE(PellidorApp::DeliverGuarded(&receiver, &event, [] { return true; }));
    EXPECT_EQ(dialogs, 2);
}

} // namespace
