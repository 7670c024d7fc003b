#pragma once

// The decisions of the Internet quiz's web guard (src/webquiz/InternetQuizGuard.h) on addresses
// built from a fuzz target's input, for the web_guard target and the test that plants faults in
// the guard. Half the inputs build an address from parts whose host is known (a host within the
// vendor's domain, or a foreign one, also one that spells the domain in its own name, its user
// part, its path or its query), the other half take any text as the web engine would hand it
// over (a QUrl written FullyEncoded, as the viewer passes it on), whose host is what the engine's
// QUrl holds. Either way the guard reads the address itself, and these must hold:
// - an address holding the end marker ends the quiz, whatever the window's state, in a page and
//   in a frame; one without never does;
// - on a vendor-hosted quiz whose quiz address has loaded, a foreign host is never allowed, and a
//   web page within the domain always is;
// - a scheme other than http and https is allowed only as the window's own page (in a frame: only
//   the empty documents);
// - no address locks the desktop down without the lock-down marker, in a preview, off the web or,
//   on a vendor-hosted quiz, from a foreign host; an address that locks down is one the guard
//   lets the quiz show;
// - whether a host lies within the domain follows the domain's labels, not its letters.
// The expectations come from the parts and from rules written here, not from the guard.
#include "ModelValues.h"
#include "webquiz/InternetQuizGuard.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstddef>
#include <cstdint>

namespace WebGuardChecks {

struct Outcome
{
    bool compared = false;
    QString fault;
};

using InternetQuizGuard::Decision;

inline const char* Named(Decision decision)
{
    switch (decision) {
    case Decision::Allow:
        return "allowed";
    case Decision::Refuse:
        return "refused";
    default:
        return "ends the quiz";
    }
}

// Whether the host lies within the domain by their labels: the domain's labels end the host's,
// letter case and one final dot apart; an empty domain holds nothing.
inline bool WithinByLabels(const QString& host, const QString& domain)
{
    QString h = host.toLower();
    QString d = domain.trimmed().toLower();
    if (h.endsWith(u'.'))
        h.chop(1);
    if (d.endsWith(u'.'))
        d.chop(1);
    if (h.isEmpty() || d.isEmpty())
        return false;
    const QStringList hostLabels = h.split(u'.');
    const QStringList domainLabels = d.split(u'.');
    if (domainLabels.size() > hostLabels.size())
        return false;
    return hostLabels.mid(hostLabels.size() - domainLabels.size()) == domainLabels;
}

inline bool HoldsIgnoringCase(const QString& address, const char* marker)
{
    return address.toLower().contains(QString::fromLatin1(marker).toLower());
}

class AddressBuilder
{
public:
    explicit AddressBuilder(FuzzedDataProvider& in)
        : myIn(in)
    { }

    QString Domain()
    {
        static constexpr const char* kDomains[] = { "brelvox.test", "quiz.brelvox.test", "BRELVOX.test",
            "brelvox.test.", " brelvox.test ", "test", "" };
        return myIn.ConsumeBool() ? QString::fromLatin1(myIn.PickValueInArray(kDomains)) : Labels(3);
    }

    // A host name of ASCII labels (the vendor's domain is one; a name beyond ASCII would reach
    // the guard in its ACE form).
    QString Labels(int most)
    {
        static constexpr const char* kLabels[] = { "www", "quiz", "brelvox", "test", "evil", "brelvoxtest",
            "com", "xn--bcher-kva", "a-b", "0", "" };
        QStringList labels;
        for (int n = myIn.ConsumeIntegralInRange<int>(1, most); n > 0; --n) {
            if (myIn.ConsumeBool()) {
                labels.append(QString::fromLatin1(myIn.PickValueInArray(kLabels)));
                continue;
            }
            QString label;
            for (int c = myIn.ConsumeIntegralInRange<int>(1, 8); c > 0; --c)
                label += QChar(
                    u"abcdefghijklmnopqrstuvwxyz0123456789-"[myIn.ConsumeIntegralInRange<int>(0, 36)]);
            labels.append(label);
        }
        return labels.join(u'.');
    }

    // A host within the domain, or one outside it that may spell it.
    QString Host(const QString& domain, bool within)
    {
        const QString d = domain.trimmed();
        if (within)
            return myIn.ConsumeBool() ? d : Labels(2) + u'.' + d;
        switch (myIn.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            return d + u'.' + Labels(2); // the domain at the front of a foreign name
        case 1:
            return Labels(1) + d; // the domain's letters at the end of a foreign label
        case 2:
            return d + QStringLiteral("-") + Labels(1);
        default:
            return Labels(3);
        }
    }

    // A marker, in any letter case, or nothing.
    QString Marker()
    {
        static constexpr const char* kMarkers[] = { "VK-ENDQUIZ", "vk-endquiz", "Vk-EndQuiz", "hidedesktop",
            "HIDEDESKTOP", "HideDesktop", "VK-ENDQUI", "hide_desktop" };
        return myIn.ConsumeIntegralInRange<int>(0, 2) == 0
            ? QString::fromLatin1(myIn.PickValueInArray(kMarkers))
            : QString();
    }

    QString Scheme()
    {
        static constexpr const char* kSchemes[] = { "http", "https", "HTTP", "Https", "ftp", "file",
            "javascript", "data", "about", "mailto", "blob", "ws", "httpx", "chrome", "brelvox" };
        return QString::fromLatin1(myIn.PickValueInArray(kSchemes));
    }

    // Text for a path, a query, a fragment or a user part: the domain and the markers among
    // other characters.
    QString Part(const QString& domain)
    {
        QString part;
        for (int n = myIn.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
            switch (myIn.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                part += domain;
                break;
            case 1:
                part += Marker();
                break;
            default:
                part += ModelValues::Text(myIn, 6);
                break;
            }
        }
        return part;
    }

private:
    FuzzedDataProvider& myIn;
};

struct Address
{
    QString text; // as the viewer hands it to the guard
    QString scheme; // lower case
    QString host; // the host the address leads to
};

// The address of parts, as the web engine hands it over: a QUrl set from its parts, written
// FullyEncoded. None when the parts make no valid address, or not the host they were given.
inline std::optional<Address> FromParts(
    AddressBuilder& build, FuzzedDataProvider& in, const QString& domain, bool within)
{
    const QString scheme = build.Scheme();
    const QString host = build.Host(domain, within);
    QUrl url;
    url.setScheme(scheme);
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0)
        url.setUserName(build.Part(domain));
    url.setHost(host);
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0)
        url.setPort(in.ConsumeIntegralInRange<int>(0, 65535));
    url.setPath(u'/' + build.Part(domain));
    if (in.ConsumeBool())
        url.setQuery(build.Part(domain));
    if (in.ConsumeBool())
        url.setFragment(build.Part(domain));
    if (!url.isValid() || url.host() != host.toLower())
        return std::nullopt;
    return Address { url.toString(QUrl::FullyEncoded), scheme.toLower(), host };
}

// Any text as the engine would hand it over; none when the engine's QUrl takes it for no address.
inline std::optional<Address> FromText(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(200);
    const QUrl url(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!url.isValid())
        return std::nullopt;
    return Address { url.toString(QUrl::FullyEncoded), url.scheme().toLower(), url.host() };
}

inline bool IsWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

inline Outcome Check(FuzzedDataProvider& in)
{
    AddressBuilder build(in);
    InternetQuizGuard::State state;
    state.VendorDomain = build.Domain();
    state.IsBrelvoxServer = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    state.QuizAddressPending = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    state.IsPreview = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    static constexpr const char* kOwnSchemes[] = { "", "", "data", "file", "DATA" };
    state.OwnPageScheme = QString::fromLatin1(in.PickValueInArray(kOwnSchemes));

    // The host rule itself, on hosts known to be within the domain or outside it.
    const bool within = in.ConsumeBool();
    const QString host = build.Host(state.VendorDomain, within);
    const bool byLabels = WithinByLabels(host, state.VendorDomain);
    if (InternetQuizGuard::HostInDomain(host, state.VendorDomain) != byLabels)
        return { true,
            QStringLiteral("the host \"%1\" %2 the domain \"%3\" by its labels, but the guard says otherwise")
                .arg(host, byLabels ? QStringLiteral("lies within") : QStringLiteral("lies outside"),
                    state.VendorDomain) };

    const std::optional<Address> address
        = in.ConsumeBool() ? FromParts(build, in, state.VendorDomain, in.ConsumeBool()) : FromText(in);
    if (!address)
        return { true, QString() };
    const QString& text = address->text;
    const auto fault = [&](const QString& what) {
        return Outcome { true,
            QStringLiteral(
                "%1\n  address \"%2\" (scheme %3, host \"%4\"), domain \"%5\", server %6, pending %7, "
                "preview %8, own page \"%9\"")
                .arg(what, text, address->scheme, address->host, state.VendorDomain)
                .arg(state.IsBrelvoxServer)
                .arg(state.QuizAddressPending)
                .arg(state.IsPreview)
                .arg(state.OwnPageScheme) };
    };

    const Decision page = InternetQuizGuard::Decide(text, state);
    const Decision frame = InternetQuizGuard::DecideFrame(text);
    const bool ends = HoldsIgnoringCase(text, "VK-ENDQUIZ");
    if (ends && (page != Decision::EndQuiz || frame != Decision::EndQuiz))
        return fault(QStringLiteral("the end marker did not end the quiz: the page is %1, a frame %2")
                         .arg(QLatin1String(Named(page)), QLatin1String(Named(frame))));
    if (!ends && (page == Decision::EndQuiz || frame == Decision::EndQuiz))
        return fault(QStringLiteral("an address without the end marker ended the quiz"));

    const bool web = IsWebScheme(address->scheme);
    const bool vendorQuizLoaded = !state.IsBrelvoxServer && !state.QuizAddressPending && !state.IsPreview;
    const bool hostWithin = WithinByLabels(address->host, state.VendorDomain);
    if (!ends) {
        if (!web) {
            const bool ownPage
                = !state.OwnPageScheme.isEmpty() && address->scheme == state.OwnPageScheme.toLower();
            if ((page == Decision::Allow) != ownPage)
                return fault(QStringLiteral("a page off the web was %1").arg(QLatin1String(Named(page))));
            const bool emptyDocument
                = text == QLatin1String("about:blank") || text == QLatin1String("about:srcdoc");
            if (frame == Decision::Allow && !emptyDocument)
                return fault(QStringLiteral("a frame off the web was allowed"));
        } else if (vendorQuizLoaded && (page == Decision::Allow) != hostWithin) {
            return fault(hostWithin ? QStringLiteral("a page within the vendor's domain was refused")
                                    : QStringLiteral("a foreign host was allowed on a vendor-hosted quiz"));
        } else if (!vendorQuizLoaded && page != Decision::Allow) {
            return fault(QStringLiteral("a web page was refused where every page may go"));
        }
        if (web && frame != Decision::Allow)
            return fault(QStringLiteral("a web frame was refused"));
    }

    const bool locks = InternetQuizGuard::MayLockDown(text, state);
    const bool mayLock = HoldsIgnoringCase(text, "hidedesktop") && !state.IsPreview && web
        && (state.IsBrelvoxServer || hostWithin);
    if (locks != mayLock)
        return fault(locks ? QStringLiteral("the address locked the desktop down")
                           : QStringLiteral("a quiz page with the lock-down marker did not lock down"));
    if (locks) {
        InternetQuizGuard::State loaded = state;
        loaded.QuizAddressPending = false;
        loaded.OwnPageScheme.clear();
        if (InternetQuizGuard::Decide(text, loaded) == Decision::Refuse)
            return fault(QStringLiteral("a page that locks down is one the guard refuses"));
    }
    return { true, QString() };
}

inline Outcome OnBytes(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    return Check(in);
}

} // namespace WebGuardChecks
