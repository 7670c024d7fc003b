/*
 * Converts elapsed milliseconds to sixtieths of a second: 1500 ms gives 90.
 */
#include "ui/SystemTicks.h"

#include <QElapsedTimer>

int32_t SystemTicks()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<int32_t>(started.elapsed() * 60 / 1000);
}
