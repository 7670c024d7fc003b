#include "program/DesktopSessionWindows.h"

#include "app/PellidorApp.h"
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
#include "testwindow/TestWindowAhead.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

// The session's window of a kind while it is open (made and not closed), else null. A closed
// window waits for its deletion a while: it is never used again.
template <typename Window> Window* openOrNull(const QPointer<Window>& window)
{
    return SignInWindowBase::IsInWindowList(window) ? window.data() : nullptr;
}

// The session's open window of a kind, or a new one when it has none open.
template <typename Window> Window* openOrNew(QPointer<Window>& window)
{
    if (Window* open = openOrNull(window))
        return open;
    window = new Window;
    return window;
}

} // namespace

DesktopSessionWindows::DesktopSessionWindows() = default;

DesktopSessionWindows::~DesktopSessionWindows()
{
    // The box is posted to the application, not shown here: the session's connection is being
    // deleted.
    for (const auto& [title, explanation] : std::as_const(myMessagesAfterEnd))
        QTimer::singleShot(0, qApp, [title = title, explanation = explanation] {
            General::MessageBox(title, explanation, false, nullptr);
        });
}

void DesktopSessionWindows::SetSession(const std::shared_ptr<DesktopSession>& session)
{
    mySession = session;
}

winTest* DesktopSessionWindows::TestWindow() const
{
    return myTestWindow;
}

winConnecting* DesktopSessionWindows::OpenConnectingWindow()
{
    winConnecting* window = openOrNew(myConnecting);
    ShowStartWindowWhenHandedBack(window);
    window->SetSession(mySession.lock());
    window->show();
    return window;
}

winConnecting* DesktopSessionWindows::ConnectingWindow() const
{
    return openOrNull(myConnecting);
}

// ---- The connecting window: only an open one is told; none is made for a late call ----------

void DesktopSessionWindows::ConnectingConnected()
{
    if (winConnecting* window = ConnectingWindow())
        window->Connected();
}

void DesktopSessionWindows::ConnectingDownloading(int32_t byteCount)
{
    if (winConnecting* window = ConnectingWindow())
        window->Downloading(byteCount);
}

void DesktopSessionWindows::ConnectingDownloadProgress(int32_t bytesReceived)
{
    if (winConnecting* window = ConnectingWindow())
        window->DownloadProgress(bytesReceived);
}

void DesktopSessionWindows::ConnectingOpening()
{
    if (winConnecting* window = ConnectingWindow())
        window->Opening();
}

ProgressSink* DesktopSessionWindows::ConnectingProgressBar()
{
    winConnecting* window = ConnectingWindow();
    return window != nullptr ? window->ProgressBar1Sink() : nullptr;
}

void DesktopSessionWindows::ConnectingHide()
{
    if (winConnecting* window = ConnectingWindow())
        window->hide();
}

void DesktopSessionWindows::ConnectingClose()
{
    if (winConnecting* window = ConnectingWindow())
        window->close();
}

void DesktopSessionWindows::TestArriving(const Quiz& quiz)
{
    if (!myTestWindowAhead)
        myTestWindowAhead = std::make_unique<TestWindowAhead>();
    myTestWindowAhead->Step(quiz);
}

void DesktopSessionWindows::DeleteTestWindowAhead()
{
    myTestWindowAhead.reset();
}

// ---- The sheets: on the open connecting window, or application-modal without one -------------

QString DesktopSessionWindows::SelectQuiz(const QStringList& entries)
{
    return openOrNew(myQuizChooser)->ShowFor(entries, ConnectingWindow());
}

QString DesktopSessionWindows::RequestName(QString& email)
{
    return openOrNew(myRequestName)->GetName(nullptr, ConnectingWindow(), email);
}

QString DesktopSessionWindows::RequestNameList(const LoginInformation& login)
{
    return openOrNew(myRequestNameList)->GetName(login, ConnectingWindow());
}

bool DesktopSessionWindows::RequestNameLDAPList(
    const LoginInformation& login, QString& user, QString& password)
{
    return openOrNew(myRequestNameLDAPList)->ShowFor(login, ConnectingWindow(), user, password);
}

bool DesktopSessionWindows::RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password)
{
    return openOrNew(myRequestNameLDAPPrompt)->ShowFor(passwordRequired, ConnectingWindow(), user, password);
}

void DesktopSessionWindows::MessageBox(const QString& title, const QString& explanation)
{
    General::MessageBox(title, explanation, false, nullptr);
}

void DesktopSessionWindows::MessageBoxAfterEnd(const QString& title, const QString& explanation)
{
    myMessagesAfterEnd.append({ title, explanation });
}

// ---- The test window ----------------------------------------------------------------------------

void DesktopSessionWindows::ShowTest(
    const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    // What was prepared is in the program's caches; the preparation's own scratch goes.
    winTest* window = myTestWindowAhead ? myTestWindowAhead->TakeShown() : nullptr;
    myTestWindowAhead.reset();
    if (window == nullptr)
        window = new winTest;
    myTestWindow = window;
    ShowStartWindowWhenHandedBack(window);
    // A page that cannot be built ends the session: the window has told the student and closes
    // itself, and the start window comes back.
    const std::weak_ptr<DesktopSession> session = mySession;
    QObject::connect(window, &winTest::LoadingFailed, window, [session] {
        if (const std::shared_ptr<DesktopSession> held = session.lock())
            held->Cancel();
        App().ShowStartWindow();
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
    openOrNew(mySendProgress)->show();
}

void DesktopSessionWindows::SendProgressSetMax(int32_t totalBytes)
{
    if (winSendProgress* window = openOrNull(mySendProgress))
        window->SetProgressMax(totalBytes);
}

void DesktopSessionWindows::SendProgressSet(int32_t bytesLeft)
{
    if (winSendProgress* window = openOrNull(mySendProgress))
        window->SetProgress(bytesLeft);
}

bool DesktopSessionWindows::SendProgressIsCancel()
{
    // Read on every pass of the writer's wait: a window that is gone is not made again for it.
    winSendProgress* window = openOrNull(mySendProgress);
    return window != nullptr && window->IsCancel;
}

void DesktopSessionWindows::SendProgressClose()
{
    if (winSendProgress* window = openOrNull(mySendProgress))
        window->close();
}

// ---- The start window and the end of a session ------------------------------------------------

void DesktopSessionWindows::ShowStartWindow()
{
    App().ShowStartWindow();
}

void DesktopSessionWindows::CloseAllButStartWindow(bool keepTestWindow)
{
    // Closing a window can close or delete others (a sheet goes with its parent): the windows are
    // taken first and each is looked at again before it is closed.
    const QList<QPointer<SignInWindowBase>> windows = { myQuizChooser.data(), myRequestName.data(),
        myRequestNameList.data(), myRequestNameLDAPList.data(), myRequestNameLDAPPrompt.data(),
        mySendProgress.data(), myConnecting.data() };
    for (const QPointer<SignInWindowBase>& window : windows) {
        if (openOrNull(window))
            window->close();
    }
    if (!keepTestWindow && myTestWindow)
        myTestWindow->CloseMyself();
    DeleteTestWindowAhead();
}
