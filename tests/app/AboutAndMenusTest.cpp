// The About window and the main menu bar: contents, links, items, captions, shortcuts and what
// the commands do.
#include "AppFixture.h"
#include "app/MainMenuBar.h"
#include "app/PellidorMenuConstants.h"
#include "app/winAbout.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "platform/gui/SystemBrowser.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "ui/AppIconCanvas.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPStaticText.h"
#include "ui/FrameworkWindow.h"
#include "ui/WebLinkSmall.h"
#include "util/General.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTranslator>
#include <memory>

namespace {

// Stands in for a translation that leaves the version placeholder out. It answers one lookup,
// context winAbout with the key kAbout_Version, and leaves other texts to Qt's usual fallback.
class AboutTranslator : public QTranslator
{
public:
    // QTranslator counts as empty until translation data is loaded, and installTranslator() then
    // returns false and announces no language change. The text here lives in code, so the class
    // has to say it has some.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "winAbout" && QByteArray(sourceText) == "kAbout_Version")
            return QStringLiteral("Ausgabe");
        // A null string means "not found here", so Qt goes on to the next translator and in the
        // end to the source text. An empty but non-null string would be taken as the translation
        // and blank the text.
        return QString();
    }
};

using AboutWindow = AppFixture;

TEST_F(AboutWindow, ShowsIconNameVersionCopyrightAndLinks)
{
    // Set before the window is made, because the flags decide how the name is drawn: bold is
    // expected with this value, plain with 0x0922 in
    // OlderSystemsShowTheNamePlainAndTranslationsWithoutPlaceholderStand.
    General::SetVersionFlags(0x1049);
    winAbout* about = winAbout::Shared();
    EXPECT_EQ(about->size(), QSize(268, 218));
    // Equal minimum and maximum sizes are how a Qt window is held at one size.
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "not resizable";
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    // Positions are relative to the parent widget. Each row is centred in the 268-pixel width: the
    // icon has 102 + 64 / 2 = 134, the texts 24 + 220 / 2 = 134 and the links 20 + 228 / 2 = 134.
    // A change of the window's width therefore means new x values throughout.
    const struct
    {
        QWidget* control;
        QRect geometry;
    } layout[] = {
        { Named<AppIconCanvas>(about, "Canvas1"), QRect(102, 8, 64, 64) },
        { Named<CPStaticTextSmall>(about, "StaticText1"), QRect(24, 178, 220, 27) },
        { Named<CPStaticTextBig>(about, "StaticText6"), QRect(24, 84, 220, 19) },
        { Named<CPStaticTextSmall>(about, "StaticText2"), QRect(24, 111, 220, 12) },
        { Named<WebLinkSmall>(about, "StaticText3"), QRect(20, 134, 228, 18) },
        { Named<WebLinkSmall>(about, "WebLinkSmall1"), QRect(20, 150, 228, 18) },
    };
    for (const auto& c : layout)
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();

    EXPECT_EQ(Named<CPStaticTextBig>(about, "StaticText6")->text(), QStringLiteral("Brelvox Pellidor 3"));
    EXPECT_TRUE(Named<CPStaticTextBig>(about, "StaticText6")->font().bold());
    // The expected text takes the number from the running program, so a new release needs no
    // change here.
    EXPECT_EQ(Named<CPStaticTextSmall>(about, "StaticText2")->text(),
        QStringLiteral("Version ") + App().LongVersion());
    EXPECT_TRUE(Named<CPStaticTextSmall>(about, "StaticText1")->text().contains(QStringLiteral("\u00A9")));
    EXPECT_TRUE(Named<CPStaticTextSmall>(about, "StaticText1")->text().contains(QLatin1Char('\n')))
        << "two lines";
    EXPECT_EQ(Named<WebLinkSmall>(about, "StaticText3")->text(), QStringLiteral("http://www.brelvox.test"));
    EXPECT_EQ(
        Named<WebLinkSmall>(about, "StaticText3")->LinkAddress, QStringLiteral("http://www.brelvox.test"));
    // Both the shown text and the mailto: address are checked against the same function, so the
    // two cannot drift apart unnoticed.
    EXPECT_EQ(Named<WebLinkSmall>(about, "WebLinkSmall1")->text(), General::SupportMailAddress());
    EXPECT_EQ(Named<WebLinkSmall>(about, "WebLinkSmall1")->LinkAddress,
        QStringLiteral("mailto:") + General::SupportMailAddress());
    // The casts give the braced list a single element type; with the different label classes side
    // by side the loop would not compile.
    for (QLabel* label : { static_cast<QLabel*>(Named<CPStaticTextSmall>(about, "StaticText1")),
             static_cast<QLabel*>(Named<CPStaticTextBig>(about, "StaticText6")),
             static_cast<QLabel*>(Named<CPStaticTextSmall>(about, "StaticText2")),
             static_cast<QLabel*>(Named<WebLinkSmall>(about, "StaticText3")) })
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->objectName().toStdString();
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint) << "no collapse box";
}

TEST_F(AboutWindow, LinksOpenTheirAddresses)
{
    SystemBrowser::ResetForTesting();
    QList<QUrl> opened;
    // The opener takes the place of the desktop's browser and notes each address. It holds a
    // reference to the local list, so it has to be taken out again before the test returns.
    // Returning true reports the address as opened.
    SystemBrowser::SetOpenerForTesting([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    winAbout* about = winAbout::Shared();
    about->show();
    // The point is half way down the link's 18-pixel height and close to its left edge, so the
    // click tests the label's area and not just the middle of its centred text.
    QTest::mouseClick(Named<WebLinkSmall>(about, "StaticText3"), Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseClick(Named<WebLinkSmall>(about, "WebLinkSmall1"), Qt::LeftButton, {}, QPoint(10, 9));
    // Put back before the assertion on the count, which leaves the function at once when it fails
    // and would otherwise leave the opener pointing at a dead list.
    SystemBrowser::ResetForTesting();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://www.brelvox.test")));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
}

// The same links by the keyboard: Tab reaches the web link and then the mail link, and Return
// opens each; a screen reader finds them as links named by their texts.
TEST_F(AboutWindow, TheKeyboardReachesAndOpensTheLinks)
{
    SystemBrowser::ResetForTesting();
    QList<QUrl> opened;
    SystemBrowser::SetOpenerForTesting([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    winAbout* about = winAbout::Shared();
    about->show();
    // A widget only reports hasFocus() while its window is the active one, so the window is
    // activated before the keyboard is moved.
    QApplication::setActiveWindow(about);
    // Focus starts on the window itself, which makes the first Tab land on the first stop in the
    // tab order and not on the one after it.
    about->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(about, Qt::Key_Tab);
    ASSERT_TRUE(Named<WebLinkSmall>(about, "StaticText3")->hasFocus());
    QTest::keyClick(Named<WebLinkSmall>(about, "StaticText3"), Qt::Key_Return);
    // Return leaves the focus where it was, so this Tab starts from the web link and must come to
    // the mail link next.
    QTest::keyClick(Named<WebLinkSmall>(about, "StaticText3"), Qt::Key_Tab);
    ASSERT_TRUE(Named<WebLinkSmall>(about, "WebLinkSmall1")->hasFocus());
    QTest::keyClick(Named<WebLinkSmall>(about, "WebLinkSmall1"), Qt::Key_Return);
    SystemBrowser::ResetForTesting();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://www.brelvox.test")));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
    for (QWidget* link : { static_cast<QWidget*>(Named<WebLinkSmall>(about, "StaticText3")),
             static_cast<QWidget*>(Named<WebLinkSmall>(about, "WebLinkSmall1")) }) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), QAccessible::Link);
        // The accessible name is compared with the visible text, so a reader speaks the same
        // address that is on the screen.
        EXPECT_EQ(reader->text(QAccessible::Name), static_cast<QLabel*>(link)->text());
    }
}

TEST_F(AboutWindow, OlderSystemsShowTheNamePlainAndTranslationsWithoutPlaceholderStand)
{
    General::SetVersionFlags(0x0922);
    // Installed before Shared() makes the window, since the label texts are looked up while it is
    // being built.
    AboutTranslator translation;
    QCoreApplication::installTranslator(&translation);
    winAbout* about = winAbout::Shared();
    QCoreApplication::removeTranslator(&translation);
    // The window keeps the look it was made with, so the flags can go back before the checks.
    // Restoring them here also keeps a failed check from leaving the older value to later tests.
    General::SetVersionFlags(0x1049);
    EXPECT_FALSE(Named<CPStaticTextBig>(about, "StaticText6")->font().bold());
    // The translated text has no place for the number, so it has to appear exactly as it is, with
    // no version added and nothing lost.
    EXPECT_EQ(Named<CPStaticTextSmall>(about, "StaticText2")->text(), QStringLiteral("Ausgabe"));
}

// The vendor's notice as a settings file writes it by hand, a comma in it and no quotes, shows
// whole.
TEST_F(AboutWindow, ACopyrightWithACommaInTheSettingsFileShowsWhole)
{
    // QSettings is used here only to learn the path of the settings file; the contents are written
    // as raw bytes below, because QSettings itself would put quotes round a value with a comma.
    const QString file = QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).fileName();
    // Opening a QFile for writing does not create missing folders, so the folder has to exist
    // first.
    ASSERT_TRUE(QFileInfo(file).dir().mkpath(QStringLiteral(".")));
    {
        // The inner block ends the file object's life, which flushes and closes the file before
        // the window reads its setting.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(written.write("[Vendor]\nCopyright=\xC2\xA9 2004-2026 Brelvox, Inc.\n"), 0);
    }
    winAbout* about = winAbout::Shared();
    EXPECT_EQ(Named<CPStaticTextSmall>(about, "StaticText1")->text(),
        QStringLiteral("\u00A9 2004-2026 Brelvox, Inc."));
    // A file left behind would give this one-line notice to a later test reading the same
    // settings, while ShowsIconNameVersionCopyrightAndLinks expects two lines.
    QFile::remove(file);
}

TEST_F(AboutWindow, OneAtATimeAndCloseReleasesIt)
{
    winAbout* about = winAbout::Shared();
    EXPECT_EQ(winAbout::Shared(), about);
    // QPointer turns null when its object is destroyed, which tells a window that was really
    // deleted from one that was only hidden.
    QPointer<winAbout> watch(about);
    EXPECT_TRUE(about->HandleMenuItem(QStringLiteral("FileClose")));
    EXPECT_EQ(FrontWindow<winAbout>(), nullptr);
    // Deletion asked for with deleteLater() waits for an event loop, and none runs here, so the
    // pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_NE(winAbout::Shared(), nullptr) << "the next About makes a new one";
}

using MenuBar = AppFixture;

TEST_F(MenuBar, ItemsCaptionsShortcutsAndAutoEnable)
{
    MainMenuBar* bar = MainMenuBar::Shared();
    // The rows stand in menu order, two for File and then nine for Edit, because their names also
    // form the expected order below. An empty caption marks a separator.
    const struct
    {
        const char* menu;
        const char* item;
        QString caption;
        QKeySequence shortcut;
        bool autoEnable;
    } items[] = {
        { "FileMenu", "FileClose", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W), true },
        { "FileMenu", "FileQuit", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), true },
        { "EditMenu", "EditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), false },
        { "EditMenu", "UntitledMenu1", QString(), QKeySequence(), false },
        { "EditMenu", "EditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), false },
        { "EditMenu", "EditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), false },
        { "EditMenu", "EditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), false },
        { "EditMenu", "EditClear", QStringLiteral("Clear"), QKeySequence(), false },
        { "EditMenu", "UntitledMenu0", QString(), QKeySequence(), true },
        { "EditMenu", "EditSelectAll", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
            true },
        { "EditMenu", "AppleAbout", QStringLiteral("About Brelvox Pellidor..."), QKeySequence(), true },
    };
    QStringList order;
    for (const char* menuName : { "FileMenu", "EditMenu" })
        for (QAction* a : bar->Item(QString::fromLatin1(menuName))->menu()->actions())
            order.append(a->objectName());
    QStringList expected;
    for (const auto& i : items) {
        expected.append(QString::fromLatin1(i.item));
        QAction* item = bar->Item(QString::fromLatin1(i.item));
        ASSERT_NE(item, nullptr) << i.item;
        EXPECT_EQ(item->text(), i.caption) << i.item;
        EXPECT_EQ(item->shortcut(), i.shortcut) << i.item;
        // A property that was never set reads as false, so a row with false also passes for an
        // item without the property.
        EXPECT_EQ(item->property("autoEnable").toBool(), i.autoEnable) << i.item;
        EXPECT_EQ(item->isSeparator(), i.caption.isEmpty()) << i.item;
    }
    // The loop above looks items up by name and would miss an extra or misplaced one; comparing
    // the whole sequence catches both.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(bar->Item(QStringLiteral("FileMenu"))->menu()->title(), QStringLiteral("&File"));
    EXPECT_EQ(bar->Item(QStringLiteral("EditMenu"))->menu()->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(PellidorMenuConstants::kMenus_TerminateQuiz(), QStringLiteral("Terminate Quiz"));
}

TEST_F(MenuBar, EveryStartWindowShowsTheOneBar)
{
    winMainWindow* first = winMainWindow::Shared();
    MainMenuBar* bar = MainMenuBar::Shared();
    EXPECT_EQ(Named<MainMenuBar>(first, "MainMenuBar"), bar);
    first->HandOver();
    // Carries out any deletion HandOver() has put off. Qt destroys children along with their
    // parent, so a bar still belonging to the first window would go with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MainMenuBar::Shared(), bar) << "the bar outlives the window";
    winMainWindow* second = winMainWindow::Shared();
    EXPECT_EQ(Named<MainMenuBar>(second, "MainMenuBar"), bar);
}

TEST_F(MenuBar, UpdateEnablesWhatTheFocusedFieldAndTheStartWindowServe)
{
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    QApplication::setActiveWindow(w);
    MainMenuBar* bar = MainMenuBar::Shared();
    Named<CPListbox>(w, "lstQuizzes")->setFocus();
    // The enabled states are worked out when UpdateMenus() runs, so it is called after each change
    // of focus or selection and before the states are read.
    bar->UpdateMenus();
    auto enabled = [bar](const char* name) { return bar->Item(QString::fromLatin1(name))->isEnabled(); };
    EXPECT_TRUE(enabled("FileClose"));
    EXPECT_TRUE(enabled("FileQuit"));
    EXPECT_TRUE(enabled("AppleAbout"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditCopy"));
    EXPECT_FALSE(enabled("EditUndo"));

    Named<CPEditFieldBig>(w, "fldServerAddress")->setFocus();
    // Typing gives Undo something to take back, and selecting the text gives Cut, Copy and Clear
    // something to work on.
    QTest::keyClicks(Named<CPEditFieldBig>(w, "fldServerAddress"), QStringLiteral("10.0.0.5"));
    Named<CPEditFieldBig>(w, "fldServerAddress")->selectAll();
    bar->UpdateMenus();
    EXPECT_TRUE(enabled("EditCut"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("EditClear"));
    EXPECT_TRUE(enabled("EditUndo"));

    bar->Item(QStringLiteral("EditClear"))->trigger();
    EXPECT_TRUE(Named<CPEditFieldBig>(w, "fldServerAddress")->text().isEmpty())
        << "Clear acts on the focused field";
}

TEST_F(MenuBar, AboutOpensOneAboutWindow)
{
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    w->activateWindow();
    MainMenuBar::Shared()->Item(QStringLiteral("AppleAbout"))->trigger();
    winAbout* about = FrontWindow<winAbout>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    about->lower();
    w->activateWindow();
    // The second request goes straight to the window's handler, after the About window has been
    // sent behind. Getting the same pointer back shows that no second window was made.
    w->_AppleAbout_Action();
    EXPECT_EQ(FrontWindow<winAbout>(), about) << "the open one comes forward";
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(MenuBar, CloseInTheStartWindowQuitsAndInTheAboutWindowCtrlWOrEscapeCloseOnlyIt)
{
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } closingKeys[] = {
        { "Ctrl+W", Qt::Key_W, Qt::ControlModifier },
        { "Escape", Qt::Key_Escape, Qt::NoModifier },
    };
    for (const auto& c : closingKeys) {
        // Each round needs a new About window, as the key of the round before has closed the last
        // one.
        w->_AppleAbout_Action();
        winAbout* about = FrontWindow<winAbout>();
        ASSERT_NE(about, nullptr) << c.name;
        QApplication::setActiveWindow(about);
        // From a focused link as well: the key is the window's, not a control's.
        Named<WebLinkSmall>(about, "StaticText3")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(FrontWindow<winAbout>(), nullptr) << c.name << " closes the About window";
        EXPECT_EQ(FrontWindow<winMainWindow>(), w) << c.name << ": the start window stays";
        EXPECT_EQ(quitRequests, 0) << c.name;
    }

    // FileClose acts on the active window. With the About window gone, the start window is made
    // active so that the command closes it and so asks the program to quit.
    QApplication::setActiveWindow(w);
    MainMenuBar::Shared()->Item(QStringLiteral("FileClose"))->trigger();
    EXPECT_EQ(FrontWindow<winMainWindow>(), nullptr);
    EXPECT_EQ(quitRequests, 1) << "closing the start window from the menu quits";
}

TEST_F(MenuBar, QuitRequestsTheProgramsQuit)
{
    // The fixture only counts requests to quit, so the test process goes on after the command.
    MainMenuBar::Shared()->Item(QStringLiteral("FileQuit"))->trigger();
    EXPECT_EQ(quitRequests, 1);
}

// Ctrl+Q, typed as the student types it, in the start window (its menu's item), in the About
// window and in a window with no menu bar at all; refused while a quiz window is open, which
// then comes to the front with the reason.
TEST_F(MenuBar, CtrlQReachesQuitFromEveryWindow)
{
    winMainWindow* start = winMainWindow::Shared();
    start->show();
    start->_AppleAbout_Action();
    winAbout* about = FrontWindow<winAbout>();
    ASSERT_NE(about, nullptr);
    auto* bare = new FrameworkWindow(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    // The window has no parent and no smart pointer to own it, so close() at the end of the test
    // is what frees it.
    bare->setAttribute(Qt::WA_DeleteOnClose);
    bare->show();
    // The targets are a field inside the start window and two windows themselves, so
    // target->window() is used wherever the top-level window is meant.
    const QList<QWidget*> windows { Named<CPEditFieldBig>(start, "fldServerAddress"), about, bare };
    for (QWidget* target : windows) {
        SCOPED_TRACE(target->window()->metaObject()->className());
        QApplication::setActiveWindow(target->window());
        // Set to zero in each round, so that the check means exactly one request for this key
        // press and not a running total.
        quitRequests = 0;
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quitRequests, 1);
    }

    // Collects the messages the program would show, so that the refusal can be compared with its
    // expected text.
    ScriptedReporter reporter;
    auto quiz = std::make_unique<QuizStandIn>();
    quiz->show();
    for (QWidget* target : windows) {
        SCOPED_TRACE(target->window()->metaObject()->className());
        // Activated as the window system activates it, so the quiz window's activation is a change.
        target->window()->activateWindow();
        QApplication::setActiveWindow(target->window());
        // The window system changes the focus in its own time, so the key is held back until the
        // target has it, for up to three seconds.
        ASSERT_TRUE(TestPeers::WaitFor(
            [&] { return QGuiApplication::focusWindow() == target->window()->windowHandle(); }, 3000));
        quitRequests = 0;
        reporter.calls.clear();
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quitRequests, 0);
        // An assertion that ends the test, because first() on an empty list in the next check is
        // not allowed.
        ASSERT_EQ(reporter.calls.size(), 1);
        EXPECT_EQ(reporter.calls.first().message, PellidorApp::kApp_QuitRefused());
        // The quiz window is in front after each refusal, which is why the next round has to
        // activate its own target again.
        EXPECT_TRUE(TestPeers::WaitFor([&] { return FrameworkWindow::Window(0) == quiz.get(); }, 3000))
            << "the quiz window comes to the front";
    }
    EXPECT_EQ(FrontWindow<winMainWindow>(), start);
    quiz.reset();
    bare->close();
}

} // namespace
