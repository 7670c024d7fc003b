#pragma once

// Waits on what a web view's engine has done, never on the clock: its pages are loaded, run and
// painted by the engine's own processes. The deadlines only keep a broken test from hanging.
#include "peers/WaitFor.h"

#include <QImage>
#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>
#include <memory>

namespace WebPageWaits {

// Runs a script in the page and waits for its answer, then for a load that began meanwhile to
// end. The engine hands one page's messages over in order, so whatever the page did before the
// answer (the navigation a click asked for, a title it set) has reached the program by then: an
// absence checked afterwards is not checked too early.
inline bool Settle(QWebEnginePage* page)
{
    auto answered = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("0"), [answered](const QVariant&) { *answered = true; });
    QPointer<QWebEnginePage> alive(page);
    return TestPeers::WaitFor([&] { return *answered || !alive; })
        && TestPeers::WaitFor([&] { return !alive || !alive->isLoading(); });
}

// Whether the view shows more than one colour: the engine has painted its page into it, so a
// screenshot shows the page rather than an empty view.
inline bool HasPainted(QWidget* view)
{
    const QImage picture = view->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
}

// Waits until the view has painted its page.
inline bool Painted(QWidget* view)
{
    return TestPeers::WaitFor([view] { return HasPainted(view); });
}

} // namespace WebPageWaits
