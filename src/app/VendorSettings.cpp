#include "app/VendorSettings.h"

#include "util/General.h"
#include "util/Settings.h"

namespace VendorSettings {

QString WebSite()
{
    return Settings::Value("PELLIDOR_VENDOR_WEBSITE", QStringLiteral("Vendor/WebSite"),
        QStringLiteral("http://www.brelvox.test"))
        .trimmed();
}

QString ContactMailAddress()
{
    return General::SupportMailAddress();
}

QString ErrorReportAddress()
{
    return Settings::Value("PELLIDOR_ERROR_REPORT_ADDRESS", QStringLiteral("Vendor/ErrorReportAddress"),
        QStringLiteral("bugreports@brelvox.test"))
        .trimmed();
}

QString Copyright()
{
    QString text = Settings::Value("PELLIDOR_COPYRIGHT", QStringLiteral("Vendor/Copyright"),
        QStringLiteral("\u00A9 2004-2026 Brelvox Test Vendor\rAll rights reserved."));
    // Replacing the pair first yields one carriage return; replacing line feeds first would leave
    // two and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

} // namespace VendorSettings
