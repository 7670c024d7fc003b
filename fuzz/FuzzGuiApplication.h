#pragma once

// For fuzz targets whose code asks for fonts: under libFuzzer, the GUI application object (on
// the offscreen platform unless another one is set). The replay main makes its own. Included by
// one fuzz target per program.
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
