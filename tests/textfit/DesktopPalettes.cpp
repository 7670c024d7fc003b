/*
 * Builds the three test palettes from fixed colour tables and translates between a palette's enum
 * value and its short name. Each table is a PaletteColours constant, which paletteFrom turns into
 * a QPalette by filling all three colour groups alike and then dimming the disabled one. PaletteOf
 * picks the table, and PaletteNamed inverts NameOf by trying the entries of DesktopPalettes in
 * turn. Nothing here reads the running desktop's theme, so the results are the same on every
 * machine.
 */
#include "textfit/DesktopPalettes.h"

namespace TextFit {

namespace {

// One table of colours, filled by position in the constants below. All fields have the same type,
// so a colour put in the wrong place still compiles and merely paints the wrong part; a new field
// needs a value at the same position in each table.
struct PaletteColours
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, light, midlight, mid, dark,
        shadow, highlight, highlightedText, link, linkVisited, toolTipBase, toolTipText, placeholder,
        disabledText, disabledBase, disabledButton;
};

QPalette paletteFrom(const PaletteColours& c)
{
    // This constructor sets its nine roles for all groups at once. The text colour is passed twice
    // because the seventh argument is BrightText, which has no field of its own in the table.
    QPalette palette(c.windowText, c.button, c.light, c.dark, c.mid, c.text, c.text, c.base, c.window);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Midlight, c.midlight);
        palette.setColor(group, QPalette::Shadow, c.shadow);
        palette.setColor(group, QPalette::AlternateBase, c.alternateBase);
        palette.setColor(group, QPalette::ButtonText, c.buttonText);
        palette.setColor(group, QPalette::Highlight, c.highlight);
        palette.setColor(group, QPalette::HighlightedText, c.highlightedText);
        palette.setColor(group, QPalette::Link, c.link);
        palette.setColor(group, QPalette::LinkVisited, c.linkVisited);
        palette.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
        palette.setColor(group, QPalette::ToolTipText, c.toolTipText);
        palette.setColor(group, QPalette::PlaceholderText, c.placeholder);
    }
    // These must come after the loop, which has just given the disabled group the normal colours.
    // In the dark table, for example, a disabled button's caption is white until this step turns
    // it to 0x80 grey.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, c.disabledBase);
    palette.setColor(QPalette::Disabled, QPalette::Button, c.disabledButton);
    return palette;
}

// Qt's own light palette (Fusion's), with a selection dark enough for its white text.
const PaletteColours kLight { QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white, QColor(0xF7, 0xF7, 0xF7),
    Qt::black, QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white, QColor(0xCA, 0xCA, 0xCA),
    QColor(0xB8, 0xB8, 0xB8), QColor(0x9F, 0x9F, 0x9F), QColor(0x76, 0x76, 0x76), QColor(0x1F, 0x5F, 0xA8),
    Qt::white, QColor(0x0B, 0x57, 0xD0), QColor(0x7B, 0x1F, 0xA2), QColor(0xFF, 0xFF, 0xDC), Qt::black,
    QColor(0x6B, 0x6B, 0x6B), QColor(0xA0, 0xA0, 0xA0), QColor(0xEF, 0xEF, 0xEF), QColor(0xEF, 0xEF, 0xEF) };

// A dark desktop: light grey text on charcoal, as the common dark themes have it; buttons' captions
// white, so they read also on a focused default button, which Fusion tints with the selection.
const PaletteColours kDark { QColor(0x2B, 0x2B, 0x2B), QColor(0xEE, 0xEE, 0xEE), QColor(0x1E, 0x1E, 0x1E),
    QColor(0x26, 0x26, 0x26), QColor(0xEE, 0xEE, 0xEE), QColor(0x3A, 0x3A, 0x3A), Qt::white,
    QColor(0x50, 0x50, 0x50), QColor(0x45, 0x45, 0x45), QColor(0x30, 0x30, 0x30), QColor(0x1A, 0x1A, 0x1A),
    Qt::black, QColor(0x2F, 0x65, 0xCA), Qt::white, QColor(0x8A, 0xB4, 0xF8), QColor(0xC5, 0x8A, 0xF9),
    QColor(0x3A, 0x3A, 0x3A), QColor(0xEE, 0xEE, 0xEE), QColor(0x9E, 0x9E, 0x9E), QColor(0x80, 0x80, 0x80),
    QColor(0x2B, 0x2B, 0x2B), QColor(0x33, 0x33, 0x33) };

// A high-contrast desktop: white on black, a cyan selection, yellow links, as the high-contrast
// themes have it.
const PaletteColours kHighContrast { Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::black,
    Qt::white, Qt::white, QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0), Qt::white, Qt::white,
    QColor(0x1A, 0xEB, 0xFF), Qt::black, QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x80, 0xFF), Qt::black,
    Qt::white, QColor(0xC0, 0xC0, 0xC0), QColor(0x3F, 0xF2, 0x3F), Qt::black, Qt::black };

} // namespace

// PaletteNamed searches this list, so a palette added to the enum is found by its name only once
// it stands here too.
QList<DesktopPalette> DesktopPalettes()
{
    return { DesktopPalette::Light, DesktopPalette::Dark, DesktopPalette::HighContrast };
}

QPalette PaletteOf(DesktopPalette palette)
{
    // Light leaves the switch for the return below, which also serves a value that is no
    // enumerator. Without a default label, a compiler can warn about an enumerator left out.
    switch (palette) {
    case DesktopPalette::Dark:
        return paletteFrom(kDark);
    case DesktopPalette::HighContrast:
        return paletteFrom(kHighContrast);
    case DesktopPalette::Light:
        break;
    }
    return paletteFrom(kLight);
}

QString NameOf(DesktopPalette palette)
{
    switch (palette) {
    case DesktopPalette::Dark:
        return QStringLiteral("dark");
    case DesktopPalette::HighContrast:
        return QStringLiteral("contrast");
    case DesktopPalette::Light:
        break;
    }
    return QStringLiteral("light");
}

std::optional<DesktopPalette> PaletteNamed(const QString& name)
{
    // The comparison is exact and case-sensitive: "dark" gives Dark, while "Dark" or an empty name
    // gives nullopt.
    for (DesktopPalette palette : DesktopPalettes())
        if (NameOf(palette) == name)
            return palette;
    return std::nullopt;
}

} // namespace TextFit
