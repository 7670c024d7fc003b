#pragma once

#include "ui/FrameworkWindow.h"
#include "ui/PageStoppedNotice.h"

#include <QPointer>

class HTMLViewer;
class PopUpWindows;

// The plain browser window: one HTML viewer filling the window, no address field, buttons or
// status line. It opens the pages that the Internet quiz's page opens in a new window and the
// web links of a locked-down quiz. Making one shows it at once (a floating window of 300 x 300
// over the window in front, titled "Brelvox" until its page reports a title), unless it is made to
// be shown later (a pop-up, which PopUpWindows shows once its first page has loaded); it lives
// until the student closes it or its owner closes it. Its title follows the page's title, and a page that
// asks for a new window gets one more browser window, in the window's set of pop-ups
// (PopUpWindows): its own set, which closes with it, or the set it was opened in as a pop-up,
// so pop-ups of pop-ups count against the same limit and close with the same owner.
//
// Only http and https pages are loaded; any other address is refused. The Edit menu's items
// ("EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll") act on the page, and Ctrl+W
// ("FileClose") closes the window, as its close box does: in a locked-down quiz, where the window
// manager's frame is out of reach, it is the student's way out of a pop-up.
//
// A page whose process has ended before its time, or has stopped answering, leaves the notice the
// quiz window shows (PageStoppedNotice) in its place: Load Page Again, and Close. A pop-up's page
// that closes its window (window.close(), allowed to a page only in a window opened for it) closes
// this window; a window the program opened of its own (a locked-down quiz's link) stays.
class winWebBrowse : public FrameworkWindow
{
    Q_OBJECT

public:
    enum Showing
    {
        ShownAtOnce,
        // Hidden until its opener shows it (a pop-up, once its first page has loaded).
        ShownLater,
    };

    explicit winWebBrowse(QWidget* parent = nullptr, Showing showing = ShownAtOnce);

    // The window's viewer: an opener hands it an address with LoadURL.
    HTMLViewer* HTMLViewer1() const { return myHTMLViewer1; }

    // The window is a pop-up of that set: its page's pop-ups join it too. Once the set is gone
    // (its owner closed), the page gets no new window.
    void JoinPopUps(PopUpWindows* popUps);

public slots:
    void HTMLViewer1_TitleChanged(const QString& title);
    void HTMLViewer1_NewWindow(HTMLViewer*& viewer);
    void HTMLViewer1_CancelLoad(const QString& address, bool& cancel);
    void HTMLViewer1_PageStopped();
    void HTMLViewer1_PageStoppedAnswering();
    void HTMLViewer1_PageAnswersAgain();
    void HTMLViewer1_WindowCloseRequested();

private:
    void ShowPageStopped(PageStoppedNotice::Reason reason);
    void LoadStoppedPageAgain();

    HTMLViewer* myHTMLViewer1 = nullptr;
    PageStoppedNotice* myPageStopped = nullptr;
    QPointer<PopUpWindows> myPopUps;
    bool myIsPopUp = false;
};
