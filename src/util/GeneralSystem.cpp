#include "util/General.h"
#include "util/Settings.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QStyleHints>

namespace General {

QString GetWebURL()
{
    // No real host is known to this build; the default is a reserved test name.
    return Settings::Value(
        "PELLIDOR_QUIZ_HOST", QStringLiteral("Vendor/QuizHost"), QStringLiteral("quiz.brelvox.test"))
        .trimmed();
}

QString SupportMailAddress()
{
    return Settings::Value("PELLIDOR_SUPPORT_ADDRESS", QStringLiteral("Vendor/SupportAddress"),
        QStringLiteral("support@brelvox.test"))
        .trimmed();
}

QString VendorWebDomain()
{
    return Settings::Value(
        "PELLIDOR_WEB_DOMAIN", QStringLiteral("Vendor/WebDomain"), QStringLiteral("brelvox.test"))
        .trimmed();
}

// The real words are those of the vendor's quiz servers, which this build does not know: the
// defaults are test words of the right lengths (20 and 21 letters and digits).
QString HostedQuizClientWord()
{
    return Settings::Value("PELLIDOR_QUIZ_WORD_HOSTED", QStringLiteral("Vendor/HostedQuizWord"),
        QStringLiteral("testwordhostedquiz20"));
}

QString ServerQuizClientWord()
{
    return Settings::Value("PELLIDOR_QUIZ_WORD_SERVER", QStringLiteral("Vendor/ServerQuizWord"),
        QStringLiteral("testwordserverquiz021"));
}

int32_t GetDoubleClickTime()
{
    const int milliseconds = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return static_cast<int32_t>(static_cast<int64_t>(milliseconds) * 60 / 1000);
}

bool HasFont(const QString& name)
{
    // The RTF reader asks for every font it meets: enumerate once, then one lookup per call.
    static const QSet<QString> installed = [] {
        QSet<QString> families;
        for (const QString& family : QFontDatabase::families())
            families.insert(family.toCaseFolded());
        return families;
    }();
    return installed.contains(name.toCaseFolded());
}

} // namespace General
