#include "program/LockedDesktopBrowserWindows.h"

#include "questionview/LockedDesktopLinks.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"

#include <QUrl>

namespace {

// The plain browser windows of the locked-down links. LockedDesktopLinks has let only http and
// https addresses with a host through and keeps the count; each window loads only web pages and
// keeps its own pop-ups to their limit.
class LockedDesktopBrowserWindows : public LockedDesktopLinks::BrowserWindows
{
public:
    QWidget* OpenWindow(const QUrl& address, QWidget* from) override
    {
        auto* window = new winWebBrowse;
        // A link's window belongs to the quiz it came from: it does not outlive the test window,
        // which leaves the lock-down as it goes.
        if (from != nullptr)
            QObject::connect(from, &QObject::destroyed, window, &QWidget::close);
        window->HTMLViewer1()->LoadURL(address.toString(QUrl::FullyEncoded));
        return window;
    }

    void ShowIn(QWidget* window, const QUrl& address) override
    {
        auto* browser = qobject_cast<winWebBrowse*>(window);
        if (browser == nullptr)
            return;
        browser->HTMLViewer1()->LoadURL(address.toString(QUrl::FullyEncoded));
        browser->raise();
        browser->activateWindow();
    }
};

} // namespace

void InstallLockedDesktopBrowserWindows()
{
    LockedDesktopLinks::SetBrowserWindows(std::make_shared<LockedDesktopBrowserWindows>());
}
