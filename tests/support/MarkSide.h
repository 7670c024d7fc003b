#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <cstdlib>
#include <ostream>

// Where a text's closing mark ("." or "!") is drawn, read from the ink of two pictures of the same
// control: one showing the text with its mark, one without. Where the paragraph runs right to left
// the mark stands at the left end of the words, where it runs left to right at the right end; the
// two directions differ only there, so the mark tells them apart in any script.
//
// Both pictures are of text that stands from the same left edge (a choice's caption, a list's
// row, a left-aligned label): the columns before the mark are the same in both, so the first column
// in which they differ is where the mark went. It lies left of the middle of the words' ink when
// the mark was put before them.
namespace MarkInk {

enum class Side
{
    kLeft,
    kRight,
    kNotFound,
};

inline std::ostream& operator<<(std::ostream& out, Side side)
{
    switch (side) {
    case Side::kLeft:
        return out << "left";
    case Side::kRight:
        return out << "right";
    case Side::kNotFound:
        break;
    }
    return out << "not found";
}

// A texts table's case: words and a mark to end them with, and the side of the words Qt's own
// label shows that mark on (the first strong character decides the paragraph's direction; a
// number is not strong).
struct MarkedText
{
    const char* label;
    QString words;
    QString mark;
    Side labelSide;

    QString Marked() const { return words + mark; }
};

inline QList<MarkedText> MarkedTexts()
{
    return {
        { "Hebrew", QString::fromUtf8("חיפה (עיר נמל)"), QStringLiteral("."), Side::kLeft },
        { "Hebrew, an exclamation", QString::fromUtf8("שלום"), QStringLiteral("!"), Side::kLeft },
        { "Arabic", QString::fromUtf8("مرحبا بكم"), QStringLiteral("."), Side::kLeft },
        { "Latin", QStringLiteral("Haifa (port city)"), QStringLiteral("."), Side::kRight },
        { "Latin, then Hebrew", QString::fromUtf8("Haifa חיפה"), QStringLiteral("."), Side::kRight },
        { "a number first, then Hebrew", QString::fromUtf8("12 תפוחים"), QStringLiteral("."), Side::kLeft },
        { "no strong character", QStringLiteral("12 + 30"), QStringLiteral("."), Side::kRight },
    };
}

// Whether two colours differ by more than anti-aliasing at one place would make them.
inline bool Differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
}

// The first and last columns holding ink: pixels unlike the picture's top-left corner, which
// shows the background.
inline std::pair<int, int> InkColumns(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (Differs(image.pixel(x, y), background)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

// The side of the words on which withMark shows the mark that withoutMark lacks.
inline Side MarkSide(const QImage& withMark, const QImage& withoutMark)
{
    const QImage a = withMark.convertToFormat(QImage::Format_RGB32);
    const QImage b = withoutMark.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return Side::kNotFound;
    const auto [first, last] = InkColumns(b);
    if (first < 0)
        return Side::kNotFound;
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (Differs(a.pixel(x, y), b.pixel(x, y)))
                return x < (first + last) / 2 ? Side::kLeft : Side::kRight;
        }
    }
    return Side::kNotFound;
}

} // namespace MarkInk
