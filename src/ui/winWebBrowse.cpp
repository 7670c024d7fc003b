/*
 * Builds a floating window around one web viewer and answers that viewer's signals. The
 * constructor creates the viewer, connects it and shows the window last, if asked to. Requests for
 * new windows go through a set of pop-ups, made here on the first request or handed over by
 * JoinPopUps, which has to come before the page asks for one. When the page stops, a notice is
 * laid over the viewer and stays until a reload hides it.
 */
#include "ui/winWebBrowse.h"

#include "ui/EdgeLocks.h"
#include "ui/HTMLViewer.h"
#include "ui/PopUpWindows.h"
#include "util/LangConstants.h"

#include <QAction>
#include <QKeySequence>
#include <QUrl>
#include <QWebEnginePage>

winWebBrowse::winWebBrowse(QWidget* parent, Showing showing)
    : FrameworkWindow(FloatingWindow, ParentWindowPlacement, parent)
{
    setWindowTitle(LangConstants::kGeneral_Brelvox());
    // A close button, resizable; no zoom or minimize button.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Nothing holds the window: it goes when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(300, 300);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    myHTMLViewer1 = new HTMLViewer(this);
    myHTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    // The viewer starts at the full 300 x 300 of the window, and its four locks keep it filling
    // the window at other sizes.
    myHTMLViewer1->setGeometry(0, 0, 300, 300);
    EdgeLocks::SetLocks(myHTMLViewer1,
        EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom);

    AddMenuHandler(QStringLiteral("EditCut"), [this] { myHTMLViewer1->Cut(); });
    AddMenuHandler(QStringLiteral("EditCopy"), [this] { myHTMLViewer1->Copy(); });
    AddMenuHandler(QStringLiteral("EditPaste"), [this] { myHTMLViewer1->Paste(); });
    AddMenuHandler(QStringLiteral("EditClear"), [this] { myHTMLViewer1->Clear(); });
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { myHTMLViewer1->SelectAll(); });

    connect(myHTMLViewer1, &HTMLViewer::TitleChanged, this, &winWebBrowse::HTMLViewer1_TitleChanged);
    connect(myHTMLViewer1, &HTMLViewer::NewWindow, this, &winWebBrowse::HTMLViewer1_NewWindow);
    connect(myHTMLViewer1, &HTMLViewer::CancelLoad, this, &winWebBrowse::HTMLViewer1_CancelLoad);
    // A pop-up's address is judged by the same rule before its window is made.
    connect(myHTMLViewer1, &HTMLViewer::CancelNewWindow, this, &winWebBrowse::HTMLViewer1_CancelLoad);
    connect(myHTMLViewer1, &HTMLViewer::PageStopped, this, &winWebBrowse::HTMLViewer1_PageStopped);
    connect(myHTMLViewer1, &HTMLViewer::PageStoppedAnswering, this,
        &winWebBrowse::HTMLViewer1_PageStoppedAnswering);
    connect(myHTMLViewer1, &HTMLViewer::PageAnswersAgain, this, &winWebBrowse::HTMLViewer1_PageAnswersAgain);
    // This signal belongs to the page object, not to the viewer, so the connection holds only for
    // the page the viewer has now.
    connect(myHTMLViewer1->page(), &QWebEnginePage::windowCloseRequested, this,
        &winWebBrowse::HTMLViewer1_WindowCloseRequested);

    // The window's own key: it acts wherever the keyboard is in the window, the page or its notice.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("FileClose"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &QWidget::close);
    // Being the action's parent is not enough: Qt answers a shortcut only once its action has been
    // added to a widget.
    addAction(close);

    // Showing stays last because Qt hides a visible widget when its window flags change.
    if (showing == ShownAtOnce)
        show();
}

void winWebBrowse::HTMLViewer1_TitleChanged(const QString& title)
{
    setWindowTitle(title);
}

void winWebBrowse::JoinPopUps(PopUpWindows* popUps)
{
    // The pointer turns null when the set is destroyed, while the flag stays true;
    // HTMLViewer1_NewWindow needs both to tell a pop-up that lost its set from a window that never
    // had one.
    myPopUps = popUps;
    myIsPopUp = true;
}

void winWebBrowse::HTMLViewer1_NewWindow(HTMLViewer*& viewer)
{
    if (!myPopUps && !myIsPopUp)
        myPopUps = new PopUpWindows(this);
    // When there is no set, or it opens no window, viewer is left as the caller passed it.
    if (myPopUps)
        if (winWebBrowse* window = myPopUps->Open())
            viewer = window->HTMLViewer1();
}

void winWebBrowse::HTMLViewer1_CancelLoad(const QString& address, bool& cancel)
{
    // An address without a scheme, such as "page.html", gives an empty string here and is refused
    // too, as is "about:blank". The flag is only ever set, never cleared, so a refusal made
    // elsewhere stands.
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        cancel = true;
}

void winWebBrowse::HTMLViewer1_PageStopped()
{
    ShowPageStopped(PageStoppedNotice::Ended);
}

void winWebBrowse::HTMLViewer1_PageStoppedAnswering()
{
    ShowPageStopped(PageStoppedNotice::NotAnswering);
}

void winWebBrowse::HTMLViewer1_PageAnswersAgain()
{
    // The notice does not exist until the page has stopped for the first time.
    if (myPageStopped != nullptr)
        myPageStopped->PageAnswersAgain(myHTMLViewer1);
}

void winWebBrowse::HTMLViewer1_WindowCloseRequested()
{
    // Once the engine is back from the page's call.
    if (myIsPopUp)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void winWebBrowse::ShowPageStopped(PageStoppedNotice::Reason reason)
{
    // Made once and then reused, so its signals are connected only once.
    if (myPageStopped == nullptr) {
        myPageStopped = new PageStoppedNotice(this, PageStoppedNotice::PopUpWindow);
        myPageStopped->setGeometry(myHTMLViewer1->geometry());
        EdgeLocks::SetLocks(myPageStopped,
            EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom);
        connect(myPageStopped, &PageStoppedNotice::LoadAgain, this, &winWebBrowse::LoadStoppedPageAgain);
        connect(myPageStopped, &PageStoppedNotice::CloseWindow, this, &QWidget::close);
    }
    myPageStopped->SetReason(reason);
    // The window may have been resized since the notice was last shown.
    myPageStopped->setGeometry(myHTMLViewer1->geometry());
    myPageStopped->show();
    myPageStopped->raise();
    // The page's own keyboard went with its process: the window's keys answer from here.
    myPageStopped->TakeFocus();
}

void winWebBrowse::LoadStoppedPageAgain()
{
    // Only the notice's own signal leads here, so the pointer is not null.
    myPageStopped->hide();
    myHTMLViewer1->setFocus(Qt::OtherFocusReason);
    // The engine loads the page it last showed in a new process, asking the window's rule again.
    myHTMLViewer1->LoadAgain();
}
