#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class LoginInformation;
class ProgressSink;
class Quiz;
class studentRecord;

// The one way from the session up to the windows it drives: the connecting window, the quiz
// chooser, the four name windows, the sending-progress window, the test window, the start window
// and the message box. The desktop windows implement it; tests use a scripted double. Every
// text that came from a server (quiz names, student names, error codes) is shown as plain text.
class SessionWindows
{
public:
    virtual ~SessionWindows() = default;

    // The connecting window (shown by whoever created the session).
    virtual void ConnectingConnected() = 0;
    virtual void ConnectingDownloading(int32_t byteCount) = 0;
    virtual void ConnectingDownloadProgress(int32_t bytesReceived) = 0;
    virtual void ConnectingOpening() = 0;
    // Its progress bar, handed to the quiz decoder; may be null.
    virtual ProgressSink* ConnectingProgressBar() = 0;
    virtual void ConnectingHide() = 0;
    virtual void ConnectingClose() = 0;
    // The quiz of the block that is arriving, as far as it has been read (its questions before
    // the last one are whole), after each read of the block: the windows may prepare in a short
    // step what its test window will need. They keep nothing of the quiz, which may yet fail to
    // load. Nothing by default.
    virtual void TestArriving(const Quiz& /*quiz*/) { }

    // The quiz chooser, modal over the connecting window. Entries are "name;identifier"; returns
    // the chosen identifier, or the empty text when the student cancels.
    virtual QString SelectQuiz(const QStringList& entries) = 0;

    // The name windows, modal over the connecting window.
    // Typed name: the name (empty on Cancel); sets email to the typed address (empty when none).
    virtual QString RequestName(QString& email) = 0;
    // Class list: the picked name, then ";" and the password when one was typed; empty on Cancel.
    virtual QString RequestNameList(const LoginInformation& login) = 0;
    // Directory list: the picked entry's distinguished name and the password; false on Cancel.
    virtual bool RequestNameLDAPList(const LoginInformation& login, QString& user, QString& password) = 0;
    // Directory prompt: the typed user name and password; false on Cancel.
    virtual bool RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password) = 0;

    // A modal message box without a parent window; returns when the student dismisses it.
    virtual void MessageBox(const QString& title, const QString& explanation) = 0;
    // The message of a session that has just ended for good: it owes nothing to the session, and
    // what the session's end disposes of (its windows, its connection) must not run inside the
    // box's own loop, where it could take the box down unanswered. The desktop shows it, as a box
    // that stands until the student answers it, once the session has gone; this returns at once
    // there. Windows without a desktop show it as any message.
    virtual void MessageBoxAfterEnd(const QString& title, const QString& explanation)
    {
        MessageBox(title, explanation);
    }

    // The test window: shows the quiz for the record (not a preview) in a new test window of this
    // session's own; returns while the test goes on. The calls below reach that window only.
    virtual void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
        = 0;
    // The teacher's switch, applied to the session's test window.
    virtual void SetTestWindowsShowResults(bool visible) = 0;
    // Whether the session's test window holds answers that have not gone out: from the moment it
    // opens until its results were sent.
    virtual bool TestWindowHoldsUnsentAnswers() = 0;
    // The session, or an upload, failed while the test window holds answers that did not go out:
    // the window stays open with them and offers to send them again (the session's ResendResults;
    // Done does the same through SendResults).
    virtual void TestWindowResultsNotSent() = 0;
    // The silent reconnection failed while the quiz is being taken: the window keeps the answers
    // and tells the student so (keep answering, then Done sends them) without holding up the test,
    // a notice the student need not answer before going on.
    virtual void TestWindowConnectionLost(const QString& title, const QString& explanation) = 0;

    // The sending-progress window.
    virtual void SendProgressShow() = 0;
    virtual void SendProgressSetMax(int32_t totalBytes) = 0;
    virtual void SendProgressSet(int32_t bytesLeft) = 0;
    virtual bool SendProgressIsCancel() = 0;
    virtual void SendProgressClose() = 0;

    // The start window is the home of the program.
    virtual void ShowStartWindow() = 0;
    // Closes the session's windows: the sign-in windows and, unless keepTestWindow, its test
    // window (whose close guard is told that the program closes it itself). The start windows and
    // what belongs to other quizzes stay.
    virtual void CloseAllButStartWindow(bool keepTestWindow) = 0;
};
