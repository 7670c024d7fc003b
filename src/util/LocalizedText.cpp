#include "util/LocalizedText.h"

#include <QCoreApplication>

namespace LocalizedText {

QString Lookup(QStringView key, const QString& defaultText, const QString& /*language*/)
{
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == key.size() - 1)
        return defaultText;
    const QByteArray context = key.left(dot).toUtf8();
    const QByteArray name = key.mid(dot + 1).toUtf8();
    const QString translated = QCoreApplication::translate(context.constData(), name.constData());
    // The translate call answers the source text itself when no translator holds the key.
    if (translated == QString::fromUtf8(name))
        return defaultText;
    return translated;
}

QString Text::operator()(const QString& language) const
{
    return Lookup(myKey, myEnglish.toString(), language);
}

} // namespace LocalizedText
