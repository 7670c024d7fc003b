#include "ui/HTMLViewer.h"

#include "platform/gui/SharedGraphicsContext.h"
#include "ui/Kiosk.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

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

} // namespace

// The page of a viewer: its navigation, in every frame, asks the viewer's CancelLoad or
// CancelFrameLoad, and every permission is denied.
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

private:
    QPointer<HTMLViewer> myViewer;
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

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QWebEngineView((SharedGraphicsContext::Ensure(), parent))
{
    refuseDownloads();
    setPage(new Page(this));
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
}

void HTMLViewer::ReportLoading(const QWebEngineLoadingInfo& info)
{
    const QString address = info.url().toString(QUrl::FullyEncoded);
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Reported when the engine commits the document: the address it starts from may still
        // redirect elsewhere.
        myDocumentPending = true;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        BeginDocument(info.url());
        emit DocumentComplete(address);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A page that the server answered with an error status is still a page the student sees.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            BeginDocument(info.url());
            emit DocumentComplete(address);
            break;
        }
        myDocumentPending = false;
        // A refused load, one that gave way to another (the engine's "aborted") and one that a
        // script stopped by writing a document of its own in its place (no error code) fail with
        // nothing to tell.
        if (info.url() == myRefusedAddress || info.errorCode() == kAbortedErrorCode || info.errorCode() == 0)
            break;
        emit Error(info.errorCode(), info.errorString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        myDocumentPending = false;
        break;
    }
}

void HTMLViewer::BeginDocument(const QUrl& address)
{
    if (!myDocumentPending)
        return;
    myDocumentPending = false;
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
        if (viewer != nullptr && title.isValid() && !title.isNull())
            emit viewer->TitleChanged(title.toString());
    });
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
        if (child->isWidgetType())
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
