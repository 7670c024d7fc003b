/*
 * Decides whether the quiz's web view may load an address. Decide serves the main frame and
 * DecideFrame the frames inside a page; both look for the end marker first, then at the scheme.
 * The host rule sits in withinQuiz, which Decide and MayLockDown share. Each answer depends on the
 * arguments, with the caller keeping State up to date.
 */
#include "webquiz/InternetQuizGuard.h"

#include "platform/PlantedFaultSwitch.h"
#include "webquiz/InternetQuizAddress.h"

#include <QUrl>

namespace InternetQuizGuard {

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Allowed for the quiz once its quiz address has been loaded (the guard's steps 3 and 5).
bool withinQuiz(const QUrl& url, const State& state)
{
    return state.IsBrelvoxServer || HostInDomain(url.host(), state.VendorDomain);
}

} // namespace

Decision Decide(const QString& address, const State& state)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (InternetQuizAddress::HasEndMarker(address)
        && !(PELLIDOR_PLANTED(GuardEndMarkerOnlyOnWebPages) && !isWebScheme(scheme)))
        return Decision::EndQuiz;
    // An address without a scheme has an empty one, which would equal an empty OwnPageScheme; the
    // isEmpty test keeps it refused.
    if (!isWebScheme(scheme))
        return !state.OwnPageScheme.isEmpty() && scheme == state.OwnPageScheme.toLower() ? Decision::Allow
                                                                                         : Decision::Refuse;
    // Reached by http and https alone, so a pending or previewed quiz is still held to web
    // schemes.
    if (state.IsBrelvoxServer || state.QuizAddressPending || state.IsPreview)
        return Decision::Allow;
    return withinQuiz(url, state) ? Decision::Allow : Decision::Refuse;
}

Decision DecideFrame(const QString& address)
{
    if (InternetQuizAddress::HasEndMarker(address))
        return Decision::EndQuiz;
    const QUrl url(address);
    if (isWebScheme(url.scheme().toLower()) || url == QUrl(QStringLiteral("about:blank"))
        || url == QUrl(QStringLiteral("about:srcdoc")))
        return Decision::Allow;
    return Decision::Refuse;
}

bool HostInDomain(const QString& host, const QString& domain)
{
    QString h = host.toLower();
    // A domain given as " Example.com. " becomes "example.com" here and below.
    QString d = domain.trimmed().toLower();
    // A fully qualified name's final dot names the same host.
    if (h.endsWith(QLatin1Char('.')))
        h.chop(1);
    if (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    if (d.isEmpty() || h.isEmpty())
        return false;
    if (PELLIDOR_PLANTED(GuardDomainMatchedWithoutItsDot))
        return h.endsWith(d);
    // The added dot makes "quiz.example.com" match "example.com" while "notexample.com" does not.
    return h == d || h.endsWith(QLatin1Char('.') + d);
}

// Asks withinQuiz rather than Decide, so a pending quiz address does not open the lock-down to
// every host.
bool MayLockDown(const QString& address, const State& state)
{
    if (state.IsPreview || !InternetQuizAddress::HasLockDownMarker(address))
        return false;
    const QUrl url(address);
    return isWebScheme(url.scheme().toLower())
        && (PELLIDOR_PLANTED(GuardLockDownFromAnyHost) || withinQuiz(url, state));
}

} // namespace InternetQuizGuard
