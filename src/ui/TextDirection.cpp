#include "ui/TextDirection.h"

namespace {

// Right-to-left embedding and its end. The isolate that Unicode would give the same text
// (U+2067 ... U+2069) is missing from many fonts that have these two (DejaVu Sans, Liberation
// Sans): Qt would draw it in a fallback font, whose taller line grew the label's height.
constexpr QChar kRightToLeftEmbedding(0x202B);
constexpr QChar kPopDirectionalFormatting(0x202C);

} // namespace

namespace TextDirection {

Qt::LayoutDirection Of(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int DrawingFlags(const QString& text)
{
    return Of(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft | Qt::AlignAbsolute : 0;
}

QString Embedded(const QString& text)
{
    if (Of(text) != Qt::RightToLeft)
        return text;
    return kRightToLeftEmbedding + text + kPopDirectionalFormatting;
}

} // namespace TextDirection
