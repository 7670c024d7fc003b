#pragma once

// The addresses of web links in quiz texts and attachments, for the openable_address fuzz target
// and the test that plants faults in the check: a link opens in the system's browser or mail
// program (SystemBrowser) or, while the desktop is locked down, in the program's own browser
// window (LockedDesktopLinks), and only a web or mail address may reach either. The links are
// opened through the program's own ShowURL with the opening itself recorded in place of the
// system's and the windows', and what would have been handed over is checked by its text, as
// the desktop's opener and the browser window read it:
// - nothing but "http://" or "https://" with a host, or "mailto:" with an address, reaches the
//   desktop's opener; nothing but the two web schemes with a host reaches the locked-down window;
// - a link is handed over exactly when the program's own check says it opens;
// - a plain web address (and, for the desktop, a plain mail address) does open.
// Half the inputs build an address of a scheme and parts (the forbidden schemes among them,
// spelt in any case, with blanks and control characters before and inside them), the other half
// are any text.
#include "ModelValues.h"
#include "platform/gui/SystemBrowser.h"
#include "questionview/LockedDesktopLinks.h"

#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace OpenableAddressChecks {

struct Outcome
{
    bool compared = false;
    QString fault;
};

// The browser windows of a locked-down desktop, recording the address instead of opening one.
class RecordingWindows : public LockedDesktopLinks::BrowserWindows
{
public:
    QWidget* OpenWindow(const QUrl& address, QWidget*) override
    {
        opened = address;
        return nullptr;
    }
    void ShowIn(QWidget*, const QUrl& address) override { opened = address; }

    std::optional<QUrl> opened;
};

// The host of an address's text after "scheme://": the authority up to the path, query or
// fragment, without its user part and port.
inline QString HostOfText(const QString& text)
{
    const qsizetype start = text.indexOf(QStringLiteral("://"));
    if (start < 0)
        return QString();
    QString authority = text.mid(start + 3);
    for (const QChar end : { u'/', u'?', u'#' }) {
        const qsizetype at = authority.indexOf(end);
        if (at >= 0)
            authority.truncate(at);
    }
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (authority.startsWith(u'['))
        return authority.left(authority.indexOf(u']') + 1);
    return authority.left(authority.indexOf(u':') < 0 ? authority.size() : authority.indexOf(u':'));
}

// Whether the text handed over is a web address with a host, or (mail allowed) a mail address.
inline bool IsWebOrMail(const QString& text, bool mail)
{
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return !HostOfText(text).isEmpty();
    return mail && lower.startsWith(QLatin1String("mailto:")) && text.size() > 7;
}

// Whether the text is made of the characters an address holds without being encoded.
inline bool Unreserved(const QString& text)
{
    for (const QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
                || c == u'.' || c == u'_' || c == u'~' || c == u'/'))
            return false;
    }
    return true;
}

// An address of a scheme and parts; `plain` says whether it is a plain web or mail address that
// must open, `plainWeb` whether it is a web address of plain characters that must open locked
// down too (the locked-down window takes only addresses written strictly).
inline QString BuiltAddress(FuzzedDataProvider& in, bool& plain, bool& plainWeb, bool& mail)
{
    static constexpr const char* kSchemes[]
        = { "http", "https", "mailto", "HTTP", "HtTpS", "MailTo", "javascript", "JavaScript", "file", "data",
              "ftp", "vbscript", "about", "blob", "httpx", "https+x", "smb", "vnc", "x-app" };
    static constexpr const char* kJunk[]
        = { "", "", "", " ", "\t", "\n", "\r\n", "\x01", "\x7f", "%20", "\xc2\xa0" };
    static constexpr const char* kHosts[]
        = { "example.test", "quiz.brelvox.test", "127.0.0.1", "[::1]", "", "a" };
    const QString scheme = QString::fromLatin1(in.PickValueInArray(kSchemes));
    const QString before = QString::fromUtf8(in.PickValueInArray(kJunk));
    const QString inside = QString::fromUtf8(in.PickValueInArray(kJunk));
    const QString host = QString::fromLatin1(in.PickValueInArray(kHosts));
    const bool web = scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    mail = scheme.compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    const QString rest = ModelValues::Text(in, 12, { QStringLiteral(" \t\r\n\x01\x7f%#?\\") });
    plainWeb = false;
    if (web) {
        plain = before.trimmed().isEmpty() && inside.isEmpty() && !host.isEmpty();
        plainWeb = plain && Unreserved(rest);
        return before + scheme + inside + QStringLiteral("://") + host + u'/' + rest;
    }
    if (mail) {
        plain = before.trimmed().isEmpty() && inside.isEmpty();
        return before + scheme + inside + QStringLiteral(":someone@example.test");
    }
    plain = false;
    return before + scheme + inside + u':'
        + (in.ConsumeBool() ? QStringLiteral("//") + host + u'/' : QString()) + rest;
}

inline Outcome Check(FuzzedDataProvider& in)
{
    bool plain = false;
    bool plainWeb = false;
    bool mail = false;
    QString address;
    if (in.ConsumeBool()) {
        address = BuiltAddress(in, plain, plainWeb, mail);
    } else {
        const std::string bytes = in.ConsumeRandomLengthString(200);
        address = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const auto fault = [&](const QString& what, const QString& handedOver = QString()) {
        return Outcome { true,
            what + QStringLiteral("\n  address \"%1\"").arg(address)
                + (handedOver.isEmpty() ? QString()
                                        : QStringLiteral(", handed over as \"%1\"").arg(handedOver)) };
    };

    // The system's browser and mail program.
    SystemBrowser::ResetForTesting();
    std::optional<QUrl> toDesktop;
    SystemBrowser::SetOpenerForTesting([&toDesktop](const QUrl& url) {
        toDesktop = url;
        return true;
    });
    const bool opens = SystemBrowser::IsOpenableAddress(address);
    SystemBrowser::ShowURL(address);
    SystemBrowser::ResetForTesting();
    if (toDesktop.has_value() != opens)
        return fault(opens ? QStringLiteral("an address that opens was not handed to the desktop")
                           : QStringLiteral("an address that does not open was handed to the desktop"));
    if (toDesktop && !IsWebOrMail(QString::fromUtf8(toDesktop->toEncoded()), true))
        return fault(QStringLiteral("the desktop was handed an address that is no web or mail address"),
            QString::fromUtf8(toDesktop->toEncoded()));
    if (plain && !opens)
        return fault(QStringLiteral("a plain web or mail address did not open"));

    // The program's own browser window over a locked-down desktop.
    LockedDesktopLinks::ResetForTesting();
    const auto windows = std::make_shared<RecordingWindows>();
    LockedDesktopLinks::SetBrowserWindows(windows);
    const bool opensLocked = LockedDesktopLinks::IsOpenableAddress(address);
    LockedDesktopLinks::ShowURL(address, nullptr);
    LockedDesktopLinks::ResetForTesting();
    if (windows->opened.has_value() != opensLocked)
        return fault(opensLocked
                ? QStringLiteral("an address that opens locked down reached no window")
                : QStringLiteral("an address that does not open locked down reached a window"));
    if (windows->opened && !IsWebOrMail(QString::fromUtf8(windows->opened->toEncoded()), false))
        return fault(QStringLiteral("the locked-down window was handed an address that is no web address"),
            QString::fromUtf8(windows->opened->toEncoded()));
    if (plainWeb && !opensLocked)
        return fault(QStringLiteral("a plain web address did not open locked down"));
    return { true, QString() };
}

inline Outcome OnBytes(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    return Check(in);
}

} // namespace OpenableAddressChecks
