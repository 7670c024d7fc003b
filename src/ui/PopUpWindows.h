#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>

class winWebBrowse;

// The plain browser windows opened for the pop-ups of one owner: the pages of an Internet quiz
// window, or a browser window's page and the pop-ups it led to. A page's request for a new window
// gets one only while fewer than kMostOpen of the set are open or on their way (a window the
// student closed makes room); the new window's own pop-ups join the same set; and every window of
// the set closes with its owner (the set is the owner's child) or on CloseAll. A page cannot fill
// the screen with windows, nor leave any behind the window it belongs to.
//
// A pop-up's window is shown once its first page has loaded (or the engine's page saying why it
// could not be). Qt WebEngine 6.4 brings the whole program down when a shown window still holds
// the engine's empty first document and its opener writes a document into it, whether the write
// came before the window showed or after (w = window.open(address); w.document.write(...)). A
// write before the first page arrives stops that load; a first load can also end without a page
// of its own (a download); so a window whose first load ends without a page (stopped, or refused
// by its guard) is closed unseen.
//
// A window waits for its first page only so long (FirstLoadLimit): then, if its page has not been
// committed (the address does not answer), it is closed unseen and makes room in the set; if it
// has (its page is there and still loading), it is shown. Hidden windows whose addresses never
// answer would otherwise hold the set's places for good, where the student cannot see or close
// them.
class PopUpWindows : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMostOpen = 5;
    static constexpr std::chrono::milliseconds kDefaultFirstLoadLimit { 15000 };
    // A shorter wait would close pop-ups unseen whose pages answer at once; a longer one would let
    // pop-ups that never answer keep their places for good.
    static constexpr std::chrono::milliseconds kLeastFirstLoadLimit { 1000 };
    static constexpr std::chrono::milliseconds kMostFirstLoadLimit { 10 * 60 * 1000 };

    // How long a pop-up's window waits hidden for its first page: the setting
    // PELLIDOR_POPUP_LOAD_SECONDS (settings key "Browser/PopUpLoadSeconds"), in seconds, fractions
    // allowed; kDefaultFirstLoadLimit when it is not a positive number; a number below
    // kLeastFirstLoadLimit or above kMostFirstLoadLimit takes the nearer of the two.
    static std::chrono::milliseconds FirstLoadLimit();

    explicit PopUpWindows(QObject* owner);
    ~PopUpWindows() override;

    // A new browser window for a pop-up (hidden until its first page has loaded, its viewer empty),
    // or null when kMostOpen windows of the set are open or on their way.
    winWebBrowse* Open();
    void CloseAll();

signals:
    // A window was opened, before any page is loaded into it: its owner adds its rules to the
    // window's viewer here.
    void Opened(winWebBrowse* window);

private:
    struct PopUp
    {
        QPointer<winWebBrowse> window;
        bool shown = false;
        // Its first page has been committed (it is no longer the engine's empty document).
        bool committed = false;
    };
    void ForgetClosed();
    void Committed(winWebBrowse* window);
    void FirstLoadTimedOut(winWebBrowse* window);
    void ShowFirstPage(winWebBrowse* window);
    void CloseUnseen(winWebBrowse* window);

    QList<PopUp> myWindows;
};
