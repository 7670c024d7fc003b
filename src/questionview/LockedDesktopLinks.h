#pragma once

#include <QList>
#include <QString>
#include <memory>

class QUrl;
class QWidget;

// Web links of a quiz taken with the desktop locked down open in the program's own plain browser
// window, never in the system's browser, which would show the desktop. The window lies above this
// layer: the program installs BrowserWindows as it starts (without them, as in a test that
// installs none, such a link opens nothing).
//
// Only http and https addresses with a host are opened (a mail link would start the mail program
// over the locked desktop). At most kMostOpenWindows windows opened here are open at once: a
// further click shows its address in the newest of them instead, so clicks cannot pile windows
// up without bound.
namespace LockedDesktopLinks {

class BrowserWindows
{
public:
    virtual ~BrowserWindows();
    // Opens a new plain browser window showing the address and returns it (null when none could
    // be opened). The window belongs to from, the window of the link (its test window): it closes
    // when that window goes.
    virtual QWidget* OpenWindow(const QUrl& address, QWidget* from) = 0;
    // Shows the address in a window that OpenWindow opened and brings it to the front.
    virtual void ShowIn(QWidget* window, const QUrl& address) = 0;
};

constexpr int kMostOpenWindows = 5;

// Installs the plain browser windows; null removes them.
void SetBrowserWindows(std::shared_ptr<BrowserWindows> windows);

// Whether the address opens here: http or https with a host.
bool IsOpenableAddress(const QString& address);

// Opens the address in a plain browser window that belongs to from, the window the link was
// clicked in. True when it was shown.
bool ShowURL(const QString& address, QWidget* from);

struct Request
{
    QString address;
    bool opened = false;
};
// Every request so far, in order.
QList<Request> Requests();

// --- Test controls ---
// Forgets the requests, the windows opened and the installed windows.
void ResetForTesting();

} // namespace LockedDesktopLinks
