/*
 * Takes the language number from the part before the first comma of one localized text;
 * "0,DontLocalizeThisValue" gives 0.
 */
#include "util/General.h"
#include "util/LocalizedText.h"
#include "util/Val.h"

namespace General {

const LocalizedText::Text kCurrentLanguageCode(u"General.kCurrentLanguageCode", u"0,DontLocalizeThisValue");

int32_t CurrentLanguage()
{
    const QString code = kCurrentLanguageCode();
    return ValInt32(QStringView(code).split(QLatin1Char(',')).first());
}

} // namespace General
