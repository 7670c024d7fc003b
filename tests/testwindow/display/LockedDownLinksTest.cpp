// A web link of a quiz taken with the desktop locked down, on a virtual display with the browser
// windows the program installs: the link opens in the program's own browser window, above the
// shield, never in the system's browser, and that window goes with the test.
#include "../TestWindowSupport.h"
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "platform/gui/SystemBrowser.h"
#include "program/LockedDesktopBrowserWindows.h"
#include "questions/resource.h"
#include "questionview/LockedDesktopLinks.h"
#include "questionview/ResourceContainer.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/WebPageWaits.h"
#include "ui/FrameworkWindow.h"
#include "ui/HTMLViewer.h"
#include "ui/textLink.h"
#include "ui/winWebBrowse.h"

#include <QTest>
#include <QWebEnginePage>

namespace {

using TestPeers::WaitFor;

class LockedDownLinksTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        winTest::SetScreenForTesting(std::nullopt);
        LockedDesktopLinks::ResetForTesting();
        SystemBrowser::ResetForTesting();
        SystemBrowser::SetOpenerForTesting([this](const QUrl& address) {
            systemOpened << address;
            return true;
        });
        host.AddPage(QStringLiteral("/reading.html"),
            "<html><head><title>Unit 7 reading</title></head><body><p>Plants turn light into sugar.</p>"
            "</body></html>");
    }
    void TearDown() override
    {
        TestWindowTest::TearDown();
        // The browser windows are deleted as they close.
        for (QPointer<winWebBrowse> browser : BrowserWindows()) {
            browser->close();
            WaitFor([&] { return browser.isNull(); }, TestPeers::Deadline(5000));
        }
        LockedDesktopLinks::ResetForTesting();
        SystemBrowser::ResetForTesting();
    }

    // The browser windows that show.
    static QList<winWebBrowse*> BrowserWindows() { return OpenWindows<winWebBrowse>(true); }

    TestPeers::LocalWebHost host;
    QList<QUrl> systemOpened;
};

TEST_F(LockedDownLinksTest, ALinkOpensInTheProgramsOwnBrowserWindowWhichGoesWithTheTest)
{
    InstallLockedDesktopBrowserWindows();
    quiz->hideDesktop = true;
    auto question = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Read the page first."));
    question->SetChoice(1, QStringLiteral("Light"));
    question->SetChoice(2, QStringLiteral("Water"));
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    link->name = QStringLiteral("Unit 7 reading");
    const QString reading = host.Address(QStringLiteral("/reading.html"));
    link->myWebLink = reading;
    question->resources.append(link);

    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestPeers::Deadline(5000)));
    ASSERT_TRUE(MacKioskServices::DisplaysCaptured());
    const QList<ResourceContainer*> panels = window->findChildren<ResourceContainer*>();
    ASSERT_EQ(panels.size(), 1);
    textLink* label = Named<textLink>(panels.first(), "lblLink");
    ASSERT_TRUE(label->isVisible());
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    ASSERT_TRUE(WaitFor([] { return BrowserWindows().size() == 1; })) << WebPageWaits::EngineState(host);
    winWebBrowse* browser = BrowserWindows().first();
    EXPECT_TRUE(WebPageWaits::Loaded(browser->HTMLViewer1(), host, QStringLiteral("/reading.html")));
    EXPECT_TRUE(WaitFor([&] { return browser->windowTitle() == QLatin1String("Unit 7 reading"); }))
        << WebPageWaits::EngineState(host);
    // Kept above the shield, as every window of the program during the lock-down.
    EXPECT_GE(MacKioskServices::WindowLevel(browser), MacKioskServices::kShieldingWindowLevel);
    EXPECT_TRUE(systemOpened.isEmpty());
    ASSERT_FALSE(LockedDesktopLinks::Requests().isEmpty());
    EXPECT_TRUE(LockedDesktopLinks::Requests().last().opened);

    // The test's end closes it.
    QPointer<winWebBrowse> opened(browser);
    window->CloseMyself();
    EXPECT_TRUE(WaitFor([&] { return opened.isNull(); })) << WebPageWaits::EngineState(host);
}

} // namespace
