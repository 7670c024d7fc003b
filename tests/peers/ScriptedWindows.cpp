/*
 * Plays the user's side of a session without showing a window: each notification becomes a line in
 * Calls, and each question is answered from a queue. A modal call records itself, runs the
 * DuringModal hook and then takes its answer, in that order. Open windows are modelled by plain
 * flags and the TestWindows list, which the session's calls update and a test can read or alter.
 * CallsOf and the functions built on it filter the recorded lines by their first word, so the
 * wording of those lines is part of the interface.
 */
#include "peers/ScriptedWindows.h"

#include "session/LoginInformation.h"

namespace TestPeers {

void ScriptedWindows::Modal(const QString& window)
{
    if (DuringModal)
        DuringModal(window);
}

void ScriptedWindows::ConnectingConnected()
{
    Calls.append(QStringLiteral("Connected"));
}

void ScriptedWindows::ConnectingDownloading(int32_t byteCount)
{
    myDownloadCount = byteCount;
    Calls.append(QStringLiteral("Downloading %1").arg(byteCount));
}

// Records thousandths, not bytes: 500 bytes of an announced 2000 give "DownloadProgress 250". The
// product is formed in 64 bits, as a 32-bit one would overflow a little above two million bytes.
// An announced count of zero gives 0 rather than a division by zero.
void ScriptedWindows::ConnectingDownloadProgress(int32_t bytesReceived)
{
    // As the connecting window's bar shows it: thousandths of the announced count.
    const qint64 value = myDownloadCount > 0 ? qint64(bytesReceived) * 1000 / myDownloadCount : 0;
    Calls.append(QStringLiteral("DownloadProgress %1").arg(value));
}

void ScriptedWindows::ConnectingOpening()
{
    Progress.SetMaximum(100);
    Progress.SetValue(0);
    Calls.append(QStringLiteral("Opening"));
}

void ScriptedWindows::ConnectingHide()
{
    Calls.append(QStringLiteral("HideConnecting"));
}

void ScriptedWindows::ConnectingClose()
{
    ConnectingOpen = false;
    Calls.append(QStringLiteral("CloseConnecting"));
}

QString ScriptedWindows::SelectQuiz(const QStringList& entries)
{
    Calls.append(QStringLiteral("SelectQuiz ") + entries.join(QLatin1Char('|')));
    Modal(QStringLiteral("SelectQuiz"));
    // The answer is taken only after the hook has run, so DuringModal can still queue a choice for
    // the window that is open. An empty string stands for Cancel.
    return QuizChoices.isEmpty() ? QString() : QuizChoices.takeFirst();
}

QString ScriptedWindows::RequestName(QString& email)
{
    Calls.append(QStringLiteral("RequestName"));
    Modal(QStringLiteral("RequestName"));
    if (Names.isEmpty())
        return QString();
    const NameAnswer answer = Names.takeFirst();
    // An empty name means Cancel, and the caller's email is then left as it was.
    if (!answer.name.isEmpty())
        email = answer.email;
    return answer.name;
}

QString ScriptedWindows::RequestNameList(const LoginInformation& login)
{
    QStringList rows;
    // Students with a password are marked with a star, as in "RequestNameList Ann*|Bob". A name
    // with no entry in ListHasPassword counts as having none.
    for (qsizetype i = 0; i < login.ListOfStudentNames.size(); ++i)
        rows.append(login.ListOfStudentNames.at(i)
            + (login.ListHasPassword.value(i) ? QStringLiteral("*") : QString()));
    Calls.append(QStringLiteral("RequestNameList ") + rows.join(QLatin1Char('|')));
    Modal(QStringLiteral("RequestNameList"));
    return ListAnswers.isEmpty() ? QString() : ListAnswers.takeFirst();
}

bool ScriptedWindows::RequestNameLDAPList(const LoginInformation& login, QString& user, QString& password)
{
    QStringList rows;
    for (qsizetype i = 0; i < login.ListOfStudentNames.size(); ++i)
        rows.append(login.ListOfStudentNames.at(i) + QLatin1Char('=') + login.ListOfLdapDns.value(i));
    // Rows read "name=directory name", and a final " password" tells that authentication is
    // required.
    Calls.append(QStringLiteral("RequestNameLDAPList ") + rows.join(QLatin1Char('|'))
        + (login.LDAPRequiresAuthentication ? QStringLiteral(" password") : QString()));
    Modal(QStringLiteral("RequestNameLDAPList"));
    return TakeDirectoryAnswer(user, password);
}

bool ScriptedWindows::RequestNameLDAPPrompt(bool passwordRequired, QString& user, QString& password)
{
    Calls.append(QStringLiteral("RequestNameLDAPPrompt")
        + (passwordRequired ? QStringLiteral(" password") : QString()));
    Modal(QStringLiteral("RequestNameLDAPPrompt"));
    return TakeDirectoryAnswer(user, password);
}

bool ScriptedWindows::TakeDirectoryAnswer(QString& user, QString& password)
{
    if (DirectoryAnswers.isEmpty())
        return false;
    const DirectoryAnswer answer = DirectoryAnswers.takeFirst();
    // On a scripted Cancel the answer is used up but user and password stay untouched.
    if (answer.ok) {
        user = answer.user;
        password = answer.password;
    }
    return answer.ok;
}

void ScriptedWindows::MessageBox(const QString& title, const QString& explanation)
{
    Calls.append(QStringLiteral("MessageBox ") + title + QStringLiteral(" | ") + explanation);
    Modal(QStringLiteral("MessageBox"));
}

void ScriptedWindows::ShowTest(
    const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    // The window starts open with results hidden; unsentAnswers keeps its default of true, so it
    // holds unsent answers until the test clears the flag.
    TestWindows.append(TestWindow { quiz, student, false, true });
    Calls.append(QStringLiteral("ShowTest"));
}

void ScriptedWindows::SetTestWindowsShowResults(bool visible)
{
    for (TestWindow& window : TestWindows) {
        // Closed windows stay in the list with the state they had, so a test can still examine
        // them.
        if (window.open)
            window.showResults = visible;
    }
    Calls.append(QStringLiteral("ShowResults %1").arg(visible ? 1 : 0));
}

bool ScriptedWindows::TestWindowHoldsUnsentAnswers()
{
    for (const TestWindow& window : TestWindows) {
        if (window.open && window.unsentAnswers)
            return true;
    }
    return false;
}

void ScriptedWindows::TestWindowResultsNotSent()
{
    for (TestWindow& window : TestWindows) {
        // Counts the offers per window, so a test can tell one failed sending from several.
        if (window.open && window.unsentAnswers)
            ++window.retriesOffered;
    }
    Calls.append(QStringLiteral("ResultsNotSent"));
}

void ScriptedWindows::TestWindowConnectionLost(const QString& title, const QString& explanation)
{
    Calls.append(QStringLiteral("ConnectionLost ") + title + QStringLiteral(" | ") + explanation);
}

void ScriptedWindows::SendProgressShow()
{
    SendProgressOpen = true;
    Calls.append(QStringLiteral("SendProgressShow"));
}

void ScriptedWindows::SendProgressSetMax(int32_t totalBytes)
{
    SendProgressMaximum = totalBytes;
    Calls.append(QStringLiteral("SendProgressMax %1").arg(totalBytes));
}

// Takes the bytes still to go and records the percentage done: 500 left of 2000 gives
// "SendProgress 75". Before a maximum is set it records 0.
void ScriptedWindows::SendProgressSet(int32_t bytesLeft)
{
    const qint64 percent
        = SendProgressMaximum > 0 ? qint64(SendProgressMaximum - bytesLeft) * 100 / SendProgressMaximum : 0;
    Calls.append(QStringLiteral("SendProgress %1").arg(percent));
}

bool ScriptedWindows::SendProgressIsCancel()
{
    // Asking leaves no line in Calls, so the number of times the writer polls does not affect the
    // transcript.
    return SendCancel;
}

void ScriptedWindows::SendProgressClose()
{
    SendProgressOpen = false;
    Calls.append(QStringLiteral("SendProgressClose"));
}

void ScriptedWindows::ShowStartWindow()
{
    Calls.append(QStringLiteral("ShowStartWindow"));
}

void ScriptedWindows::CloseAllButStartWindow(bool keepTestWindow)
{
    ConnectingOpen = false;
    SendProgressOpen = false;
    // The connecting and sending windows are closed in either case; only the test windows depend
    // on the flag, and the two cases are recorded under different names.
    if (keepTestWindow) {
        Calls.append(QStringLiteral("CloseAllButStartAndTestWindow"));
        return;
    }
    for (TestWindow& window : TestWindows)
        window.open = false;
    Calls.append(QStringLiteral("CloseAllButStartWindow"));
}

QStringList ScriptedWindows::CallsOf(const QString& kind) const
{
    QStringList found;
    for (const QString& call : Calls) {
        // The space after the kind makes it match as a whole word: "SendProgress" finds
        // "SendProgress 75" but not "SendProgressMax 2000" or "SendProgressShow".
        if (call == kind || call.startsWith(kind + QLatin1Char(' ')))
            found.append(call);
    }
    return found;
}

QStringList ScriptedWindows::ConnectionLostNotices() const
{
    QStringList found;
    // Drops "ConnectionLost " with its space, 15 characters, leaving "title | explanation".
    for (const QString& call : CallsOf(QStringLiteral("ConnectionLost")))
        found.append(call.mid(15));
    return found;
}

QStringList ScriptedWindows::Messages() const
{
    QStringList found;
    // Likewise drops the 11 characters of "MessageBox ".
    for (const QString& call : CallsOf(QStringLiteral("MessageBox")))
        found.append(call.mid(11));
    return found;
}

} // namespace TestPeers
