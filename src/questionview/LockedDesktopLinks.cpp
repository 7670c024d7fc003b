/*
 * Decides whether a quiz link may open and in which window. The installed opener, the windows
 * opened so far and the log of requests share one function-local state. ShowURL checks the
 * address, forgets closed windows, then opens a window or reuses the newest, and logs the outcome.
 */
#include "questionview/LockedDesktopLinks.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace LockedDesktopLinks {

namespace {
struct LinkState
{
    std::shared_ptr<BrowserWindows> windows;
    // Oldest first, so the last is the newest; a QPointer turns null when its window is destroyed.
    QList<QPointer<QWidget>> opened;
    QList<Request> requests;
};

LinkState& linkState()
{
    static LinkState state;
    return state;
}

QUrl lockedDesktopUrl(const QString& address)
{
    return QUrl(address.trimmed(), QUrl::StrictMode);
}
} // namespace

BrowserWindows::~BrowserWindows() = default;

void SetBrowserWindows(std::shared_ptr<BrowserWindows> windows)
{
    linkState().windows = std::move(windows);
}

bool IsOpenableAddress(const QString& address)
{
    const QUrl url = lockedDesktopUrl(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool ShowURL(const QString& address, QWidget* from)
{
    LinkState& state = linkState();
    bool shown = false;
    if (state.windows && IsOpenableAddress(address)) {
        const QUrl url = lockedDesktopUrl(address);
        // Windows the student closed no longer count.
        state.opened.removeIf(
            [](const QPointer<QWidget>& window) { return window.isNull() || !window->isVisible(); });
        // With a limit of 5, a click finding 4 windows opens the fifth; one finding 5 reuses the
        // last.
        if (state.opened.size() < kMostOpenWindows) {
            if (QWidget* window = state.windows->OpenWindow(url, from)) {
                state.opened.append(window);
                shown = true;
            }
        } else {
            state.windows->ShowIn(state.opened.last(), url);
            shown = true;
        }
    }
    // Refused addresses are logged too, as given and untrimmed.
    state.requests.append({ address, shown });
    return shown;
}

QList<Request> Requests()
{
    return linkState().requests;
}

void ResetForTesting()
{
    linkState() = LinkState();
}

} // namespace LockedDesktopLinks
