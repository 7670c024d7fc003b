/*
 * Keeps the set of pop-up windows and decides when each is first seen. Open() makes a window
 * hidden and ties it to its viewer's reports and to a timer. The first page or error page shows
 * it; a load that stops or fails before that, or a time limit reached with nothing committed,
 * closes it unseen. The shown flag settles which report came first, so later ones change nothing.
 */
#include "ui/PopUpWindows.h"

#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"
#include "util/Settings.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

PopUpWindows::PopUpWindows(QObject* owner)
    : QObject(owner)
{ }

// The windows are made without a parent, so they would outlive the set if it did not close them.
PopUpWindows::~PopUpWindows()
{
    CloseAll();
}

// A window not yet shown is invisible too, but it stays in the list and counts towards the limit.
void PopUpWindows::ForgetClosed()
{
    myWindows.removeIf([](const PopUp& popUp) {
        return popUp.window.isNull() || (popUp.shown && !popUp.window->isVisible());
    });
}

winWebBrowse* PopUpWindows::Open()
{
    ForgetClosed();
    if (myWindows.size() >= kMostOpen)
        return nullptr;
    auto* window = new winWebBrowse(nullptr, winWebBrowse::ShownLater);
    window->JoinPopUps(this);
    myWindows.append({ window });
    // The viewer reports its page (DocumentComplete) or the engine's error page (Error) before the
    // page's own report of the load's end arrives below.
    QPointer<PopUpWindows> set(this);
    HTMLViewer* viewer = window->HTMLViewer1();
    // The window is the context of each connection and of the timer, so none of them runs after it
    // is gone. The set may go first, which the guarded pointer catches.
    auto show = [set, window] {
        if (set)
            set->ShowFirstPage(window);
    };
    connect(viewer, &HTMLViewer::DocumentComplete, window, show);
    connect(viewer, &HTMLViewer::Error, window, show);
    connect(viewer->page(), &QWebEnginePage::loadingChanged, window,
        [set, window](const QWebEngineLoadingInfo& info) {
            if (set
                && (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus
                    || info.status() == QWebEngineLoadingInfo::LoadFailedStatus))
                set->CloseUnseen(window);
        });
    connect(viewer, &HTMLViewer::DocumentBegin, window, [set, window] {
        if (set)
            set->Committed(window);
    });
    QTimer::singleShot(FirstLoadLimit(), window, [set, window] {
        if (set)
            set->FirstLoadTimedOut(window);
    });
    // The window is still hidden at this point.
    emit Opened(window);
    return window;
}

std::chrono::milliseconds PopUpWindows::FirstLoadLimit()
{
    return Settings::Duration("PELLIDOR_POPUP_LOAD_SECONDS", QStringLiteral("Browser/PopUpLoadSeconds"),
        kDefaultFirstLoadLimit, kLeastFirstLoadLimit, kMostFirstLoadLimit);
}

// Only notes that the window has a document of its own; FirstLoadTimedOut() reads it.
void PopUpWindows::Committed(winWebBrowse* window)
{
    for (PopUp& popUp : myWindows)
        if (popUp.window == window)
            popUp.committed = true;
}

void PopUpWindows::FirstLoadTimedOut(winWebBrowse* window)
{
    for (const PopUp& popUp : myWindows) {
        if (popUp.window != window || popUp.shown)
            continue;
        // The page of its own is there, still loading what it shows: the student sees it and may
        // close it. Before that the window holds only the engine's empty document.
        if (popUp.committed)
            ShowFirstPage(window);
        else
            CloseUnseen(window);
        return;
    }
}

void PopUpWindows::ShowFirstPage(winWebBrowse* window)
{
    for (PopUp& popUp : myWindows) {
        if (popUp.window == window && !popUp.shown) {
            // Marked before show(), so whatever runs during it already finds the window shown.
            popUp.shown = true;
            window->show();
        }
    }
}

// Does nothing for a window already shown. The entry leaves the list before close(), so code that
// close() sets off no longer finds it.
void PopUpWindows::CloseUnseen(winWebBrowse* window)
{
    const qsizetype unseen
        = myWindows.removeIf([window](const PopUp& popUp) { return popUp.window == window && !popUp.shown; });
    if (unseen > 0)
        window->close();
}

void PopUpWindows::CloseAll()
{
    // Works on a copy with the list already empty, because closing a window may lead back here.
    // Each pointer is tested in its turn, as an earlier close may have destroyed that window.
    const QList<PopUp> windows = myWindows;
    myWindows.clear();
    for (const PopUp& popUp : windows)
        if (popUp.window)
            popUp.window->close();
}
