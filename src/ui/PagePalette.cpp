/*
 * Builds a fixed light palette for the page and hands out the link colours. Light() fills the
 * roles for all three colour groups first and then changes some for disabled controls, and it
 * takes its link roles from the functions below, so links painted by Qt and links drawn by hand
 * match.
 */
#include "ui/PagePalette.h"

#include <QWidget>

namespace PagePalette {

QPalette Light()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor button(0xEF, 0xEF, 0xEF);
    // Window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(
        black, button, white, QColor(0x9F, 0x9F, 0x9F), QColor(0xB8, 0xB8, 0xB8), black, white, white, white);
    // The constructor above takes nine roles only; the others are set here in each group, so that
    // none is left to a colour Qt picks.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
        palette.setColor(group, QPalette::Shadow, QColor(0x76, 0x76, 0x76));
        palette.setColor(group, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
        palette.setColor(group, QPalette::ButtonText, black);
        palette.setColor(group, QPalette::Highlight, QColor(0x1F, 0x5F, 0xA8));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, LinkColor());
        palette.setColor(group, QPalette::LinkVisited, UsedLinkColor());
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x6B, 0x6B, 0x6B));
    }
    // This must follow the loop, which also writes ButtonText and Highlight for the disabled group
    // and would put the normal colours back.
    const QColor disabledText(0x8C, 0x8C, 0x8C);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF4, 0xF4, 0xF4));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return palette;
}

void Apply(QWidget* page)
{
    page->setPalette(Light());
}

QColor LinkColor()
{
    return QColor(0x00, 0x00, 0xFF);
}

QColor PressedLinkColor()
{
    return QColor(0x00, 0x7E, 0x00);
}

QColor UsedLinkColor()
{
    return QColor(0x7E, 0x00, 0x70);
}

} // namespace PagePalette
