#pragma once

#include <QList>
#include <QPalette>
#include <QString>
#include <optional>

// The desktop palettes the gallery shows and checks its pages in, built here as a desktop's theme
// hands them to a program (no theme is needed): light, dark and high contrast. Each is a
// well-made palette: every pair of colours a desktop paints text with (window text on window,
// text on base, button text on button, highlighted text on highlight, links on base and window,
// tool tips) has a contrast of at least 4.5 to 1, so a text that reads badly in the gallery is the
// program's doing, not the palette's.
namespace TextFit {

enum class DesktopPalette
{
    Light,
    Dark,
    HighContrast,
};

QList<DesktopPalette> DesktopPalettes();
QPalette PaletteOf(DesktopPalette palette);
// "light", "dark", "contrast".
QString NameOf(DesktopPalette palette);
std::optional<DesktopPalette> PaletteNamed(const QString& name);

} // namespace TextFit
