#include "program/DesktopSessionWindows.h"

#include "app/winMainWindow.h"
#include "program/DesktopSession.h"
#include "program/StartWindowReturn.h"
#include "signin/SignInWindowBase.h"
#include "signin/winConnecting.h"
#include "signin/winNetSelectQuiz.h"
#include "signin/winRequestName.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "signin/winSendProgress.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QList>
#include <QPointer>

DesktopSessionWindows::DesktopSessionWindows() = default;

DesktopSessionWindows::~DesktopSessionWindows() = default;

void DesktopSessionWindows::SetSession(const std::shared_ptr<DesktopSession>& session)
{
    mySession = session;
}

winTest* DesktopSessionWindows::TestWindow() const
{
    return myTestWindow;
}

QWidget* DesktopSessionWindows::SheetParent()
{
    return winConnecting::OpenInstance();
}

// ---- The connecting window: only an open one is told; none is made for a late call ----------

void DesktopSessionWindows::ConnectingConnected()
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->Connected();
}

void DesktopSessionWindows::ConnectingDownloading(int32_t byteCount)
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->Downloading(byteCount);
}

void DesktopSessionWindows::ConnectingDownloadProgress(int32_t bytesReceived)
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->DownloadProgress(bytesReceived);
}

void DesktopSessionWindows::ConnectingOpening()
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->Opening();
}

ProgressSink* DesktopSessionWindows::ConnectingProgressBar()
{
    winConnecting* window = winConnecting::OpenInstance();
    return window != nullptr ? window->ProgressBar1Sink() : nullptr;
}

void DesktopSessionWindows::ConnectingHide()
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->hide();
}

void DesktopSessionWindows::ConnectingClose()
{
    if (winConnecting* window = winConnecting::OpenInstance())
        window->close();
}

// ---- The sheets ---------------------------------------------------------------------------------

QString DesktopSessionWindows::SelectQuiz(const QStringList& entries)
{
    return winNetSelectQuiz::Instance()->ShowFor(entries, SheetParent());
}

QString DesktopSessionWindows::RequestName(QString& email)
{
    return winRequestName::Instance()->GetName(nullptr, SheetParent(), email);
}

QString DesktopSessionWindows::RequestNameList(const LoginInformation& login)
{
    return winRequestNameList::Instance()->GetName(login, SheetParent());
}

bool DesktopSessionWindows::RequestNameLDAPList(
    const LoginInformation& login, QString& user, QString& password)
{
    return winRequestNameLDAPList::Instance()->ShowFor(login, SheetParent(), user, password);
}

bool DesktopSessionWindows::RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password)
{
    return winRequestNameLDAPPrompt::Instance()->ShowFor(passwordRequired, SheetParent(), user, password);
}

void DesktopSessionWindows::MessageBox(const QString& title, const QString& explanation)
{
    General::MessageBox(title, explanation, false, nullptr);
}

// ---- The test window ----------------------------------------------------------------------------

void DesktopSessionWindows::ShowTest(
    const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    auto* window = new winTest;
    myTestWindow = window;
    ShowStartWindowWhenHandedBack(window);
    // A page that cannot be built ends the session: the window has told the student and closes
    // itself, and the start window comes back.
    const std::weak_ptr<DesktopSession> session = mySession;
    QObject::connect(window, &winTest::LoadingFailed, window, [session] {
        if (const std::shared_ptr<DesktopSession> held = session.lock())
            held->Cancel();
        winMainWindow::Shared()->show();
    });
    window->ShowFor(quiz, student, false, nullptr, mySession.lock());
}

void DesktopSessionWindows::SetTestWindowsShowResults(bool visible)
{
    if (myTestWindow)
        myTestWindow->SetDoShowResults(visible);
}

bool DesktopSessionWindows::TestWindowHoldsUnsentAnswers()
{
    return myTestWindow && myTestWindow->HoldsUnsentAnswers();
}

void DesktopSessionWindows::TestWindowResultsNotSent()
{
    if (myTestWindow)
        myTestWindow->ResultsNotSent();
}

void DesktopSessionWindows::TestWindowConnectionLost(const QString& title, const QString& explanation)
{
    if (myTestWindow)
        myTestWindow->ConnectionLost(title, explanation);
}

// ---- The sending-progress window ----------------------------------------------------------------

void DesktopSessionWindows::SendProgressShow()
{
    winSendProgress::Instance()->show();
}

void DesktopSessionWindows::SendProgressSetMax(int32_t totalBytes)
{
    if (winSendProgress* window = winSendProgress::OpenInstance())
        window->SetProgressMax(totalBytes);
}

void DesktopSessionWindows::SendProgressSet(int32_t bytesLeft)
{
    if (winSendProgress* window = winSendProgress::OpenInstance())
        window->SetProgress(bytesLeft);
}

bool DesktopSessionWindows::SendProgressIsCancel()
{
    // Read on every pass of the writer's wait: a window that is gone is not made again for it.
    winSendProgress* window = winSendProgress::OpenInstance();
    return window != nullptr && window->IsCancel;
}

void DesktopSessionWindows::SendProgressClose()
{
    if (winSendProgress* window = winSendProgress::OpenInstance())
        window->close();
}

// ---- The start window and the end of a session ------------------------------------------------

void DesktopSessionWindows::ShowStartWindow()
{
    winMainWindow::Shared()->show();
}

void DesktopSessionWindows::CloseAllButStartWindow(bool keepTestWindow)
{
    // Closing a window can close or delete others (a sheet goes with its parent): the windows are
    // taken first and each is looked at again before it is closed.
    QList<QPointer<FrameworkWindow>> windows;
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        if (auto* signIn = qobject_cast<SignInWindowBase*>(FrameworkWindow::Window(i)))
            windows.append(signIn);
    }
    for (const QPointer<FrameworkWindow>& window : windows) {
        if (window)
            window->close();
    }
    if (!keepTestWindow && myTestWindow) {
        myTestWindow->AmClosingMyself = true;
        myTestWindow->close();
    }
}
