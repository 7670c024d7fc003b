#include "webquiz/winTestInternet.h"

#include "ui/BundleResources.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlAccessibility.h"
#include "ui/EdgeLocks.h"
#include "ui/HTMLViewer.h"
#include "ui/Kiosk.h"
#include "ui/PagePalette.h"
#include "ui/PageStoppedNotice.h"
#include "ui/PopUpWindows.h"
#include "ui/ShadowFrame.h"
#include "ui/winWebBrowse.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/gui/GeneralDesktopChecks.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/InternetTestMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <utility>

namespace {

constexpr int kDesignWidth = 656;
constexpr int kDesignHeight = 620;

// Key and English default of each of winTestInternet's texts.
const LocalizedText::Text kInternetTest_ConfirmTerminate(
    u"winTestInternet.kInternetTest_ConfirmTerminate", u"Terminate Internet Quiz?");
const LocalizedText::Text kInternetTest_ConfirmTerminateExplain(
    u"winTestInternet.kInternetTest_ConfirmTerminateExplain",
    u"Do you want to terminate this internet quiz? The window will be closed immediately. If "
    u"you have not yet submitted the quiz, your results will not be saved, and you will not "
    u"be able to log in again using the same name.");
const LocalizedText::Text kInternetTest_Terminate(u"winTestInternet.kInternetTest_Terminate", u"Terminate");
const LocalizedText::Text kInternetTest_Error(u"winTestInternet.kInternetTest_Error", u"Internet Test Error");
const LocalizedText::Text kInternetTest_ErrorExplain(u"winTestInternet.kInternetTest_ErrorExplain",
    u"An error has occurred while taking this Internet Quiz:\n\n%x\n\nDo you wish to terminate "
    u"the quiz?");
const LocalizedText::Text kInternetTest_QuitRefusedExplain(
    u"winTestInternet.kInternetTest_QuitRefusedExplain",
    u"Brelvox Pellidor cannot quit while an Internet quiz is open. Submit the quiz on its page if "
    u"you have not done so yet, then end the quiz with Terminate Quiz (in the Quiz menu, or "
    u"Ctrl+.). The program can quit after that.");
const LocalizedText::Text kInternetTest_Progress(u"winTestInternet.kInternetTest_Progress", u"Page loading");
const LocalizedText::Text kInternetTest_NotAnIdentifier(
    u"winTestInternet.kInternetTest_NotAnIdentifier", u"Not a Quiz Identifier");
const LocalizedText::Text kInternetTest_NotAnIdentifierExplain(
    u"winTestInternet.kInternetTest_NotAnIdentifierExplain",
    u"\"%x\" is not a quiz identifier: a quiz identifier is made of letters and digits only. "
    u"Check the identifier you were given and try again.");

} // namespace

winTestInternet::winTestInternet()
    : FrameworkWindow(DocumentWindow, MainScreenPlacement)
{
    setObjectName(QStringLiteral("winTestInternet"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A close box; no minimize or zoom button.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowTitle(LangConstants::kGeneral_Brelvox());
    CreateControls();
    AddMenuHandlers();
    Layout();
}

winTestInternet::~winTestInternet()
{
    // The menu bar outlives its windows.
    if (myMenuBar && myMenuBar->parent() == this)
        myMenuBar->setParent(nullptr);
}

void winTestInternet::CreateControls()
{
    myContent = new QWidget(this);
    myContent->setObjectName(QStringLiteral("ContentArea"));
    myContent->setGeometry(0, 0, kDesignWidth, kDesignHeight);

    myHtmViewer = new HTMLViewer(myContent);
    myHtmViewer->setObjectName(QStringLiteral("htmViewer"));
    myHtmViewer->SetEditOnlyContextMenu(true);
    myHtmViewer->setGeometry(0, 0, 656, 600);

    // The shadow's design places: left, right, top, bottom, then the corners.
    myShadowFrame = std::make_unique<ShadowFrame>(myContent,
        ShadowFrame::Places { QRect(-30, 74, 10, 100), QRect(695, 92, 10, 100), QRect(205, -25, 63, 10),
            QRect(288, 720, 63, 13), QRect(-17, -9, 18, 14), QRect(665, -17, 21, 14), QRect(13, 668, 18, 17),
            QRect(684, 697, 21, 17) });

    myPopUps = new PopUpWindows(this);
    connect(myPopUps, &PopUpWindows::Opened, this, &winTestInternet::GuardPopUp);

    myTimResizeFullscreenView = new QTimer(this);
    myTimResizeFullscreenView->setObjectName(QStringLiteral("timResizeFullscreenView"));
    myTimResizeFullscreenView->setInterval(50);
    myTimResizeFullscreenView->setSingleShot(true);

    myLblStatus = new CPStaticTextSmall(myContent);
    myLblStatus->setObjectName(QStringLiteral("lblStatus"));
    myLblStatus->setGeometry(4, 602, 500, 16);
    myLblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    myLblStatus->setWordWrap(false);
    QFont statusFont = QApplication::font();
    statusFont.setPixelSize(11);
    myLblStatus->setFont(statusFont);
    EdgeLocks::SetLocks(myLblStatus, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

    myPrgProgress = new QProgressBar(myContent);
    myPrgProgress->setObjectName(QStringLiteral("prgProgress"));
    myPrgProgress->setGeometry(508, 602, 140, 12);
    myPrgProgress->setTextVisible(false);
    // A reader exploring the window finds what it measures; its changes, which a reader read as
    // bare percentages as a page opened, reach none (the page is heard as it stands).
    myPrgProgressUntold = std::make_unique<ControlAccessibility::Untold>(myPrgProgress);
    myPrgProgress->setAccessibleName(kInternetTest_Progress());
    myPrgProgress->setRange(0, 0);
    myPrgProgress->setValue(0);
    EdgeLocks::SetLocks(myPrgProgress, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

    connect(myHtmViewer, &HTMLViewer::DocumentComplete, this, &winTestInternet::htmViewer_DocumentComplete);
    connect(myHtmViewer, &HTMLViewer::CancelLoad, this, &winTestInternet::htmViewer_CancelLoad);
    connect(myHtmViewer, &HTMLViewer::CancelFrameLoad, this, &winTestInternet::htmViewer_CancelFrameLoad);
    connect(myHtmViewer, &HTMLViewer::Error, this, &winTestInternet::htmViewer_Error);
    connect(myHtmViewer, &HTMLViewer::DocumentBegin, this, &winTestInternet::htmViewer_DocumentBegin);
    connect(myHtmViewer, &HTMLViewer::CancelNewWindow, this, &winTestInternet::Popup_CancelLoad);
    connect(myHtmViewer, &HTMLViewer::NewWindow, this, &winTestInternet::htmViewer_NewWindow);
    connect(myHtmViewer, &HTMLViewer::StatusChanged, this, &winTestInternet::htmViewer_StatusChanged);
    connect(
        myHtmViewer, &HTMLViewer::ProgressChanged, this, &winTestInternet::htmViewer_DocumentProgressChanged);
    connect(myHtmViewer, &HTMLViewer::TitleChanged, this, &winTestInternet::htmViewer_TitleChanged);
    connect(myHtmViewer, &HTMLViewer::KeyDown, this, &winTestInternet::htmViewer_KeyDown);
    connect(myHtmViewer, &QWebEngineView::urlChanged, this, &winTestInternet::htmViewer_URLChanged);
    connect(myHtmViewer, &HTMLViewer::PageStopped, this, &winTestInternet::htmViewer_PageStopped);
    connect(myHtmViewer, &HTMLViewer::PageStoppedAnswering, this,
        &winTestInternet::htmViewer_PageStoppedAnswering);
    connect(myHtmViewer, &HTMLViewer::PageAnswersAgain, this, &winTestInternet::htmViewer_PageAnswersAgain);
    connect(
        myTimResizeFullscreenView, &QTimer::timeout, this, &winTestInternet::timResizeFullscreenView_Action);
}

void winTestInternet::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("QuizTerminateQuiz"), [this] { _QuizTerminateQuiz_Action(); });
    AddMenuHandler(QStringLiteral("EditClear"), [this] { myHtmViewer->Clear(); });
    AddMenuHandler(QStringLiteral("EditCopy"), [this] { myHtmViewer->Copy(); });
    AddMenuHandler(QStringLiteral("EditCut"), [this] { myHtmViewer->Cut(); });
    AddMenuHandler(QStringLiteral("EditPaste"), [this] { myHtmViewer->Paste(); });
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { myHtmViewer->SelectAll(); });
}

void winTestInternet::Layout()
{
    myMenuBar = InternetTestMenuBar::Shared();
    myMenuBar->setParent(this);
    myMenuBar->show();
    // The items' shortcuts also work while the bar is hidden in full screen.
    for (QAction* menuAction : myMenuBar->actions())
        if (QMenu* menu = menuAction->menu())
            addActions(menu->actions());
    const int barHeight = myMenuBar->sizeHint().height();
    setFixedSize(kDesignWidth, kDesignHeight + barHeight);
    PlaceContent();
}

void winTestInternet::PlaceContent()
{
    int top = 0;
    if (myMenuBar && myMenuBar->parent() == this && !myMenuBar->isHidden()) {
        top = myMenuBar->sizeHint().height();
        myMenuBar->setGeometry(0, 0, width(), top);
    }
    EdgeLocks::SetGeometry(myContent, 0, top, width(), height() - top);
}

void winTestInternet::resizeEvent(QResizeEvent* event)
{
    FrameworkWindow::resizeEvent(event);
    PlaceContent();
}

// --- The quiz ---

void winTestInternet::ShowFor(const QString& text)
{
    const InternetQuizAddress::Address address = InternetQuizAddress::Build(
        text, General::HostedQuizClientWord(), General::ServerQuizClientWord(), General::GetWebURL());
    if (!address.IdentifierAccepted) {
        General::MessageBox(kInternetTest_NotAnIdentifier(),
            kInternetTest_NotAnIdentifierExplain().replace(QStringLiteral("%x"), text), true, this);
        EndQuiz();
        return;
    }
    if (address.IsServerPath)
        myIsBrelvoxServer = true;
    myDestinationURL = address.DestinationURL;
    myStartingDesktopFiles = General::SecurityPreTest();
    myDesktopRecorded = true;
    // The keyboard waits on the window until its first page stands: on the view's empty page a
    // reader would announce a document without a name.
    setFocus(Qt::OtherFocusReason);
    myKeyboardToFirstPage = true;
    ShowLoadingPage();
}

void winTestInternet::ShowLoadingPage()
{
    // The page given as text loads as a data address, the one such address the guard lets through.
    myOwnPageScheme = QStringLiteral("data");
    myHtmViewer->LoadPage(BundleResources::LoadingPage());
}

void winTestInternet::ShowForPreview(const QString& address)
{
    myDestinationURL = address;
    myIsPreview = true;
    myHtmViewer->setFocus();
    ShowLoadingPage();
    ShowModal();
}

void winTestInternet::ShowForPreviewOfFile(const QString& path)
{
    myIsPreview = true;
    myHtmViewer->setFocus();
    myOwnPageScheme = QStringLiteral("file");
    myHtmViewer->LoadURL(QUrl::fromLocalFile(path).toString());
    ShowModal();
}

void winTestInternet::EndPreview()
{
    close();
}

InternetQuizGuard::State winTestInternet::GuardState() const
{
    InternetQuizGuard::State state;
    state.IsBrelvoxServer = myIsBrelvoxServer;
    state.QuizAddressPending = !myDestinationURL.isEmpty();
    state.IsPreview = myIsPreview;
    state.OwnPageScheme = myOwnPageScheme;
    state.VendorDomain = General::VendorWebDomain();
    return state;
}

void winTestInternet::htmViewer_DocumentComplete(const QString&)
{
    // The keyboard waits on the window for the first page that stays: the loading page gives way
    // at once to the quiz's, whose document the engine would tell a reader of, on a view with the
    // keyboard, before the page has a name.
    if (myKeyboardToFirstPage && myDestinationURL.isEmpty()) {
        myKeyboardToFirstPage = false;
        myHtmViewer->TakeKeyboardOncePageNamed();
    }
    myOwnPageScheme.clear();
    if (!myDestinationURL.isEmpty()) {
        const QString address = myDestinationURL;
        myDestinationURL.clear();
        myHtmViewer->LoadURL(address);
    }
    if (myPrgProgress != nullptr) {
        myPrgProgress->setMaximum(100);
        myPrgProgress->setEnabled(false);
    }
}

bool winTestInternet::CancelsLoad(InternetQuizGuard::Decision decision)
{
    if (decision == InternetQuizGuard::Decision::EndQuiz)
        QueueEndQuiz();
    return decision != InternetQuizGuard::Decision::Allow;
}

void winTestInternet::htmViewer_CancelLoad(const QString& address, bool& cancel)
{
    cancel = CancelsLoad(InternetQuizGuard::Decide(address, GuardState()));
}

void winTestInternet::Popup_CancelLoad(const QString& address, bool& cancel)
{
    // The browser window's own rule has had its say; this one only adds refusals.
    InternetQuizGuard::State state = GuardState();
    state.OwnPageScheme.clear();
    if (CancelsLoad(InternetQuizGuard::Decide(address, state)))
        cancel = true;
}

void winTestInternet::htmViewer_CancelFrameLoad(const QString& address, bool& cancel)
{
    if (CancelsLoad(InternetQuizGuard::DecideFrame(address)))
        cancel = true;
}

void winTestInternet::GuardPopUp(winWebBrowse* window)
{
    HTMLViewer* viewer = window->HTMLViewer1();
    connect(viewer, &HTMLViewer::CancelLoad, this, &winTestInternet::Popup_CancelLoad);
    connect(viewer, &HTMLViewer::CancelNewWindow, this, &winTestInternet::Popup_CancelLoad);
    connect(viewer, &HTMLViewer::CancelFrameLoad, this, &winTestInternet::htmViewer_CancelFrameLoad);
    connect(viewer, &QWebEngineView::urlChanged, this, &winTestInternet::htmViewer_URLChanged);
    viewer->SetEditOnlyContextMenu(true);
    // The quiz's Terminate Quiz key works in its pop-ups too, as the Mac's menu bar answers in every
    // window: locked down, the quiz has no menu bar to reach, and the student in a pop-up would
    // otherwise have to find the quiz window first.
    auto* terminate = new QAction(window);
    terminate->setObjectName(QStringLiteral("QuizTerminateQuiz"));
    if (const QAction* item = InternetTestMenuBar::Shared()->Item(QStringLiteral("QuizTerminateQuiz")))
        terminate->setShortcut(item->shortcut());
    connect(terminate, &QAction::triggered, this, [this] { _QuizTerminateQuiz_Action(); });
    window->addAction(terminate);
}

// The address also changes without a load the guard was asked about: a move to a fragment, or one
// a script made with history.pushState or replaceState. The end marker there ends the quiz too.
void winTestInternet::htmViewer_URLChanged(const QUrl& address)
{
    InternetQuizGuard::State state = GuardState();
    state.OwnPageScheme.clear();
    if (InternetQuizGuard::Decide(address.toString(QUrl::FullyEncoded), state)
        == InternetQuizGuard::Decision::EndQuiz)
        QueueEndQuiz();
}

void winTestInternet::htmViewer_PageStopped()
{
    ShowPageStopped(PageStoppedNotice::Ended);
}

void winTestInternet::htmViewer_PageStoppedAnswering()
{
    ShowPageStopped(PageStoppedNotice::NotAnswering);
}

void winTestInternet::htmViewer_PageAnswersAgain()
{
    if (myPageStopped != nullptr)
        myPageStopped->PageAnswersAgain(myHtmViewer);
}

void winTestInternet::ShowPageStopped(PageStoppedNotice::Reason reason)
{
    if (myIsClosing)
        return;
    if (myPageStopped == nullptr) {
        myPageStopped = new PageStoppedNotice(myContent);
        connect(myPageStopped, &PageStoppedNotice::LoadAgain, this, &winTestInternet::LoadStoppedPageAgain);
        connect(myPageStopped, &PageStoppedNotice::TerminateQuiz, this,
            &winTestInternet::_QuizTerminateQuiz_Action);
    }
    myPageStopped->SetReason(reason);
    PlacePageStopped();
    myPageStopped->show();
    myPageStopped->raise();
    // The page's own keyboard went with its process: the window's shortcuts answer from here.
    myPageStopped->TakeFocus();
}

void winTestInternet::PlacePageStopped()
{
    if (myPageStopped != nullptr)
        myPageStopped->setGeometry(myHtmViewer->geometry());
}

void winTestInternet::LoadStoppedPageAgain()
{
    myPageStopped->hide();
    myHtmViewer->setFocus(Qt::OtherFocusReason);
    // The engine loads the page it last showed in a new process, asking the guard again.
    myHtmViewer->LoadAgain();
}

void winTestInternet::htmViewer_Error(int32_t code, const QString& message)
{
    const QString detail = QString::number(code) + QLatin1Char('\n') + message;
    QString explanation = kInternetTest_ErrorExplain();
    explanation.replace(QStringLiteral("%x"), detail);
    QPointer<winTestInternet> self(this);
    // Terminating loses what the page holds: Return keeps the quiz.
    const bool terminate = General::AskDestructiveQuestion(kInternetTest_Error(), explanation,
        kInternetTest_Terminate(), LangConstants::kGeneral_Cancel(), this);
    if (self && terminate)
        QueueEndQuiz();
}

// The address is where the document landed, after any redirects.
void winTestInternet::htmViewer_DocumentBegin(const QString& address)
{
    if (!myIsFullScreen && InternetQuizGuard::MayLockDown(address, GuardState()))
        ZoomFullScreen();
    if (myPrgProgress != nullptr) {
        myPrgProgress->setMaximum(0);
        myPrgProgress->setEnabled(true);
    }
}

void winTestInternet::htmViewer_NewWindow(HTMLViewer*& viewer)
{
    // Asked only once the guard has let the pop-up's address through. Beyond the limit the page
    // gets no window. The pop-ups' own pop-ups come to the same set, so the guard follows them.
    if (winWebBrowse* browser = myPopUps->Open())
        viewer = browser->HTMLViewer1();
}

void winTestInternet::htmViewer_StatusChanged(const QString& text)
{
    if (myLblStatus != nullptr)
        myLblStatus->setText(text);
}

void winTestInternet::htmViewer_DocumentProgressChanged(const QString&, int32_t percent)
{
    if (myPrgProgress == nullptr)
        return;
    myPrgProgress->setEnabled(true);
    if (percent == -1) {
        myPrgProgress->setMaximum(0);
    } else {
        myPrgProgress->setMaximum(100);
        myPrgProgress->setValue(percent);
    }
}

void winTestInternet::htmViewer_TitleChanged(const QString& title)
{
    setWindowTitle(LangConstants::kGeneral_Brelvox() + QStringLiteral(" - ") + title);
}

void winTestInternet::htmViewer_KeyDown(const QString&, bool& swallow)
{
    swallow = false;
}

// --- Ending ---

void winTestInternet::QueueEndQuiz()
{
    if (myEndQueued || myIsClosing)
        return;
    myEndQueued = true;
    QTimer::singleShot(0, this, &winTestInternet::EndQuiz);
}

void winTestInternet::EndQuiz()
{
    if (myIsClosing)
        return;
    myIsClosing = true;
    hide();
    HandBack();
    close();
}

void winTestInternet::HandBack()
{
    // Every end of a quiz, the close box's too, leads back to a start window: the program has no
    // other window left to go on from. A preview returns to whoever asked for it.
    if (!myIsPreview)
        emit HandedBack();
}

bool winTestInternet::AskToTerminate()
{
    // Answers not submitted yet are lost for good: Return keeps the quiz.
    return General::AskDestructiveQuestion(kInternetTest_ConfirmTerminate(),
        kInternetTest_ConfirmTerminateExplain(), kInternetTest_Terminate(), LangConstants::kGeneral_Cancel(),
        this);
}

bool winTestInternet::_QuizTerminateQuiz_Action()
{
    if (myIsPreview) {
        EndQuiz();
        return false;
    }
    QPointer<winTestInternet> self(this);
    if (AskToTerminate() && self)
        EndQuiz();
    return false;
}

QString winTestInternet::QuitRefusalExplanation() const
{
    return kInternetTest_QuitRefusedExplain();
}

bool winTestInternet::Event_CancelClose()
{
    if (myIsClosing || myIsPreview)
        return false;
    return !AskToTerminate();
}

void winTestInternet::Event_Close()
{
    // Left open, they would outlive the quiz's guard.
    myPopUps->CloseAll();
    // Closed by its close box (the student confirmed): the quiz ends as Terminate Quiz ends it.
    const bool handBack = !myIsClosing;
    myIsClosing = true;
    if (!myIsPreview && myDesktopRecorded)
        General::SecurityPostTest(myStartingDesktopFiles);
    if (handBack)
        hide();
    std::exception_ptr leavingFailed;
    if (myIsFullScreen) {
        try {
            Kiosk::ExitKioskMode();
        } catch (...) {
            leavingFailed = std::current_exception();
        }
    }
    if (handBack)
        HandBack();
    if (leavingFailed)
        std::rethrow_exception(leavingFailed);
}

// --- Full screen ---

void winTestInternet::ZoomFullScreen()
{
    myIsFullScreen = true;
    Kiosk::EnterKioskMode(this);
    // Hidden, the view loses the keyboard, and its new page would come in silence.
    const QWidget* focused = focusWidget();
    myKeyboardBackToViewer
        = focused != nullptr && (focused == myHtmViewer || myHtmViewer->isAncestorOf(focused));
    myHtmViewer->hide();
    // The page stands on white paper, framed by its shadow: whatever shows on that paper is
    // painted for it.
    PagePalette::Apply(this);
    setAutoFillBackground(true);
    // The locked-down desktop shows no menu bar; the items' shortcuts stay with the window.
    if (myMenuBar && myMenuBar->parent() == this)
        myMenuBar->hide();
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    PlaceContent();
    // Without a window manager nothing honours the full-screen state: the screen's geometry is
    // asked for too (the same geometry under a window manager). First: a window manager may take
    // a geometry asked for after the full-screen state as leaving it (xfwm4 does).
    if (QScreen* display = screen())
        setGeometry(display->geometry());
    showFullScreen();
    myTimResizeFullscreenView->start();
}

void winTestInternet::timResizeFullscreenView_Action()
{
    const int w = myContent->width();
    const int h = myContent->height();
    HTMLViewer* viewer = myHtmViewer;
    const int l = static_cast<int>(w / 2.0 - viewer->width() / 2.0);
    viewer->move(l, 40);
    viewer->resize(viewer->width(), h - 40 - 40);
    const int r = viewer->x() + viewer->width();
    myLblStatus->move(l, myLblStatus->y());
    myPrgProgress->move(r - myPrgProgress->width(), myPrgProgress->y());
    myLblStatus->resize(myPrgProgress->x() - myLblStatus->x() - 4, myLblStatus->height());

    myShadowFrame->PlaceAround(viewer->geometry());
    viewer->show();
    // A reader hears the page once it stands named (HTMLViewer).
    if (std::exchange(myKeyboardBackToViewer, false))
        viewer->setFocus(Qt::OtherFocusReason);
    PlacePageStopped();
}
