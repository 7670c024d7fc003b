#pragma once

#include "testwindow/winTest.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

// The steady clock in nanoseconds: the same in every process of the machine.
inline qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The middle of the values (of the two in the middle, their mean); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The calling thread's own processor time, in milliseconds.
inline double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Watches a test window as its page is built until its first screen of questions stands painted:
// the loader's panels reach the bottom of the visible page, and a widget of the window is painted
// after that (the repaint manager paints everything that waits in one go, the panels that reached
// the bottom among it). Check() after every turn of the event loop.
class FirstScreenWatch : public QObject
{
public:
    explicit FirstScreenWatch(winTest* window)
        : myWindow(window)
    {
        qApp->installEventFilter(this);
    }
    ~FirstScreenWatch() override { qApp->removeEventFilter(this); }
    FirstScreenWatch(const FirstScreenWatch&) = delete;
    FirstScreenWatch& operator=(const FirstScreenWatch&) = delete;

    void Check()
    {
        if (myWindow == nullptr)
            return;
        // The page's scroll bar, as tall as the visible page.
        if (myScrollBar == nullptr)
            myScrollBar = myWindow->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
        if (myScrollBar && myWindow->LastTop() >= myScrollBar->height())
            myArmed = true;
    }
    bool Painted() const { return myPaintedAtNs != 0; }
    // When it was painted, on the steady clock, and the thread's processor time then.
    qint64 PaintedAtNs() const { return myPaintedAtNs; }
    double PaintedAtCpuMs() const { return myPaintedAtCpuMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && myArmed && myPaintedAtNs == 0) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget != nullptr && widget->window() == myWindow.data()) {
                myPaintedAtNs = SteadyNs();
                myPaintedAtCpuMs = ThreadCpuMs();
            }
        }
        return false;
    }

private:
    QPointer<winTest> myWindow;
    QPointer<QScrollBar> myScrollBar;
    bool myArmed = false;
    qint64 myPaintedAtNs = 0;
    double myPaintedAtCpuMs = 0;
};
