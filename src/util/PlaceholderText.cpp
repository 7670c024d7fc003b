#include "util/PlaceholderText.h"

#include <algorithm>
#include <vector>

namespace PlaceholderText {

QString Fill(const QString& text, std::initializer_list<std::pair<QStringView, QString>> values)
{
    struct Slot
    {
        qsizetype position;
        qsizetype length;
        const QString* value;
    };
    std::vector<Slot> places;
    for (const auto& [placeholder, value] : values) {
        if (placeholder.isEmpty())
            continue;
        const qsizetype at = text.indexOf(placeholder);
        if (at >= 0)
            places.push_back({ at, placeholder.size(), &value });
    }
    std::sort(
        places.begin(), places.end(), [](const Slot& a, const Slot& b) { return a.position < b.position; });

    QString result;
    qsizetype done = 0;
    for (const Slot& slot : places) {
        if (slot.position < done)
            continue; // overlaps a placeholder already replaced
        result += QStringView(text).mid(done, slot.position - done);
        result += *slot.value;
        done = slot.position + slot.length;
    }
    result += QStringView(text).mid(done);
    return result;
}

QString ErrorCode(const QString& code)
{
    QString shown = code.simplified();
    if (shown.size() <= kLongestUnbrokenErrorCode)
        return shown.replace(QLatin1Char(' '), QChar::Nbsp);
    // A long code (a teacher's machine names its own) may wrap between its words, as the message
    // around it does; its last word still stays with the one before it.
    const qsizetype lastSpace = shown.lastIndexOf(QLatin1Char(' '));
    if (lastSpace >= 0)
        shown[lastSpace] = QChar::Nbsp;
    return shown;
}

} // namespace PlaceholderText
