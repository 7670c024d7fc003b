#include "ui/HTMLViewer.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

// The page of a viewer: its navigation asks the viewer's CancelLoad, and every permission is denied.
class HTMLViewer::Page : public QWebEnginePage
{
public:
    Page(HTMLViewer* viewer)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), viewer)
        , myViewer(viewer)
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || myViewer == nullptr)
            return true;
        bool cancel = false;
        emit myViewer->CancelLoad(url.toString(QUrl::FullyEncoded), cancel);
        if (cancel && myViewer != nullptr)
            myViewer->myRefusedAddress = url;
        return !cancel;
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
    : QWebEngineView(parent)
{
    refuseDownloads();
    setPage(new Page(this));
    connect(this, &QWebEngineView::titleChanged, this, &HTMLViewer::ReportTitle);
    connect(page(), &QWebEnginePage::loadingChanged, this, &HTMLViewer::ReportLoading);
    connect(page(), &QWebEnginePage::loadProgress, this,
        [this](int percent) { emit ProgressChanged(url().toString(QUrl::FullyEncoded), percent); });
    connect(page(), &QWebEnginePage::linkHovered, this,
        [this](const QString& address) { emit StatusChanged(address); });
}

void HTMLViewer::ReportLoading(const QWebEngineLoadingInfo& info)
{
    const QString address = info.url().toString(QUrl::FullyEncoded);
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        emit DocumentBegin(address);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        emit DocumentComplete(address);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A page that the server answered with an error status is still a page the student sees.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            emit DocumentComplete(address);
            break;
        }
        // A refused load, and one that gave way to another (the engine's "aborted"), fail with
        // nothing to tell.
        if (info.url() == myRefusedAddress || info.errorCode() == kAbortedErrorCode)
            break;
        emit Error(info.errorCode(), info.errorString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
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

QWebEngineView* HTMLViewer::createWindow(QWebEnginePage::WebWindowType)
{
    HTMLViewer* viewer = nullptr;
    emit NewWindow(viewer);
    return viewer;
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
