#pragma once

#include <QtGlobal>

// Has fontconfig read the tests' own font configuration (tests/support/fonts.conf): the machine's,
// with DejaVu Sans standing in for every family that is not found by name, so the default font
// and the stand-ins measure the same on every machine, whichever fonts it has installed. Called
// before the application object is made; programs the process starts inherit it.
inline void UseTestFontConfiguration()
{
    qputenv("FONTCONFIG_FILE", PELLIDOR_TEST_FONTS_CONF);
}
