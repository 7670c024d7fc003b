#pragma once

#include "session/SessionWindows.h"
#include "support/RecordingProgress.h"
#include "util/ProgressSink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace TestPeers {

// The session's windows played by a script: every call is recorded as one line of text in
// Calls, and the modal windows answer from queues filled by the test (an empty queue answers
// Cancel). DuringModal, when set, runs inside every modal window, as the event loop would.
class ScriptedWindows : public SessionWindows
{
public:
    struct NameAnswer
    {
        QString name;
        QString email;
    };
    struct DirectoryAnswer
    {
        bool ok = false;
        QString user;
        QString password;
    };

    void ConnectingConnected() override;
    void ConnectingDownloading(int32_t byteCount) override;
    void ConnectingDownloadProgress(int32_t bytesReceived) override;
    void ConnectingOpening() override;
    ProgressSink* ConnectingProgressBar() override { return &Progress; }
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
    // Recorded as "ConnectionLost <title> | <explanation>"; no modal window.
    void TestWindowConnectionLost(const QString& title, const QString& explanation) override;
    void SendProgressShow() override;
    void SendProgressSetMax(int32_t totalBytes) override;
    void SendProgressSet(int32_t bytesLeft) override;
    bool SendProgressIsCancel() override;
    void SendProgressClose() override;
    void ShowStartWindow() override;
    void CloseAllButStartWindow(bool keepTestWindow) override;

    // The calls of the given kind (the first word of each line).
    QStringList CallsOf(const QString& kind) const;
    // The message boxes shown, each "title | explanation".
    QStringList Messages() const;
    // The notices a test window was given that the connection is lost, each "title | explanation".
    QStringList ConnectionLostNotices() const;

    QStringList Calls;
    QStringList QuizChoices;
    QList<NameAnswer> Names;
    QStringList ListAnswers;
    QList<DirectoryAnswer> DirectoryAnswers;
    std::function<void(const QString& window)> DuringModal;
    // Cancel pressed in the sending-progress window (read by the results writer).
    bool SendCancel = false;
    RecordingProgress Progress;

    // The test windows opened; the switch applies to every open one. A window holds unsent
    // answers from the moment it opens until a test says they went out (as the real window knows
    // from SendResults); told that they were not sent, it offers to send them again.
    struct TestWindow
    {
        std::shared_ptr<Quiz> quiz;
        std::shared_ptr<studentRecord> student;
        bool showResults = false;
        bool open = true;
        bool unsentAnswers = true;
        int retriesOffered = 0;
    };
    QList<TestWindow> TestWindows;
    bool ConnectingOpen = true;
    bool SendProgressOpen = false;
    int SendProgressMaximum = 0;

private:
    void Modal(const QString& window);
    // The next directory answer: fills user and password when it is OK; Cancel when none is left.
    bool TakeDirectoryAnswer(QString& user, QString& password);
    int32_t myDownloadCount = 0;
};

} // namespace TestPeers
