#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class winWebBrowse;

// The plain browser windows opened for the pop-ups of one owner: the pages of an Internet quiz
// window, or a browser window's page and the pop-ups it led to. A page's request for a new window
// gets one only while fewer than kMostOpen of the set are open (a window the student closed makes
// room); the new window's own pop-ups join the same set; and every window of the set closes with
// its owner (the set is the owner's child) or on CloseAll. A page cannot fill the screen with
// windows, nor leave any behind the window it belongs to.
class PopUpWindows : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMostOpen = 5;

    explicit PopUpWindows(QObject* owner);
    ~PopUpWindows() override;

    // A new browser window for a pop-up (shown, its viewer empty), or null when kMostOpen windows
    // of the set are open.
    winWebBrowse* Open();
    // The windows of the set still open, oldest first.
    QList<winWebBrowse*> OpenWindows() const;
    void CloseAll();

signals:
    // A window was opened, before any page is loaded into it: its owner adds its rules to the
    // window's viewer here.
    void Opened(winWebBrowse* window);

private:
    QList<QPointer<winWebBrowse>> myWindows;
};
