#include "util/General.h"
#include "util/LocalizedText.h"
#include "util/Val.h"

namespace General {

QString kCurrentLanguageCode(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("General.kCurrentLanguageCode"), QStringLiteral("0,DontLocalizeThisValue"), language);
}

int32_t CurrentLanguage()
{
    const QString code = kCurrentLanguageCode(QString());
    return ValInt32(QStringView(code).split(QLatin1Char(',')).first());
}

} // namespace General
