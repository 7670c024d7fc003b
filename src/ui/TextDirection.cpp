#include "ui/TextDirection.h"

namespace TextDirection {

Qt::LayoutDirection Of(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int DrawingFlags(const QString& text)
{
    return Of(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft | Qt::AlignAbsolute : 0;
}

} // namespace TextDirection
