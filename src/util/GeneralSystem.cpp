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
