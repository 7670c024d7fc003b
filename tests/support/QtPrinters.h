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

#include <QPoint>
#include <QRect>

inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "QRect(" << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "QPoint(" << p.x() << ", " << p.y() << ")";
}
