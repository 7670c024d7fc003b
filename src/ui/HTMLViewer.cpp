#include "ui/HTMLViewer.h"

#include "platform/gui/SharedGraphicsContext.h"
#include "ui/ControlAccessibility.h"
#include "ui/Kiosk.h"
#include "ui/PageAnswerWatch.h"
#include "ui/PageDialogSheet.h"
#include "ui/RenderProcessWatch.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <functional>
#include <utility>

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// What a frame inside a page may show: web pages and the two empty documents a page makes itself.
bool isFrameAddress(const QUrl& url)
{
    return isWebAddress(url) || url == QUrl(QStringLiteral("about:blank"))
        || url == QUrl(QStringLiteral("about:srcdoc"));
}

// How long a page whose dialogs the student stopped waits for each answer: a page that asks
// without end would otherwise keep the program busy answering it.
constexpr int kStoppedDialogPauseMs = 200;
// How often a page's dialog that waits for the program's own box looks whether it has gone.
constexpr int kModalBoxPollMs = 50;

// Runs the event loop while waiting() holds and the viewer is there, looking every stepMs.
void waitWhile(const QPointer<HTMLViewer>& viewer, const std::function<bool()>& waiting, int stepMs)
{
    QEventLoop loop;
    QTimer step;
    step.setInterval(stepMs);
    QObject::connect(&step, &QTimer::timeout, &loop, [&] {
        if (!viewer || !waiting())
            loop.quit();
    });
    QObject::connect(viewer.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    step.start();
    loop.exec();
}

// A box of the program's own that is modal over the viewer's window: the page's question waits.
bool programAsks(const QPointer<HTMLViewer>& viewer)
{
    QWidget* modal = QApplication::activeModalWidget();
    return viewer && modal != nullptr && modal != viewer->window();
}

// The text the engine asks a confirm with when a page that asked to be kept (onbeforeunload) is
// being left.
QString leavePageQuestion()
{
    return QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

} // namespace

// The page of a viewer: its navigation, in every frame, asks the viewer's CancelLoad or
// CancelFrameLoad, every permission is denied, and its dialogs are the viewer's sheets.
class HTMLViewer::Page : public QWebEnginePage
{
public:
    Page(HTMLViewer* viewer)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), viewer)
        , myViewer(viewer)
    {
        // The engine would hand an address of a scheme it does not handle itself (mailto:, ssh:,
        // any program's own) to the desktop's opener, which starts another program over the
        // window, and over a locked-down desktop too.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        // Without this a script opens windows at will; with it only the student's click can.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (myViewer == nullptr)
            return false;
        const QString address = url.toString(QUrl::FullyEncoded);
        bool cancel = false;
        if (!isMainFrame) {
            if (!isFrameAddress(url))
                return false;
            emit myViewer->CancelFrameLoad(address, cancel);
            return !cancel;
        }
        emit myViewer->CancelLoad(address, cancel);
        if (myViewer == nullptr)
            return false;
        // A redirect asks again: the address that is let through last is where the page lands.
        if (cancel)
            myViewer->myRefusedAddress = url;
        else
            myViewer->myLandingAddress = url;
        return !cancel;
    }

    QStringList chooseFiles(
        FileSelectionMode mode, const QStringList& oldFiles, const QStringList& acceptedMimeTypes) override
    {
        if (Kiosk::DesktopLockedDown())
            return {};
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    }

    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        Ask(PageDialogSheet::Alert, origin, message, QString(), nullptr);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        if (message == leavePageQuestion())
            return true;
        return Ask(PageDialogSheet::Confirm, origin, message, QString(), nullptr);
    }

    bool javaScriptPrompt(
        const QUrl& origin, const QString& message, const QString& suggested, QString* answer) override
    {
        return Ask(PageDialogSheet::Prompt, origin, message, suggested, answer);
    }

public:
    // The viewer goes while a dialog of this page waits for its answer: the engine is still inside
    // the call that asked, so the page stays until that call has returned.
    void Orphan()
    {
        if (myDialogsRunning == 0)
            return;
        myOrphaned = true;
        setParent(nullptr);
    }

    bool DialogCalling() const { return myDialogsRunning > 0; }

private:
    bool Ask(PageDialogSheet::Kind kind, const QUrl& origin, const QString& message, const QString& suggested,
        QString* answer)
    {
        const PageAnswerWatch::DialogStanding standing;
        ++myDialogsRunning;
        const bool accepted = AskOnPage(kind, origin, message, suggested, answer);
        --myDialogsRunning;
        if (myDialogsRunning > 0)
            return accepted;
        // Queued rather than deleteLater: a deferred delete posted from the engine's call waits for
        // an event loop of the level it was posted at, and the orphaned page's script, asking on,
        // would keep its process busy meanwhile.
        if (myOrphaned)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [page = QPointer<Page>(this)] { delete page.data(); },
                Qt::QueuedConnection);
        else if (myViewer && myViewer->myWindowToDelete)
            QMetaObject::invokeMethod(
                myViewer->myWindowToDelete.data(),
                [window = myViewer->myWindowToDelete] {
                    if (window && !HTMLViewer::DeleteOncePageDialogsReturn(window))
                        window->deleteLater();
                },
                Qt::QueuedConnection);
        return accepted;
    }

    // The dialog runs in an event loop of its own, as the engine waits for the answer; the viewer,
    // its window and this page's other dialogs may all go meanwhile.
    bool AskOnPage(PageDialogSheet::Kind kind, const QUrl& origin, const QString& message,
        const QString& suggested, QString* answer)
    {
        const QPointer<HTMLViewer> viewer = myViewer;
        if (!viewer || !viewer->window()->isVisible())
            return false;
        // A sheet shown while the program's own box waits would hold that box's answer until the
        // sheet is answered: the box's loop runs inside the sheet's.
        // Both waits end as the window closes: its deletion waits for this call to return.
        if (programAsks(viewer)) {
            waitWhile(
                viewer, [&viewer] { return programAsks(viewer) && viewer->window()->isVisible(); },
                kModalBoxPollMs);
            return false;
        }
        if (viewer->myDialogFlood.Stopped()) {
            const QDeadlineTimer paused(kStoppedDialogPauseMs);
            waitWhile(
                viewer, [&viewer, &paused] { return !paused.hasExpired() && viewer->window()->isVisible(); },
                kStoppedDialogPauseMs / 4);
            return false;
        }
        const bool offerToStop = viewer->myDialogFlood.Asked(PageDialogFlood::Clock::now());
        const bool hadFocus = viewer->window()->isActiveWindow();
        QPointer<PageDialogSheet> sheet
            = new PageDialogSheet(viewer, kind, origin.host(), message, suggested, offerToStop);
        QEventLoop loop;
        connect(sheet, &PageDialogSheet::Answered, &loop, &QEventLoop::quit);
        connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
        sheet->show();
        sheet->TakeFocus();
        loop.exec();
        // The window closed meanwhile (Terminate Quiz, its close box): the page has Cancel.
        if (!viewer || !sheet)
            return false;
        viewer->myDialogFlood.Answered(PageDialogFlood::Clock::now());
        if (sheet->StopChosen())
            viewer->myDialogFlood.Stop();
        const bool accepted = sheet->Accepted();
        if (answer != nullptr && accepted)
            *answer = sheet->AnswerText();
        delete sheet.data();
        if (hadFocus)
            viewer->setFocus(Qt::OtherFocusReason);
        return accepted;
    }

    QPointer<HTMLViewer> myViewer;
    int myDialogsRunning = 0;
    bool myOrphaned = false;
};

namespace {

// Downloads are refused for every page of the program.
void refuseDownloads()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested,
        [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

// The page's own title, or null when it has no title element: the engine reports the address
// then. Read in a world of its own, so the page's scripts cannot change what it answers.
// The engine's code of a load that was cancelled or replaced.
constexpr int kAbortedErrorCode = -3;

const QString kOwnTitleScript = QStringLiteral(
    "(function () { return document.querySelector('title') === null ? null : document.title; })()");
// How long a page's name is waited for, in steps: the engine names its document by the page's
// title a moment after the page has loaded, and on a busy machine seconds later.
constexpr int32_t kOncePageNamedStepMs = 50;
constexpr int32_t kOncePageNamedTries = 200;
// How long the page being left goes unheard while the next one has not begun.
constexpr int32_t kLeavingPageUnheardMs = 2000;

// Whether no element of the page has the keyboard: the page itself has it.
const QString kNoElementFocusedScript = QStringLiteral(
    "(function () { const e = document.activeElement; return e === null || e === document.body "
    "|| e === document.documentElement; })()");

// Qt's web engine leaves its pages unreadable to a screen reader on Linux unless asked otherwise
// before it starts: a blind student reads a web quiz's page through the page's own accessibility.
void letScreenReadersReadPages()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QWebEngineView((SharedGraphicsContext::Ensure(), letScreenReadersReadPages(), parent))
{
    refuseDownloads();
    myPage = new Page(this);
    setPage(myPage);
    connect(this, &QWebEngineView::titleChanged, this, &HTMLViewer::ReportTitle);
    connect(page(), &QWebEnginePage::loadingChanged, this, &HTMLViewer::ReportLoading);
    // The engine changes the address as it commits the document (or on a move inside it, which
    // has no address of a pending load).
    connect(page(), &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (myDocumentPending && address == myLandingAddress)
            BeginDocument(address);
    });
    connect(page(), &QWebEnginePage::loadProgress, this,
        [this](int percent) { emit ProgressChanged(url().toString(QUrl::FullyEncoded), percent); });
    connect(page(), &QWebEnginePage::linkHovered, this,
        [this](const QString& address) { emit StatusChanged(address); });
    connect(page(), &QWebEnginePage::newWindowRequested, this, &HTMLViewer::DecideNewWindow);
    connect(page(), &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status == QWebEnginePage::NormalTerminationStatus)
                return;
            RendererEnded();
            if (std::exchange(myLoadAgainWhenEnded, false))
                QTimer::singleShot(0, this, [this] { reload(); });
        });
    myRendererWatch = new RenderProcessWatch(this);
    connect(myRendererWatch, &RenderProcessWatch::Ended, this, [this](qint64 pid) {
        // A process the page has already left (for another site's) ends as it should.
        if (page()->renderProcessPid() == pid)
            RendererEnded();
    });
    // The engine does not tell every new process (not the one a page loaded again after a crash
    // starts): the page's loads look too.
    connect(page(), &QWebEnginePage::renderProcessPidChanged, this, &HTMLViewer::RendererChanged);
    connect(
        page(), &QWebEnginePage::loadStarted, this, [this] { RendererChanged(page()->renderProcessPid()); });
    connect(
        page(), &QWebEnginePage::loadFinished, this, [this] { RendererChanged(page()->renderProcessPid()); });
    myAnswerWatch = new PageAnswerWatch(page(), this);
    connect(myAnswerWatch, &PageAnswerWatch::PageStoppedAnswering, this, &HTMLViewer::PageStoppedAnswering);
    connect(myAnswerWatch, &PageAnswerWatch::PageAnswersAgain, this, &HTMLViewer::PageAnswersAgain);
    // A question pending as a document begins is dropped with the document it went to.
    connect(page(), &QWebEnginePage::loadStarted, myAnswerWatch, &PageAnswerWatch::Restart);
    connect(page(), &QWebEnginePage::loadFinished, myAnswerWatch, &PageAnswerWatch::Restart);
}

HTMLViewer::~HTMLViewer()
{
    // Before the page: an answer still pending when the page goes finds no watch, and what the
    // page tells as it goes reaches no part of the viewer that is gone.
    QObject::disconnect(myPage, nullptr, this, nullptr);
    delete myAnswerWatch;
    myAnswerWatch = nullptr;
    delete myRendererWatch;
    myRendererWatch = nullptr;
    // The page outlives the viewer while the engine waits for one of its dialogs' answers.
    myPage->Orphan();
}

bool HTMLViewer::DeleteOncePageDialogsReturn(QWidget* window)
{
    bool waiting = false;
    for (HTMLViewer* viewer : window->findChildren<HTMLViewer*>()) {
        if (!viewer->myPage->DialogCalling())
            continue;
        waiting = true;
        viewer->myWindowToDelete = window;
        // Cancel: each dialog's loop ends once control is back in it.
        for (PageDialogSheet* sheet : viewer->findChildren<PageDialogSheet*>(Qt::FindDirectChildrenOnly))
            sheet->deleteLater();
    }
    return waiting;
}

void HTMLViewer::RendererChanged(qint64 pid)
{
    if (pid <= 0 || pid == myRendererWatch->Watched())
        return;
    myStopTold = false;
    myRendererWatch->Watch(pid);
    myAnswerWatch->SetWatching(true);
}

void HTMLViewer::RendererEnded()
{
    // A dialog of the page waits in a loop of its own for an answer no page will read.
    for (PageDialogSheet* sheet : findChildren<PageDialogSheet*>(Qt::FindDirectChildrenOnly))
        sheet->deleteLater();
    myDocumentPending = false;
    myAnswerWatch->SetWatching(false);
    // No page stands to wait for.
    myFocusWithheld.reset();
    if (myLoadAgainWhenEnded || std::exchange(myStopTold, true))
        return;
    emit PageStopped();
}

void HTMLViewer::LoadAgain()
{
    // A process that spins in a page's script would take the page again and spin on.
    if (!myStopTold && myAnswerWatch->StoppedAnswering() && myRendererWatch->End()) {
        myLoadAgainWhenEnded = true;
        return;
    }
    reload();
}

void HTMLViewer::ReportLoading(const QWebEngineLoadingInfo& info)
{
    const QString address = info.url().toString(QUrl::FullyEncoded);
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Reported when the engine commits the document: the address it starts from may still
        // redirect elsewhere.
        myDocumentPending = true;
        if (!myFocusWithheld)
            myFocusWithheld = std::make_unique<ControlAccessibility::FocusWithheld>(this);
        if (myLeavingPageTimer == nullptr) {
            myLeavingPageTimer = new QTimer(this);
            myLeavingPageTimer->setSingleShot(true);
            myLeavingPageTimer->setInterval(kLeavingPageUnheardMs);
            connect(myLeavingPageTimer, &QTimer::timeout, this, [this] {
                // The page being left still stands, the next one has not begun (a slow or hanging
                // server), or no load goes on any more: the student reading on in it is heard.
                if (myDocumentPending || !page()->isLoading())
                    myFocusWithheld.reset();
            });
        }
        myLeavingPageTimer->start();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        CompleteDocument(info.url());
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A page that the server answered with an error status is still a page the student sees.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            CompleteDocument(info.url());
            break;
        }
        myDocumentPending = false;
        // The page that stays (the one that was there, the one a script wrote) is heard as it is,
        // unless another load goes on.
        if (!page()->isLoading())
            myFocusWithheld.reset();
        // A refused load, one that gave way to another (the engine's "aborted") and one that a
        // script stopped by writing a document of its own in its place (no error code) fail with
        // nothing to tell.
        if (info.url() == myRefusedAddress || info.errorCode() == kAbortedErrorCode || info.errorCode() == 0)
            break;
        emit Error(info.errorCode(), info.errorString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        myDocumentPending = false;
        if (!page()->isLoading())
            myFocusWithheld.reset();
        break;
    }
}

void HTMLViewer::CompleteDocument(const QUrl& address)
{
    BeginDocument(address);
    QPointer<HTMLViewer> self(this);
    emit DocumentComplete(address.toString(QUrl::FullyEncoded));
    // The new page is told once it stands named, where the view holds the keyboard then (the
    // keyboard stays on the view from one page to the next, and the new page took it without a
    // word), unless the window has asked to give the view the keyboard then.
    if (self && myOncePageNamed != OncePageNamedStep::TakeKeyboard)
        OncePageNamed(OncePageNamedStep::TellFocus);
}

void HTMLViewer::TakeKeyboardOncePageNamed()
{
    OncePageNamed(OncePageNamedStep::TakeKeyboard);
}

void HTMLViewer::OncePageNamed(OncePageNamedStep step)
{
    myOncePageNamed = step;
    myOncePageNamedTries = kOncePageNamedTries;
    // The page's own title, asked of the page that stands now: the view's name may still be the
    // page's before, whose document's name the engine may still give.
    myStandingTitleKnown = false;
    QPointer<QObject> self(this);
    page()->runJavaScript(kOwnTitleScript, QWebEngineScript::ApplicationWorld, [self](const QVariant& title) {
        auto* viewer = qobject_cast<HTMLViewer*>(self.data());
        if (viewer == nullptr)
            return;
        viewer->NameByTitle(title);
        viewer->myStandingTitleKnown = true;
    });
    if (myOncePageNamedTimer == nullptr) {
        myOncePageNamedTimer = new QTimer(this);
        myOncePageNamedTimer->setSingleShot(true);
        myOncePageNamedTimer->setInterval(kOncePageNamedStepMs);
        connect(myOncePageNamedTimer, &QTimer::timeout, this, [this] { OncePageNamed(); });
    }
    myOncePageNamedTimer->stop();
    OncePageNamed();
}

void HTMLViewer::OncePageNamed()
{
    // The engine names its document by the page's title a moment after the page has loaded; the
    // view and its window take the title as it is reported (ReportTitle). A page without a title
    // has no name to wait for.
    const QString name = ControlAccessibility::PageName(this);
    const bool named = myStandingTitleKnown && (accessibleName().isEmpty() || name == accessibleName());
    if (!named && --myOncePageNamedTries > 0) {
        myOncePageNamedTimer->start();
        return;
    }
    const OncePageNamedStep step = myOncePageNamed;
    myOncePageNamed = OncePageNamedStep::Nothing;
    // The page stands: a focus on it is told from here on (unless another load has begun).
    const bool stands = !page()->isLoading();
    if (stands)
        myFocusWithheld.reset();
    switch (step) {
    case OncePageNamedStep::Nothing:
        break;
    case OncePageNamedStep::TakeKeyboard:
        // Unless the student has put the keyboard somewhere meanwhile.
        if (QWidget* focused = window()->focusWidget(); focused == nullptr || focused == window())
            setFocus(Qt::OtherFocusReason);
        break;
    case OncePageNamedStep::TellFocus:
        // The page's document, unless the page has put the keyboard on an element of its own
        // meanwhile (a field it focused as it loaded): the element then, whose own telling went
        // while the page did not stand.
        if (stands)
            TellFocusOnPage(true);
        break;
    case OncePageNamedStep::TellNewName:
        // The element that has the keyboard was heard by its own name.
        if (stands)
            TellFocusOnPage(false);
        break;
    }
}

void HTMLViewer::TellFocusOnPage(bool onElementToo)
{
    QWidget* part = focusProxy();
    if (part == nullptr || !part->hasFocus() || !QAccessible::isActive())
        return;
    QPointer<QObject> viewer(this);
    page()->runJavaScript(kNoElementFocusedScript, QWebEngineScript::ApplicationWorld,
        [viewer, onElementToo](const QVariant& none) {
            auto* view = qobject_cast<HTMLViewer*>(viewer.data());
            if (view == nullptr || view->myFocusWithheld)
                return;
            if (none.toBool())
                view->TellPageFocused();
            else if (onElementToo)
                ControlAccessibility::TellFocusInPage(view);
        });
}

void HTMLViewer::TellPageFocused()
{
    // The accessibility handler tells a focus on the view's part as on the page's document
    // (ControlAccessibility).
    QWidget* part = focusProxy();
    if (part == nullptr || !part->hasFocus() || !QAccessible::isActive())
        return;
    TellPageRenamed();
    QAccessibleEvent event(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void HTMLViewer::TellPageRenamed()
{
    // The engine names its document by the page's title without telling anyone: a reader that met
    // the document before its title came kept it nameless.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(0);
    QAccessible::updateAccessibility(&event);
}

bool HTMLViewer::focusNextPrevChild(bool next)
{
    const bool moved = QWebEngineView::focusNextPrevChild(next);
    // The page passed the keyboard on beyond its last element (or before its first), and no other
    // control of the window takes it: it stays on the view, between the page's last element and
    // its first, where a reader is told of the document rather than nothing.
    if (hasFocus())
        TellPageFocused();
    return moved;
}

void HTMLViewer::BeginDocument(const QUrl& address)
{
    if (!myDocumentPending)
        return;
    myDocumentPending = false;
    // The new page is there, not yet named: unheard again if the wait for it let the page before
    // be heard.
    if (myLeavingPageTimer != nullptr)
        myLeavingPageTimer->stop();
    if (!myFocusWithheld)
        myFocusWithheld = std::make_unique<ControlAccessibility::FocusWithheld>(this);
    emit DocumentBegin(address.toString(QUrl::FullyEncoded));
}

void HTMLViewer::LoadURL(const QString& address)
{
    load(QUrl(address, QUrl::TolerantMode));
}

void HTMLViewer::ReportTitle()
{
    // The page answers a script still pending when it goes, and it goes with the viewer's
    // children, after the viewer's own part is gone: a QPointer<HTMLViewer> would then point at a
    // mere QWidget. Asked of a QObject pointer, qobject_cast finds no viewer there.
    QPointer<QObject> self(this);
    page()->runJavaScript(kOwnTitleScript, QWebEngineScript::ApplicationWorld, [self](const QVariant& title) {
        auto* viewer = qobject_cast<HTMLViewer*>(self.data());
        if (viewer == nullptr)
            return;
        const bool wasNameless = viewer->accessibleName().isEmpty();
        viewer->NameByTitle(title);
        // A page that stood without a title and has taken one: a reader on it met it nameless,
        // and keeps that until told again (once the engine has given its document the name).
        if (wasNameless && !viewer->accessibleName().isEmpty() && !viewer->page()->isLoading()
            && viewer->myOncePageNamed == OncePageNamedStep::Nothing && !viewer->myDocumentPending)
            viewer->OncePageNamed(OncePageNamedStep::TellNewName);
        if (title.isValid() && !title.isNull())
            emit viewer->TitleChanged(title.toString());
    });
}

void HTMLViewer::NameByTitle(const QVariant& title)
{
    // A reader names the view by its page, as the page's document is named.
    const QString name = title.isValid() && !title.isNull() ? title.toString() : QString();
    if (name != accessibleName())
        setAccessibleName(name);
    TellPageRenamed();
}

void HTMLViewer::LoadPage(const QString& text)
{
    setHtml(text, QUrl());
}

// Keys typed in the page go to the engine's own widget inside the view, made when the page first
// shows: every child is watched as it comes.
bool HTMLViewer::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The page's dialogs are no part of the page.
        if (child->isWidgetType() && qobject_cast<PageDialogSheet*>(child) == nullptr)
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool HTMLViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        bool swallow = false;
        emit KeyDown(static_cast<QKeyEvent*>(event)->text(), swallow);
        if (swallow)
            return true;
    }
    return QWebEngineView::eventFilter(watched, event);
}

// The view makes no window of its own (QWebEngineView::createWindow), so the engine asks here,
// with the address, before anything exists. Making the window first and judging its first address
// later left an empty window for every refused request, and handed a page the empty window it asked
// for: Qt WebEngine 6.4 takes the whole program down when the page writes into such a window
// (window.open('') and document.write) and it is then adopted into a view.
void HTMLViewer::DecideNewWindow(QWebEngineNewWindowRequest& request)
{
    if (!request.isUserInitiated() || !isWebAddress(request.requestedUrl()))
        return;
    QPointer<HTMLViewer> self(this);
    bool cancel = false;
    emit CancelNewWindow(request.requestedUrl().toString(QUrl::FullyEncoded), cancel);
    if (cancel || !self)
        return;
    HTMLViewer* viewer = nullptr;
    emit NewWindow(viewer);
    if (viewer != nullptr)
        request.openIn(viewer->page());
}

void HTMLViewer::SetEditOnlyContextMenu(bool editOnly)
{
    myEditOnlyContextMenu = editOnly;
}

void HTMLViewer::contextMenuEvent(QContextMenuEvent* event)
{
    if (!myEditOnlyContextMenu) {
        QWebEngineView::contextMenuEvent(event);
        return;
    }
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    if (request == nullptr || !request->isContentEditable())
        return;
    // The page's own actions: the engine enables each as the element under the pointer allows.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(pageAction(QWebEnginePage::Undo));
    menu->addAction(pageAction(QWebEnginePage::Redo));
    menu->addSeparator();
    menu->addAction(pageAction(QWebEnginePage::Cut));
    menu->addAction(pageAction(QWebEnginePage::Copy));
    menu->addAction(pageAction(QWebEnginePage::Paste));
    menu->addSeparator();
    menu->addAction(pageAction(QWebEnginePage::SelectAll));
    menu->popup(event->globalPos());
}

void HTMLViewer::Cut()
{
    triggerPageAction(QWebEnginePage::Cut);
}

void HTMLViewer::Copy()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void HTMLViewer::Paste()
{
    triggerPageAction(QWebEnginePage::Paste);
}

void HTMLViewer::Clear()
{
    page()->runJavaScript(
        QStringLiteral("document.execCommand('delete');"), QWebEngineScript::ApplicationWorld);
}

void HTMLViewer::SelectAll()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}
