#pragma once

#include "session/SessionWindows.h"

#include <QPointer>
#include <memory>

class DesktopSession;
class QWidget;
class winTest;

// One session's windows on the desktop: the connecting window, the quiz chooser, the four name
// windows and the sending-progress window of the sign-in folder, the program's message box, the
// start window, and the session's own test window. Each session has its own (it owns them), so
// what the session tells its test window (the teacher's switch, unsent answers, a failure) reaches
// the window that shows its quiz and no other.
//
// The quiz chooser and the name windows are sheets on the connecting window, run from inside the
// session's handler for received data; a session that fails while one is up closes it, and the
// sheet then answers as Cancel. Nothing here writes a name, a password or an identity to the log.
class DesktopSessionWindows : public SessionWindows
{
public:
    DesktopSessionWindows();
    ~DesktopSessionWindows() override;

    // The session these windows belong to: the test window opened for its quiz is handed it.
    void SetSession(const std::shared_ptr<DesktopSession>& session);
    // The test window that shows this session's quiz, while it is open.
    winTest* TestWindow() const;

    // --- SessionWindows ---
    void ConnectingConnected() override;
    void ConnectingDownloading(int32_t byteCount) override;
    void ConnectingDownloadProgress(int32_t bytesReceived) override;
    void ConnectingOpening() override;
    ProgressSink* ConnectingProgressBar() override;
    void ConnectingHide() override;
    void ConnectingClose() override;
    QString SelectQuiz(const QStringList& entries) override;
    QString RequestName(QString& email) override;
    QString RequestNameList(const LoginInformation& login) override;
    bool RequestNameLDAPList(const LoginInformation& login, QString& user, QString& password) override;
    bool RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password) override;
    void MessageBox(const QString& title, const QString& explanation) override;
    // A new test window every time, however many are open: a window that holds another quiz's
    // answers is never given a new one.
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
    // Closes the sign-in windows and, unless keepTestWindow, this session's test window (its close
    // guard told that the program closes it). Other windows (another quiz's test window, the
    // Internet quiz, About) are not this session's to close.
    void CloseAllButStartWindow(bool keepTestWindow) override;

private:
    // The window the sheets hang from: the open connecting window, or none (application-modal).
    static QWidget* SheetParent();

    std::weak_ptr<DesktopSession> mySession;
    QPointer<winTest> myTestWindow;
};
