#pragma once

#include "session/SessionWindows.h"

#include <functional>

class ConnectionSocket;
class FrameworkWindow;
class QWidget;
class winConnecting;

// The session's windows on the desktop: the connecting window, the quiz chooser, the four name
// windows and the sending-progress window of this folder, the program's message box, the start
// window, and the test window reached through the hooks below. One object serves every session of the
// program and must outlive them (each session keeps a reference to it).
//
// The quiz chooser and the name windows are sheets on the connecting window, run from inside the
// session's handler for received data; a session that fails while one is up closes it, and the
// sheet then answers as Cancel. Nothing here writes a name, a password or an identity to the log.
class DesktopSessionWindows : public SessionWindows
{
public:
    DesktopSessionWindows();
    ~DesktopSessionWindows() override;

    // --- Hooks to the test window, installed by whoever creates this object ---
    // Opens the test window on the quiz for the student's record.
    std::function<void(const std::shared_ptr<Quiz>&, const std::shared_ptr<studentRecord>&)> ShowTestHook;
    // The teacher's switch, for every open test window.
    std::function<void(bool)> SetTestWindowsShowResultsHook;
    // Whether an open test window holds answers that did not go out.
    std::function<bool()> TestWindowHoldsUnsentAnswersHook;
    // The failed session left the test window with its unsent answers.
    std::function<void()> TestWindowResultsNotSentHook;
    // Closes one test window as the program does (its close guard told first); a plain close
    // when not set.
    std::function<void(FrameworkWindow*)> CloseTestWindowHook;

    // The connecting window for the session, made and shown: its timer connects the session
    // 100 ms later and its Cancel drops it and shows the start window. (The program's start window
    // goes through DesktopSessionRoutes, whose connecting window takes the current session.)
    winConnecting* ShowConnecting(ConnectionSocket& session);

    // Start windows are those of the class winMainWindow, test windows those of winTest (by class
    // or by object name).
    static bool IsStartWindow(const FrameworkWindow* window);
    static bool IsTestWindow(const FrameworkWindow* window);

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
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override;
    void SetTestWindowsShowResults(bool visible) override;
    bool TestWindowHoldsUnsentAnswers() override;
    void TestWindowResultsNotSent() override;
    void SendProgressShow() override;
    void SendProgressSetMax(int32_t totalBytes) override;
    void SendProgressSet(int32_t bytesLeft) override;
    bool SendProgressIsCancel() override;
    void SendProgressClose() override;
    void ShowStartWindow() override;
    void CloseAllButStartWindow(bool keepTestWindow) override;

private:
    // The window the sheets hang from: the open connecting window, or none (application-modal).
    static QWidget* SheetParent();
};
