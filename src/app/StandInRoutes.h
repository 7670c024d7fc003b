#pragma once

#include "app/SessionRoutes.h"
#include "session/SessionWindows.h"

// A stand-in for the windows above the application shell, until the connecting and sign-in
// windows, the test window and the Internet quiz window are part of the program: main() installs
// it as the session routes. It connects 100 ms after "showing" the connecting window, as that
// window's timer does, asks the quiz choice and a typed name in plain input dialogs, and answers
// everything it cannot do yet (class lists, the directory, the test itself, Internet quizzes) with
// a message saying so; the session then ends and a new start window comes up.
class StandInRoutes : public SessionRoutes, public SessionWindows
{
public:
    // SessionRoutes
    SessionWindows& Windows() override { return *this; }
    void ShowConnectingWindow() override;
    void ShowInternetQuiz(const QString& text) override;

    // SessionWindows
    void ConnectingConnected() override { }
    void ConnectingDownloading(int32_t) override { }
    void ConnectingDownloadProgress(int32_t) override { }
    void ConnectingOpening() override { }
    ProgressSink* ConnectingProgressBar() override { return nullptr; }
    void ConnectingHide() override { }
    void ConnectingClose() override { }
    QString SelectQuiz(const QStringList& entries) override;
    QString RequestName(QString& email) override;
    QString RequestNameList(const LoginInformation&) override;
    bool RequestNameLDAPList(const LoginInformation&, QString&, QString&) override;
    bool RequestNameLDAPPrompt(bool, QString&, QString&) override;
    void MessageBox(const QString& title, const QString& explanation) override;
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override;
    void SetTestWindowsShowResults(bool) override { }
    bool TestWindowHoldsUnsentAnswers() override { return false; }
    void TestWindowResultsNotSent() override { }
    void SendProgressShow() override { }
    void SendProgressSetMax(int32_t) override { }
    void SendProgressSet(int32_t) override { }
    bool SendProgressIsCancel() override { return false; }
    void SendProgressClose() override { }
    void ShowStartWindow() override;
    void CloseAllButStartWindow(bool) override { }

private:
    void NotYet(const QString& what);
};
