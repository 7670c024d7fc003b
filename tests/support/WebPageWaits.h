#pragma once

// Waits on what a web view's engine has done, never on the clock: its pages are loaded, run and
// painted by the engine's own processes. The deadlines only keep a broken test from hanging, and
// grow with the machine's load (peers/WaitFor.h).
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "support/EngineStall.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace WebPageWaits {

// What a view shows, for a wait that gave up: its address, title and whether it is loading.
inline std::string ViewState(const QWebEngineView* view)
{
    if (view == nullptr)
        return "the view is gone";
    return "the view shows " + view->url().toString().left(120).toStdString() + " (title \""
        + view->page()->title().left(60).toStdString() + "\", "
        + (view->page()->isLoading() ? "loading" : "loaded") + ")";
}

// The host's last few requests, for the same.
inline std::string LastRequests(const TestPeers::LocalWebHost& host)
{
    const QStringList& requests = host.Requests;
    const qsizetype from = std::max<qsizetype>(0, requests.size() - 6);
    return "the host was asked for " + std::to_string(requests.size()) + " pages"
        + (requests.isEmpty() ? std::string()
                              : ", the last " + requests.mid(from).join(QLatin1Char(' ')).toStdString());
}

// Every web view of the windows, and the host's last requests: what a wait on the web engine that
// gave up says it had come to.
inline std::string EngineState(const TestPeers::LocalWebHost& host)
{
    std::string state;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (const QWebEngineView* view : window->findChildren<QWebEngineView*>()) {
            state += "\n  " + window->windowTitle().left(60).toStdString()
                + (window->isVisible() ? "" : " (hidden)") + ": " + ViewState(view);
        }
    }
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    return (state.empty() ? std::string("no web view") : "the web views:" + state) + "\n  "
        + LastRequests(host) + "\n  the keyboard is in "
        + (focus != nullptr
                ? std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString()
                : std::string("no widget"))
        + ", the active window "
        + (active != nullptr ? "\"" + active->windowTitle().toStdString() + "\"" : std::string("none"));
}

// Waits until the view shows the host's page at target (its path and query, as the host records
// requests), loaded, and until also() holds where given. A failure, when it never does, says what
// the view and the host had come to.
// Where the view is still loading when the deadline comes and the engine is shown to be what
// stalled (support/EngineStall.h), the case ends, and the case runner tries it once more in a fresh
// process, where a fault of the code under test fails again: the host served the page during this
// wait and the view never committed it, or the host was asked for nothing and the view never
// finished the page it was given, the page waited for or the first page of a view that has
// finished none (a window's own loading page). A view that had finished a page and loads another
// than the one waited for (a window whose loading page finished and which never asked the view for
// its quiz) fails, and so does one whose page the host served only before the wait. What the view
// was asked for is taken from the loads it begins during the wait: its address tells nothing
// there, as it names the page it last committed, or a page the browser side asked for before its
// renderer has it. Called from the test's own code only, for that.
inline ::testing::AssertionResult Loaded(QWebEngineView* view, const TestPeers::LocalWebHost& host,
    const QString& target, const std::function<bool()>& also = {})
{
    const QString address = host.Address(target);
    const qsizetype askedBefore = host.Requests.size();
    QPointer<QWebEngineView> alive(view);
    // The address of the load the view began last, until it ends.
    auto begun = std::make_shared<QString>();
    QMetaObject::Connection watch;
    if (view != nullptr) {
        watch = QObject::connect(
            view->page(), &QWebEnginePage::loadingChanged, view, [begun](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    *begun = info.url().toString();
                else if (info.url().toString() == *begun)
                    begun->clear();
            });
    }
    bool shown = false;
    const bool loaded = TestPeers::WaitFor([&] {
        shown = alive && alive->url().toString() == address && !alive->page()->isLoading();
        return shown && (!also || also());
    });
    QObject::disconnect(watch);
    if (loaded) {
        // The page says a load has ended a moment before it reports so to its signals' receivers
        // (a zero timer): the program under test has seen the end once what is pending has run.
        TestPeers::RunPendingEvents();
        return ::testing::AssertionSuccess();
    }
    EngineStall::PageWaitEnd end;
    end.loading = alive && alive->page()->isLoading();
    EngineStall::TakeRequests(end, host.Requests, askedBefore, target);
    end.loadingPageWaitedFor = *begun == address || (alive && alive->url().toString() == address);
    end.finishedAPage = alive && alive->history()->count() > 0;
    return EngineStall::Judge(end,
        "waited for the web engine to load " + address.toStdString()
            + (shown ? " and for the test's condition on it, which never held" : ""),
        ViewState(alive.data()) + (begun->isEmpty() ? "" : ", asked for " + begun->left(120).toStdString())
            + (end.finishedAPage ? "" : ", no page finished yet") + "; " + LastRequests(host));
}

// Runs a script in the page and waits for its answer, then for a load that began meanwhile to
// end. The engine hands one page's messages over in order, so whatever the page did before the
// answer (the navigation a click asked for, a title it set) has reached the program by then: an
// absence checked afterwards is not checked too early.
inline ::testing::AssertionResult Settle(QWebEnginePage* page)
{
    auto answered = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("0"), [answered](const QVariant&) { *answered = true; });
    QPointer<QWebEnginePage> alive(page);
    if (!TestPeers::WaitFor([&] { return *answered || !alive; }))
        return ::testing::AssertionFailure() << "waited for the web engine to answer a script in "
                                             << alive->url().toString().left(120).toStdString();
    if (!TestPeers::WaitFor([&] { return !alive || !alive->isLoading(); }))
        return ::testing::AssertionFailure() << "waited for the web engine to end the load of "
                                             << alive->url().toString().left(120).toStdString();
    return ::testing::AssertionSuccess();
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
inline ::testing::AssertionResult Painted(QWidget* view)
{
    if (TestPeers::WaitFor([view] { return HasPainted(view); }))
        return ::testing::AssertionSuccess();
    auto* web = qobject_cast<QWebEngineView*>(view);
    return ::testing::AssertionFailure()
        << "waited for the web engine to paint its page into the view, which "
           "shows one colour; "
        << (web != nullptr ? ViewState(web) : std::string("not a web view"));
}

} // namespace WebPageWaits
