#pragma once

#include "ui/PageDialogFlood.h"

#include <QPointer>
#include <QUrl>
#include <QWebEngineView>
#include <cstdint>
#include <memory>

class PageAnswerWatch;
namespace ControlAccessibility {
class FocusWithheld;
}
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QTimer;
class RenderProcessWatch;

// The framework's HTML viewer on Qt WebEngine, with the events the program's windows handle:
// - TitleChanged with the page's own title: a page without a title element reports none (where
//   the engine would put the address in its place), and a title emptied by the page is reported
//   as the empty text;
// - CancelLoad before the viewer loads an address into its page (LoadURL, a link, a form, a
//   script, a pop-up's first page, and every address a server redirects it to); setting cancel
//   refuses the load;
// - CancelFrameLoad the same for a frame inside the page; the viewer has already refused any frame
//   address other than http and https (and the empty documents about:blank and about:srcdoc);
// - CancelNewWindow and NewWindow when the page asks for a new window. The request is decided
//   before any window exists: the viewer refuses it unless the student's click made it and it
//   names a web page (http or https: an empty window, which the page would fill itself, is never
//   made); CancelNewWindow asks with the address the new window would load, and setting cancel
//   refuses it; NewWindow then asks for a viewer (of a window the handler makes now), into which
//   the page is opened; no answer refuses the window. A refused request leaves nothing behind;
// - DocumentBegin once for each document of the main frame, with the address it landed on after
//   any redirects, as the engine commits it; DocumentComplete with that address when it has
//   loaded; Error with the engine's code and message when it could not be loaded (a load that
//   CancelLoad refused, that another load replaced, or that a script stopped by writing a document
//   in its place, is no error);
// - ProgressChanged with the address and the percentage loaded; StatusChanged with the status
//   text (the address of the link under the pointer, empty when it leaves the link);
// - KeyDown with the text of a key typed in the page (empty for a key without text); setting
//   swallow keeps the key from the page;
// - PageStopped when the process that renders the page ended before its time (it crashed, ran
//   out of memory or was killed), told at once also while a dialog of the page, or of another page
//   of that process, waits for the student: the view shows nothing of the page any more, and the
//   page's open dialogs are answered Cancel. LoadAgain starts a new process;
// - PageStoppedAnswering when the page's process has not answered for a while
//   (PageAnswerWatch::Limit: a script that never ends, a stuck process), and PageAnswersAgain when
//   it answers after all. LoadAgain ends such a process first.
// Every viewer denies the page's requests for the camera, the microphone, the location and
// notifications, and the program refuses every download. While the desktop is locked down
// (Kiosk::DesktopLockedDown) a page's file chooser opens no dialog and gives the page no file:
// the dialog would browse the student's folders over the locked-down screen. No viewer hands an address to
// another program (the engine refuses every scheme it does not handle itself, such as mailto: or ssh:), and a
// page's script opens a new window only from the student's click.
//
// A page's alert, confirm and prompt are the program's own: a sheet on the page (PageDialogSheet),
// never a modal box, so the window's menus and shortcuts and every other window answer while the
// page waits for its answer. From the third dialog in a row the sheet offers to stop the page's
// dialogs (PageDialogFlood); once stopped, every further one is answered as Cancel, after a short
// pause, without a sheet. A page whose window is not shown gets no dialog (Cancel at once), nor does
// one that asks while the program asks the student something in a modal box of its own: that page
// waits until the box is answered, then has Cancel. Closing the window answers the page's open
// dialogs as Cancel. A page that asks to be kept when it is left (onbeforeunload) is always left:
// the engine cannot say where the student was going, and leaving might end the quiz.
class HTMLViewer : public QWebEngineView
{
    Q_OBJECT

public:
    explicit HTMLViewer(QWidget* parent = nullptr);
    ~HTMLViewer() override;

    // Loads the page at the address.
    void LoadURL(const QString& address);
    // Loads text as an HTML page with no base location: relative references in it lead nowhere.
    void LoadPage(const QString& text);
    // Loads the page it showed last again, after PageStopped or PageStoppedAnswering, in a new
    // process: one that has stopped answering is ended first, and the page loads once it has gone.
    void LoadAgain();

    // For a window that is closed while the engine is inside a call that waits for a dialog of a
    // page in it: the engine would come back from that call to a page torn down under it (and a
    // page left to go later asks on, fast, with no one to answer). If there is such a call, answers
    // the window's standing page dialogs as Cancel, deletes the window once every such call has
    // returned (from a queued call), and answers true: the caller must not delete the window itself.
    static bool DeleteOncePageDialogsReturn(QWidget* window);

    // The viewer's editing on its page, for the Edit menu's items.
    void Cut();
    void Copy();
    void Paste();
    // Deletes the selection, as the Delete key does.
    void Clear();
    void SelectAll();

    // With editOnly, the page's context menu offers only Undo, Redo, Cut, Copy, Paste and Select
    // All, and only over an editable element (elsewhere there is no menu): nothing in it navigates
    // (Back, Forward, Reload, a link in a new window) or saves (the page, a link, an image).
    // Otherwise it is the engine's own menu.
    void SetEditOnlyContextMenu(bool editOnly);

    // Tells a screen reader that the keyboard is on the page's document, where the view holds the
    // keyboard: when a new page took it without a word (a page loaded under the keyboard, which the
    // view does by itself), or when a window gives it to a page it waited for.
    void TellPageFocused();
    // Gives the view the keyboard once its page's document carries its name (at most a second
    // later), unless the keyboard was put elsewhere in the window meanwhile: a reader announces the
    // page by its name, not a document without one.
    void TakeKeyboardOncePageNamed();
    // From the start of each load of a page until the page stands named (at most a second after
    // it has loaded), no focus on the view or in its page reaches a reader (but for a page left
    // for one that is slow to begin, two seconds on: the student may go on reading it): the engine tells the
    // focus on the departing document or on the new one before it has its name, in an order of its
    // own, and a reader then said nothing until a key. Once the page stands, the view, where it
    // holds the keyboard, tells the focus on the page's document, or on the element of the page
    // that has the keyboard (a field the page focused as it loaded): whatever came by a link, a
    // form, a script or a redirect, whether the window hid the view meanwhile or not.

signals:
    void TitleChanged(const QString& title);
    void CancelLoad(const QString& address, bool& cancel);
    void CancelFrameLoad(const QString& address, bool& cancel);
    void CancelNewWindow(const QString& address, bool& cancel);
    void NewWindow(HTMLViewer*& viewer);
    void DocumentBegin(const QString& address);
    void DocumentComplete(const QString& address);
    void Error(int32_t code, const QString& message);
    void ProgressChanged(const QString& address, int32_t percent);
    void StatusChanged(const QString& text);
    void KeyDown(const QString& key, bool& swallow);
    void PageStopped();
    void PageStoppedAnswering();
    void PageAnswersAgain();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page hands the keyboard on here past its last element or before its first.
    bool focusNextPrevChild(bool next) override;

private:
    void ReportTitle();
    // Names the view by the page's own title (null: none), as ReportTitle does.
    void NameByTitle(const QVariant& title);
    // The main frame's document has loaded: DocumentBegin (unless reported), DocumentComplete.
    void CompleteDocument(const QUrl& address);
    // Tells a screen reader the page's document's name as it stands now.
    void TellPageRenamed();
    // What waits for the page's document to carry its name: the keyboard taken, or the focus on
    // the page told. OncePageNamed(step) starts waiting; OncePageNamed() looks again.
    enum class OncePageNamedStep
    {
        Nothing,
        TakeKeyboard,
        TellFocus,
        // The page stood without a title and has taken one.
        TellNewName,
    };
    void OncePageNamed(OncePageNamedStep step);
    void OncePageNamed();
    // Tells a reader of the focus on the page, where the view's part has the keyboard: on the
    // page's document, or (onElementToo) on the page's element that has it.
    void TellFocusOnPage(bool onElementToo);
    void ReportLoading(const QWebEngineLoadingInfo& info);
    void DecideNewWindow(QWebEngineNewWindowRequest& request);
    // The main frame's document has begun at address, unless it was reported already.
    void BeginDocument(const QUrl& address);
    // The page's process has ended: told by the engine, or seen by the watch first.
    void RendererEnded();
    void RendererChanged(qint64 pid);

    class Page;
    Page* myPage = nullptr;
    // The window that DeleteOncePageDialogsReturn deletes once this page's dialog calls return.
    QPointer<QWidget> myWindowToDelete;
    bool myEditOnlyContextMenu = false;
    PageDialogFlood myDialogFlood;
    // The last address that CancelLoad refused: its failed load is no error.
    QUrl myRefusedAddress;
    // A main-frame load has started and its document has not been reported yet; the address it
    // goes to follows every redirect the viewer let through.
    bool myDocumentPending = false;
    QUrl myLandingAddress;
    RenderProcessWatch* myRendererWatch = nullptr;
    PageAnswerWatch* myAnswerWatch = nullptr;
    // PageStopped was told for the page's process, which has not been replaced since.
    bool myStopTold = false;
    // LoadAgain ended a process that had stopped answering: the page loads once the engine has
    // seen it go.
    bool myLoadAgainWhenEnded = false;
    OncePageNamedStep myOncePageNamed = OncePageNamedStep::Nothing;
    // Held from the start of a load until the page stands named; let go meanwhile where the new
    // page has not begun after a while (the page being left still stands, and is read), and held
    // again as the new page begins.
    std::unique_ptr<ControlAccessibility::FocusWithheld> myFocusWithheld;
    QTimer* myLeavingPageTimer = nullptr;
    int32_t myOncePageNamedTries = 0;
    // The page that stands has told its title since OncePageNamed began waiting: until then the
    // view's name, and the document's, may still be the page's before.
    bool myStandingTitleKnown = false;
    QTimer* myOncePageNamedTimer = nullptr;
};
