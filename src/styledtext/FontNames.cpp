/*
 * Looks a name up among the thread's last eight additions and returns that QString, whose copies
 * share one buffer.
 */
#include "styledtext/FontNames.h"

#include <array>

namespace FontNames {

namespace {

template <typename View> QString shared(View name)
{
    if (name.isEmpty())
        return name.toString();
    thread_local std::array<QString, 8> recent;
    thread_local size_t next = 0;
    for (const QString& font : recent) {
        if (font.size() == name.size() && font == name)
            return font;
    }
    QString font = name.toString();
    // Overwrites the oldest addition, however recently it was found: the ninth new name replaces
    // the first.
    recent[next] = font;
    next = (next + 1) % recent.size();
    return font;
}

} // namespace

QString Shared(QStringView name)
{
    return shared(name);
}

QString Shared(QLatin1StringView name)
{
    return shared(name);
}

} // namespace FontNames
