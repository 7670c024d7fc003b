#pragma once

#include "platform/RuntimeException.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <limits>

// The quiz keeps its questions and students in 1-based lists: element 0 is a placeholder that
// never holds an item, so the upper bound (the last position) is also the number of items.
// Positions arrive from peers and files, so every positioned access here is checked and a bad
// position is an OutOfBoundsException, never undefined behaviour.
namespace OneBasedList {

// A new list holding only the placeholder at position 0.
template <typename T> QList<T> Make()
{
    return QList<T>(1);
}

// The last position of the list (its size less one); 0 for a list holding only the placeholder.
template <typename T> int32_t UpperBound(const QList<T>& list)
{
    const qsizetype last = list.size() - 1;
    return last > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(last);
}

// The number of item positions (1 to the upper bound); never negative.
template <typename T> int32_t Count(const QList<T>& list)
{
    const int32_t last = UpperBound(list);
    return last < 0 ? 0 : last;
}

// Whether `position` is an item position of the list (1 to the upper bound).
template <typename T> bool IsItemPosition(const QList<T>& list, qint64 position)
{
    return position >= 1 && position < list.size();
}

// The element at an item position; `what` names the list in the error ("Quiz.Questions").
template <typename T> const T& At(const QList<T>& list, qint64 position, const char* what)
{
    if (!IsItemPosition(list, position)) {
        throw OutOfBoundsException(QStringLiteral("%1: position %2 is outside 1 to %3.")
                                       .arg(QString::fromUtf8(what))
                                       .arg(position)
                                       .arg(UpperBound(list)));
    }
    return list.at(position);
}

} // namespace OneBasedList
