#include "ui/HTMLViewer.h"

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// The page of a viewer: its navigation asks the viewer's CancelLoad, and every permission is denied.
class HTMLViewerPage : public QWebEnginePage
{
public:
    HTMLViewerPage(HTMLViewer* viewer)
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
        return !cancel;
    }

private:
    QPointer<HTMLViewer> myViewer;
};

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
const QString kOwnTitleScript = QStringLiteral(
    "(function () { return document.querySelector('title') === null ? null : document.title; })()");

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QWebEngineView(parent)
{
    refuseDownloads();
    setPage(new HTMLViewerPage(this));
    connect(this, &QWebEngineView::titleChanged, this, &HTMLViewer::ReportTitle);
}

void HTMLViewer::LoadURL(const QString& address)
{
    load(QUrl(address, QUrl::TolerantMode));
}

void HTMLViewer::ReportTitle()
{
    QPointer<HTMLViewer> self(this);
    page()->runJavaScript(kOwnTitleScript, QWebEngineScript::ApplicationWorld, [self](const QVariant& title) {
        if (self && title.isValid() && !title.isNull())
            emit self->TitleChanged(title.toString());
    });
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
