#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QStyle>

// The interface fonts a student's desktop may set, at 96 dots per inch: the design's 13 pixels,
// and the 11 and 12 points that many Linux desktops use (about 15 and 16 pixels).
struct DesktopFont
{
    const char* label;
    QFont font;
};

inline QList<DesktopFont> DesktopFonts()
{
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(13);
    QFont eleven(QStringLiteral("DejaVu Sans"));
    eleven.setPointSizeF(11);
    QFont twelve(QStringLiteral("DejaVu Sans"));
    twelve.setPointSizeF(12);
    return { { "13 px", pixels }, { "11 pt", eleven }, { "12 pt", twelve } };
}

// Where a label's text lies as the label paints it, in the label's coordinates: in its own font,
// in its contents less its margin, by its alignment, wrapping and accelerator mark. A plain-text
// label aligns its text by the text's own direction (its first strong character's), not by the
// window's: a right-to-left text stands against the right edge of a left-aligned label.
inline QRect LaidOutText(const QLabel* label)
{
    const int margin = label->margin();
    const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::LayoutDirection direction = label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    int flags = static_cast<int>(QStyle::visualAlignment(direction, label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // With a buddy the "&" marks the accelerator letter and is not shown.
    if (label->buddy() != nullptr)
        flags |= Qt::TextShowMnemonic;
    return label->fontMetrics().boundingRect(area, flags, label->text());
}

// Whether the label shows its whole text: Qt cuts what lies outside its contents.
inline bool ShowsWholeText(const QLabel* label)
{
    const int margin = label->margin();
    return label->contentsRect().adjusted(margin, margin, -margin, -margin).contains(LaidOutText(label));
}
