#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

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
class PopUpWindows : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMostOpen = 5;

    explicit PopUpWindows(QObject* owner);
    ~PopUpWindows() override;

    // A new browser window for a pop-up (hidden until its first page has loaded, its viewer empty),
    // or null when kMostOpen windows of the set are open or on their way.
    winWebBrowse* Open();
    // The windows of the set that are shown, oldest first.
    QList<winWebBrowse*> OpenWindows() const;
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
    };
    void ForgetClosed();
    void ShowFirstPage(winWebBrowse* window);
    void CloseUnseen(winWebBrowse* window);

    QList<PopUp> myWindows;
};
