#pragma once

// The quiz site that tries what a hostile page would, shared by the tests of the Internet quiz
// window against it, on the quiz host of QuizHostFixture.
#include "ProgramsInternetQuizWindow.h"
#include "QuizHostFixture.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "support/EveryWindowClosing.h"
#include "support/FrontWindow.h"
#include "support/ScriptedReporter.h"
#include "support/WebPageWaits.h"
#include "ui/FrameworkWindow.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/winTestInternet.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace HostileQuiz {

// Large blocks, so a click at an element's centre hits it whatever the fonts.
inline const QByteArray kBlock = " style='display:block;height:44px'";

// A link whose click runs the script, then loads "/written.html?<after>" into its own frame: once
// that reaches the host, whatever the script asked of the engine has been dealt with.
inline QByteArray scriptLink(const QByteArray& id, const QByteArray& script, const QByteArray& after)
{
    return "<a id='" + id + "' href='#'" + kBlock + " onclick=\"try { " + script
        + " } finally { location.href = '/written.html?" + after + "'; } return false;\">" + id + "</a>";
}

// Watches the menus, file dialogs and message boxes that show: each is noted and closed at once
// (a message box with its escape button). No message box of the program's own shows while a
// scripted reporter answers its questions: one that shows is the web engine's.
class ShownPopUps : public QObject
{
public:
    ShownPopUps() { qApp->installEventFilter(this); }
    ~ShownPopUps() override { qApp->removeEventFilter(this); }

    // The actions of each menu shown (separators left out).
    QList<QList<QAction*>> menus;
    int fileDialogs = 0;
    int messageBoxes = 0;
    // The page dialogs the program showed (its sheets named "PageDialog").
    int pageDialogs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (watched->objectName() == QLatin1String("PageDialog"))
            ++pageDialogs;
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            QList<QAction*> actions;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    actions.append(action);
            menus.append(actions);
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            ++fileDialogs;
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            ++messageBoxes;
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

// The Internet quiz window against the hostile site: a few pages every test uses, the quiz
// addresses, and the windows the program shows.
class HostileQuizHost : public QuizHostFixture
{
protected:
    void SetUp() override
    {
        QuizHostFixture::SetUp();

        host.AddPage(QStringLiteral("/quiz.php"),
            "<html><head><title>Quiz</title></head><body style='margin:0;font:14px sans-serif'>"
            "<iframe id='frame' src='/frame.html' style='display:block;border:0;width:600px;height:200px'>"
            "</iframe>"
            "<a id='pop' href='/popup.html' target='_blank'"
                + kBlock + ">Reading</a><a id='end' href='/done.php?VK-ENDQUIZ'" + kBlock
                + ">Finish</a><a id='again' href='/again.php'" + kBlock + ">Again</a></body></html>");
        host.AddPage(QStringLiteral("/frame.html"),
            "<html><body style='margin:0'><a id='mail' href='mailto:teacher@school.test'" + kBlock
                + ">Mail</a><a id='shell' href='ssh://school.test/'" + kBlock
                + ">Shell</a><a id='next' href='/frame-next.html'" + kBlock
                + ">Next</a><a id='end' href='/done.php?VK-ENDQUIZ'" + kBlock + ">Finish</a></body></html>");
        host.AddPage(QStringLiteral("/frame-next.html"), "<html><body>The frame's next page</body></html>");
        host.AddPage(QStringLiteral("/popup.html"),
            "<html><head><title>Reading</title></head><body style='margin:0'><p>Cells are small.</p>"
            "<a id='more' href='/popup.html?from=popup' target='_blank'"
                + kBlock + ">More</a></body></html>");
        host.AddPage(QStringLiteral("/flood.php"),
            "<html><head><title>Flood</title></head><body style='margin:0'>"
            "<a id='pop' href='/popup.html' target='_blank'"
                + kBlock + ">Reading</a><a id='next' href='/flood.php?round=2'" + kBlock
                + ">Next</a><script>"
                  "for (var i = 0; i < 40; ++i) window.open('/popup.html?script=' + i);"
                  "document.title = '40 asked';</script></body></html>");
        host.AddPage(
            QStringLiteral("/done.php"), "<html><head><title>Done</title></head><body>done</body></html>");
        host.AddPage(QStringLiteral("/written.html"),
            "<html><head><title>Written</title></head><body>after</body></html>");
        host.AddPage(QStringLiteral("/outside.html"),
            "<html><head><title>Outside</title></head><body>x</body></html>");
        // A quiz whose address answers with a redirect into the lock-down, and a link that
        // redirects to the end marker.
        host.AddRedirect(QuizTarget(QStringLiteral("Rd1")), QStringLiteral("/quiz.php?id=Rd1&hidedesktop=1"));
        host.AddRedirect(QStringLiteral("/again.php"), QStringLiteral("/done.php?VK-ENDQUIZ"));
    }

    static QString QuizTarget(const QString& identifier)
    {
        return QStringLiteral("/quiz.php?id=") + identifier + QStringLiteral("&nc=")
            + InternetQuizAddress::ClientToken(kHostedWord, identifier);
    }

    // Opens the vendor-hosted quiz and waits until its page has loaded.
    winTestInternet* OpenQuiz(const QString& identifier)
    {
        winTestInternet* window = ProgramsInternetQuizWindow();
        window->ShowFor(identifier);
        EXPECT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QuizTarget(identifier)))
            << host.Requests.join(QLatin1Char(' ')).toStdString();
        return window;
    }

    // The browser windows that show.
    static QList<winWebBrowse*> BrowserWindows() { return OpenWindows<winWebBrowse>(true); }

    // Every browser window has loaded its page. Clicks wait for it: while another window loads,
    // the engine takes seconds to answer the scripts that find the next link to click.
    static bool EveryPageLoaded()
    {
        for (winWebBrowse* browser : BrowserWindows())
            if (browser->HTMLViewer1()->url().isEmpty() || browser->HTMLViewer1()->page()->isLoading())
                return false;
        return true;
    }

    int RequestsStartingWith(const QString& start) const
    {
        int count = 0;
        for (const QString& request : host.Requests)
            count += request.startsWith(start) ? 1 : 0;
        return count;
    }

    // Browser windows made and not shown (yet).
    static int UnseenBrowserWindows()
    {
        int unseen = 0;
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i)
            if (auto* browser = qobject_cast<winWebBrowse*>(FrameworkWindow::Window(i)))
                unseen += browser->isVisible() ? 0 : 1;
        return unseen;
    }

    static bool Loaded(HTMLViewer* viewer, const QString& address)
    {
        return viewer->url().toString() == address && !viewer->page()->isLoading();
    }

    // Loads the host's page at address into the viewer and waits until it has loaded.
    void Load(HTMLViewer* viewer, const QString& address)
    {
        viewer->LoadURL(address);
        ASSERT_TRUE(WebPageWaits::Loaded(viewer, host, address.mid(host.Address(QString()).size())))
            << address.toStdString();
    }

    QByteArray Port() const { return QByteArray::number(host.Port()); }
};

} // namespace HostileQuiz
