/*
 * Turns typed text into a quiz address and recognises the markers in page addresses. Build picks
 * the form by looking for a "/", and both forms end in a token from ClientToken, which goes
 * through HexString. The code keeps no state.
 */
#include "webquiz/InternetQuizAddress.h"

#include "util/General.h"

#include <QCryptographicHash>
#include <QUrl>

namespace InternetQuizAddress {

namespace {

bool startsWithScheme(const QString& base)
{
    return base.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

Address Build(
    const QString& typedText, const QString& hostedWord, const QString& serverWord, const QString& quizHost)
{
    Address result;
    if (!typedText.contains(QLatin1Char('/'))) {
        result.Identifier = typedText;
        result.IdentifierAccepted = IsQuizIdentifier(typedText);
        // A refused identifier leaves DestinationURL empty, so callers can test either field.
        if (result.IdentifierAccepted)
            result.DestinationURL = QStringLiteral("http://") + quizHost + QStringLiteral("/quiz.php?id=")
                + typedText + QStringLiteral("&nc=") + ClientToken(hostedWord, typedText);
        return result;
    }
    // The position counts from 1, so left(k) keeps the slash and mid(k) starts after it:
    // "school/ab12" gives k = 7, base "school/" and identifier "ab12".
    const int32_t k = General::InStrLast(typedText, QStringLiteral("/"));
    result.IsServerPath = true;
    QString base = typedText.left(k);
    // Any other scheme (ftp://, file://) is not a web server's: it gets "http://" in front too.
    if (!startsWithScheme(base))
        base.prepend(QStringLiteral("http://"));
    result.Identifier = typedText.mid(k);
    result.DestinationURL = base + QStringLiteral("quiz.php?id=") + result.Identifier + QStringLiteral("&nc=")
        + ClientToken(serverWord, result.Identifier);
    return result;
}

QString ClientToken(const QString& word, const QString& identifier)
{
    // The number follows the word with nothing between: word "w" and identifier "10" give "w36".
    const QString joined = word + General::Base36To10(identifier);
    const QByteArray digest = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(QUrl::toPercentEncoding(HexString(digest)));
}

QString HexString(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex()).toLower();
}

bool IsQuizIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Explicit ASCII ranges, because QChar's own letter test would also accept "é" or Cyrillic
        // letters.
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

bool HasLockDownMarker(const QString& address)
{
    return address.contains(QLatin1String("hidedesktop"), Qt::CaseInsensitive);
}

bool HasEndMarker(const QString& address)
{
    return address.contains(QLatin1String("VK-ENDQUIZ"), Qt::CaseInsensitive);
}

} // namespace InternetQuizAddress
