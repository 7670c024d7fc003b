#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Lets GoogleTest show Qt texts and bytes readably in failure messages (found by argument-
// dependent lookup, as the global namespace is the types' own).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << QString::fromLatin1(bytes).toStdString() << '"';
}
