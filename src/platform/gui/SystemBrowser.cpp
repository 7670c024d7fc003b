/*
 * Sorts addresses by scheme, opens those that pass and records each outcome. ShowURL asks
 * IsOpenableAddress first, then gives the address to the opener set for tests or, with none set,
 * to QDesktopServices. Check and opening both go through parsedAddress, so they judge and open the
 * same QUrl. Record and opener share one static state, made at first use.
 */
#include "platform/gui/SystemBrowser.h"

#include "platform/PlantedFaultSwitch.h"

#include <QDesktopServices>
#include <QUrl>

namespace SystemBrowser {

namespace {

struct BrowserState
{
    QList<Request> requests;
    std::function<bool(const QUrl&)> opener;
};

BrowserState& browserState()
{
    static BrowserState state;
    return state;
}

// Tolerant: a mail address may carry a body with spaces and line ends, as the error report does.
QUrl parsedAddress(const QString& address)
{
    return QUrl(address.trimmed(), QUrl::TolerantMode);
}

} // namespace

bool IsOpenableAddress(const QString& address)
{
    const QUrl url = parsedAddress(address);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || (PELLIDOR_PLANTED(OpenableAnySchemeStartingWithHttp) && scheme.startsWith(QLatin1String("http"))))
        return !url.host().isEmpty();
    // A mailto address has no host; its recipient is the path, so "mailto:?subject=x" is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

bool ShowURL(const QString& address)
{
    BrowserState& state = browserState();
    bool opened = false;
    if (IsOpenableAddress(address)) {
        const QUrl url = parsedAddress(address);
        opened = state.opener ? state.opener(url) : QDesktopServices::openUrl(url);
    }
    // Refused addresses are recorded too, with opened false.
    state.requests.append({ address, opened });
    return opened;
}

QList<Request> Requests()
{
    return browserState().requests;
}

void SetOpenerForTesting(std::function<bool(const QUrl&)> opener)
{
    browserState().opener = std::move(opener);
}

void ResetForTesting()
{
    browserState() = BrowserState();
}

} // namespace SystemBrowser
