#pragma once

// Waits on what a web view's engine has done, never on the clock: its pages are loaded, run and
// painted by the engine's own processes. The deadlines only keep a broken test from hanging, and
// grow with the machine's load (peers/WaitFor.h).
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "support/EngineStall.h"

#include <QImage>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace WebPageWaits {

// Waits until the view shows the host's page at target (its path and query, as the host records
// requests), loaded, and until also() holds where given. False when it never does.
// Where the host served the page and the view is still loading it when the deadline comes, the
// page never committed: the engine has stalled (support/EngineStall.h). The view's address tells
// nothing there, as it names a page the browser side asked for before its renderer has it. The
// case ends, and the case runner tries it once more in a fresh process. Called from the test's own
// code only, for that.
inline bool Loaded(QWebEngineView* view, const TestPeers::LocalWebHost& host, const QString& target,
    const std::function<bool()>& also = {})
{
    const QString address = host.Address(target);
    QPointer<QWebEngineView> alive(view);
    if (TestPeers::WaitFor([&] {
            return alive && alive->url().toString() == address && !alive->page()->isLoading()
                && (!also || also());
        })) {
        // The page says a load has ended a moment before it reports so to its signals' receivers
        // (a zero timer): the program under test has seen the end once what is pending has run.
        TestPeers::RunPendingEvents();
        return true;
    }
    // A load that ended, wherever it ended, is the code's doing.
    if (!alive || !host.Requests.contains(target) || !alive->page()->isLoading())
        return false;
    EngineStall::Report(address.toStdString() + " was served, and the web engine never committed it (showing "
        + alive->url().toString().left(80).toStdString() + ", still loading)");
}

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
