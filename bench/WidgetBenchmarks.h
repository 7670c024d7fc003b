#pragma once

#include "RunBenchmarks.h"
#include "fonts/TextFonts.h"
#include "util/General.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark of widgets: offscreen unless a platform is named, with the application's
// font system and the program's version flags, as the windows have them in the program.
inline int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    General::SetVersionFlagsFromSystem();
    return RunBenchmarks(argc, argv);
}
