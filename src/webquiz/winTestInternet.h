#pragma once

#include "ui/FrameworkWindow.h"
#include "ui/PageStoppedNotice.h"
#include "webquiz/InternetQuizGuard.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace ControlAccessibility {
class Untold;
}
class Canvas;
class CPStaticTextSmall;
class HTMLViewer;
class InternetTestMenuBar;
class PopUpWindows;
class QAction;
class QPainter;
class QProgressBar;
class QTimer;
class QUrl;
class ShadowFrame;
class winWebBrowse;

// The window in which the student takes an Internet quiz: an HTML viewer over a status line and a
// progress bar. It shows the loading page first and loads the quiz address (InternetQuizAddress)
// once that page has completed; it guards where the viewer may go, in every frame
// (InternetQuizGuard), sends pages that ask for a new window into plain browser windows under the
// same guard, which judges a pop-up's address before its window is made (at most
// PopUpWindows::kMostOpen at once, pop-ups of pop-ups included), offers only the editing commands
// in the context menu of the page and of its pop-ups, shows their dialogs as sheets that never
// hold Terminate Quiz (HTMLViewer), shows the viewer's status, progress and title, asks the
// student what to do on a viewer error, switches to the locked-down full screen
// when a document of the quiz lands on an address with "hidedesktop", says so in the page's place
// when the page's process has ended before its time or stopped answering and offers to load it again, and
// ends the quiz on "VK-ENDQUIZ" (loaded or reached without a load), on Terminate Quiz or on its close box
// (both ask first), bringing back the start window. When it closes it closes its pop-ups, deletes the
// screenshots saved on the desktop since the quiz began and leaves the lock-down. While the quiz is
// on, the program does not quit.
//
// The design's controls stand in the window's content area, 656 x 620 pixels, under the menu bar
// (InternetTestMenuBar); in full screen the menu bar is hidden and the content area is the screen.
// The same window can show a preview of an address or a file without the test's rules; nothing in
// the program starts one.
class winTestInternet : public FrameworkWindow
{
    Q_OBJECT

public:
    // A new window with an empty viewer, not shown yet; deleted once closed. The program's routes
    // open one at a time.
    winTestInternet();
    ~winTestInternet() override;

    // Opens the quiz of the text the student typed in the start window: a quiz identifier of letters
    // and digits (vendor-hosted), or a server path ending in such an identifier. Called once, on a
    // new window.
    void ShowFor(const QString& text);

    // Shows the page at address, or the file, without the test's rules; returns when the window has
    // closed.
    void ShowForPreview(const QString& address);
    void ShowForPreviewOfFile(const QString& path);
    void EndPreview();

    // --- State, for the windows around it and for tests ---
    const QString& DestinationURL() const { return myDestinationURL; }
    bool IsFullScreen() const { return myIsFullScreen; }
    bool IsPreview() const { return myIsPreview; }
    bool IsBrelvoxServer() const { return myIsBrelvoxServer; }
    const QStringList& StartingDesktopFiles() const { return myStartingDesktopFiles; }

signals:
    // The quiz has ended (end marker, Terminate Quiz or the close box): whoever opened the window
    // shows a start window. A preview never hands back.
    void HandedBack();

public slots:
    void htmViewer_DocumentComplete(const QString& address);
    void htmViewer_CancelLoad(const QString& address, bool& cancel);
    void htmViewer_CancelFrameLoad(const QString& address, bool& cancel);
    void htmViewer_Error(int32_t code, const QString& message);
    void htmViewer_DocumentBegin(const QString& address);
    void htmViewer_NewWindow(HTMLViewer*& viewer);
    void htmViewer_StatusChanged(const QString& text);
    void htmViewer_DocumentProgressChanged(const QString& address, int32_t percent);
    void htmViewer_TitleChanged(const QString& title);
    void htmViewer_KeyDown(const QString& key, bool& swallow);
    void htmViewer_URLChanged(const QUrl& address);
    // The page's process has ended before its time: the window says so in the page's place and
    // offers to load the page again or to end the quiz.
    void htmViewer_PageStopped();
    // The page's process has not answered for a while: the same notice, which goes again when the
    // page answers after all.
    void htmViewer_PageStoppedAnswering();
    void htmViewer_PageAnswersAgain();
    // The full-screen layout, run once, 50 ms after the switch to full screen.
    void timResizeFullscreenView_Action();
    // Terminate Quiz: in a preview it ends at once, otherwise once the student confirms.
    bool _QuizTerminateQuiz_Action();

protected:
    // Ends the quiz: hides the window, shows the start window (the open one or a new one; not after
    // a preview) and closes the window.
    void EndQuiz();
    // Locks the desktop down and switches to full screen; the layout follows 50 ms later.
    void ZoomFullScreen();

    bool Event_CancelClose() override;
    void Event_Close() override;
    // Quitting the program is refused while the quiz is on: its close cleans the desktop and
    // leaves the lock-down, which a quit would skip.
    bool RefusesQuit() const override { return !myIsClosing && !myIsPreview; }
    // The quiz ends with Terminate Quiz: the window has no Done and no teacher to send to.
    QString QuitRefusalExplanation() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void Layout();
    // The guard's view of this window now.
    InternetQuizGuard::State GuardState() const;
    // A pop-up's address before its window is made, and its first and later pages: the same guard
    // and end marker.
    void Popup_CancelLoad(const QString& address, bool& cancel);
    void GuardPopUp(winWebBrowse* window);
    // Ends the quiz once the current event is over: a navigation callback never deletes its page.
    void QueueEndQuiz();
    // Carries out the guard's decision on an address about to load (the end marker ends the quiz)
    // and tells whether the load is cancelled.
    bool CancelsLoad(InternetQuizGuard::Decision decision);
    // Hands the student back to a start window after the quiz (not after a preview).
    void HandBack();
    bool AskToTerminate();
    void ShowLoadingPage();
    void PlaceContent();
    // Puts the notice of a stopped page where the page stands.
    void PlacePageStopped();
    void ShowPageStopped(PageStoppedNotice::Reason reason);
    void LoadStoppedPageAgain();

    QString myDestinationURL;
    bool myIsFullScreen = false;
    bool myIsClosing = false;
    bool myIsPreview = false;
    bool myIsBrelvoxServer = false;
    QStringList myStartingDesktopFiles;
    // The desktop was listed: only then does the close compare against the list (an empty list
    // would count every screenshot on the desktop as new).
    bool myDesktopRecorded = false;
    bool myEndQueued = false;
    // The scheme of the window's own page while it loads (the loading page, a previewed file).
    QString myOwnPageScheme;
    // The keyboard goes to the view when its first page has loaded.
    bool myKeyboardToFirstPage = false;
    // The view had the keyboard as the switch to full screen hid it: it has it again once shown.
    bool myKeyboardBackToViewer = false;

    QWidget* myContent = nullptr;
    QPointer<InternetTestMenuBar> myMenuBar;
    PopUpWindows* myPopUps = nullptr;
    HTMLViewer* myHtmViewer = nullptr;
    // Made when the page first stops; hidden while the page shows.
    PageStoppedNotice* myPageStopped = nullptr;
    // The drop shadow around the viewer in full screen.
    std::unique_ptr<ShadowFrame> myShadowFrame;
    QTimer* myTimResizeFullscreenView = nullptr;
    CPStaticTextSmall* myLblStatus = nullptr;
    QProgressBar* myPrgProgress = nullptr;
    // The progress bar tells a reader nothing: the page it measures is heard as it stands.
    std::unique_ptr<ControlAccessibility::Untold> myPrgProgressUntold;
};
