// Arbitrary text typed into the start window as an Internet quiz's address, with arbitrary client
// words: the text, then after NUL characters the hosted and the server word (fixed test words
// when left out). Nothing may crash, and the address must be the one its form promises: a
// vendor-hosted identifier only of letters and digits, on the vendor's host; a server path under
// http or https; both ending in the identifier and a token of 32 lowercase hexadecimal digits.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "webquiz/InternetQuizAddress.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QString kQuizHost = QStringLiteral("quiz.brelvox.test");

bool isToken(const QString& token)
{
    if (token.size() != 32)
        return false;
    for (const QChar c : token) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    InvariantCount::Reached(); // every input meets the checks below
    const QList<QByteArray> parts
        = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    const QString typed = QString::fromUtf8(parts.value(0));
    const QString hostedWord
        = parts.size() > 1 ? QString::fromUtf8(parts.at(1)) : QStringLiteral("hosted-word");
    const QString serverWord
        = parts.size() > 2 ? QString::fromUtf8(parts.at(2)) : QStringLiteral("server-word");

    const InternetQuizAddress::Address address
        = InternetQuizAddress::Build(typed, hostedWord, serverWord, kQuizHost);
    const QString& id = address.Identifier;
    const QString word = address.IsServerPath ? serverWord : hostedWord;
    const QString token = InternetQuizAddress::ClientToken(word, id);
    check(isToken(token));
    check(InternetQuizAddress::ClientToken(word, id) == token);

    const QByteArray bytes = parts.value(0);
    const QString hex = InternetQuizAddress::HexString(bytes);
    check(hex.size() == bytes.size() * 2 && QByteArray::fromHex(hex.toLatin1()) == bytes);

    check(address.IsServerPath == typed.contains(u'/'));
    if (!address.IsServerPath) {
        check(id == typed);
        check(address.IdentifierAccepted == InternetQuizAddress::IsQuizIdentifier(typed));
        if (!address.IdentifierAccepted) {
            check(address.DestinationURL.isEmpty());
            return 0;
        }
        check(address.DestinationURL
            == QStringLiteral("http://") + kQuizHost + QStringLiteral("/quiz.php?id=") + id
                + QStringLiteral("&nc=") + token);
        // Letters and digits only: the address reads back as the host, the page and the two values.
        const QUrl url(address.DestinationURL, QUrl::StrictMode);
        check(url.isValid() && url.scheme() == QLatin1String("http") && url.host() == kQuizHost
            && url.path() == QLatin1String("/quiz.php"));
        const QUrlQuery query(url);
        check(query.queryItemValue(QStringLiteral("id")) == id
            && query.queryItemValue(QStringLiteral("nc")) == token);
        return 0;
    }

    // A server path: everything up to the last "/" is the server's, under http unless it names
    // http or https itself; the identifier after it holds no "/".
    check(!id.contains(u'/'));
    const QString base = typed.left(typed.size() - id.size());
    check(base.endsWith(u'/'));
    const bool named = base.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    check(address.DestinationURL
        == (named ? QString() : QStringLiteral("http://")) + base + QStringLiteral("quiz.php?id=") + id
            + QStringLiteral("&nc=") + token);

    // The page markers look at the whole address, whatever its case.
    check(InternetQuizAddress::HasEndMarker(address.DestinationURL)
        == address.DestinationURL.contains(QLatin1String("vk-endquiz"), Qt::CaseInsensitive));
    return 0;
}
