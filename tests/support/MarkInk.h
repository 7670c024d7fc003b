#pragma once

#include "support/MarkSide.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>

// Where Qt's own label puts a text's closing mark, to hold a control's drawing of the same text to
// (support/MarkSide.h reads the side from the ink).
namespace MarkInk {

// A picture of Qt's own label showing text in font, its text standing from the left edge (absolute
// alignment: the label's paragraph still takes the text's direction).
inline QImage LabelPicture(const QString& text, const QFont& font, QSize size)
{
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    label.setText(text);
    label.resize(size);
    return label.grab().toImage();
}

// The side Qt's label shows the case's mark on, in that font and size.
inline Side LabelMarkSide(const MarkedText& text, const QFont& font, QSize size)
{
    return MarkSide(LabelPicture(text.Marked(), font, size), LabelPicture(text.words, font, size));
}

} // namespace MarkInk
