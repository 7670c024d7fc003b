#pragma once

#include "session/SessionWindows.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <memory>

class DesktopSession;
class winConnecting;
class winNetSelectQuiz;
class winRequestName;
class winRequestNameLDAPList;
class winRequestNameLDAPPrompt;
class winRequestNameList;
class TestWindowAhead;
class winSendProgress;
class winTest;

// One session's windows on the desktop: the connecting window, the quiz chooser, the four name
// windows and the sending-progress window of the sign-in folder, the program's message box, the
// start window, and the session's own test window. Each session has its own, which makes, holds and
// closes its sign-in windows and its test window, so what the session tells its windows (its
// progress, the teacher's switch, unsent answers, a failure) reaches those that stand for it and no
// other quiz's. Only opening one makes a window: a progress call finds it open or does nothing.
//
// The quiz chooser and the name windows are sheets on the connecting window, run from inside the
// session's handler for received data; a session that fails while one is up closes it, and the
// sheet then answers as Cancel. Nothing here writes a name, a password or an identity to the log.
class DesktopSessionWindows : public SessionWindows
{
public:
    DesktopSessionWindows();
    ~DesktopSessionWindows() override;

    // The session these windows belong to: the connecting window and the test window opened for
    // its quiz are handed it.
    void SetSession(const std::shared_ptr<DesktopSession>& session);
    // Opens the session's connecting window, handed the session: the window connects it 100 ms
    // later and holds it until the quiz opens; its Cancel drops the connection and brings back a
    // start window.
    winConnecting* OpenConnectingWindow();
    // The test window that shows this session's quiz, while it is open; public so that tests can
    // tell which windows are this session's and which another's.
    winTest* TestWindow() const;

    // --- SessionWindows ---
    void ConnectingConnected() override;
    void ConnectingDownloading(int32_t byteCount) override;
    void ConnectingDownloadProgress(int32_t bytesReceived) override;
    void ConnectingOpening() override;
    ProgressSink* ConnectingProgressBar() override;
    void ConnectingHide() override;
    void ConnectingClose() override;
    // Prepares, a step at a time, what the first test window of the program needs (its fonts,
    // its menu bar: TestWindowPreparation) while the quiz downloads; then makes the test window
    // itself ahead, hidden (TestWindowAhead). ShowTest shows that window; the session's end
    // deletes it.
    void TestArriving(const Quiz& quiz) override;
    QString SelectQuiz(const QStringList& entries) override;
    QString RequestName(QString& email) override;
    QString RequestNameList(const LoginInformation& login) override;
    bool RequestNameLDAPList(const LoginInformation& login, QString& user, QString& password) override;
    bool RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password) override;
    void MessageBox(const QString& title, const QString& explanation) override;
    // Kept until these windows go, with the session's connection, the last of what the session's
    // end disposes of; then shown from the program's event loop, as a box of the program's own.
    void MessageBoxAfterEnd(const QString& title, const QString& explanation) override;
    // A new test window every time, however many are open: a window that holds another quiz's
    // answers is never given a new one. The one made ahead while the quiz downloaded, if any.
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override;
    void SetTestWindowsShowResults(bool visible) override;
    bool TestWindowHoldsUnsentAnswers() override;
    void TestWindowResultsNotSent() override;
    void TestWindowConnectionLost(const QString& title, const QString& explanation) override;
    void SendProgressShow() override;
    void SendProgressSetMax(int32_t totalBytes) override;
    void SendProgressSet(int32_t bytesLeft) override;
    bool SendProgressIsCancel() override;
    void SendProgressClose() override;
    void ShowStartWindow() override;
    // Closes this session's sign-in windows and, unless keepTestWindow, its test window (which
    // closes itself as on its own end), and deletes a test window made ahead and not shown. Other windows
    // (another session's sign-in and test windows, the Internet quiz, About) are not this session's to close.
    void CloseAllButStartWindow(bool keepTestWindow) override;

protected:
    // The session's connecting window while it is open, or null.
    winConnecting* ConnectingWindow() const;

private:
    std::weak_ptr<DesktopSession> mySession;
    QPointer<winConnecting> myConnecting;
    QPointer<winNetSelectQuiz> myQuizChooser;
    QPointer<winRequestName> myRequestName;
    QPointer<winRequestNameList> myRequestNameList;
    QPointer<winRequestNameLDAPList> myRequestNameLDAPList;
    QPointer<winRequestNameLDAPPrompt> myRequestNameLDAPPrompt;
    QPointer<winSendProgress> mySendProgress;
    QPointer<winTest> myTestWindow;
    // While the quiz downloads: what its test window will need, prepared meanwhile, then the
    // window itself, hidden, and how far its backing store is written.
    std::unique_ptr<TestWindowAhead> myTestWindowAhead;
    // The messages to show once the session has gone: title and explanation.
    QList<QPair<QString, QString>> myMessagesAfterEnd;

    void DeleteTestWindowAhead();
};
