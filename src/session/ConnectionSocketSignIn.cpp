// Signing in: asking the student's name (or the directory's user name and password), and asking
// again when the teacher refuses it.
#include "session/ConnectionSocket.h"
#include "session/SessionWindows.h"
#include "streams/Encryption.h"
#include "util/Characters.h"

// ---- Sign-in ---------------------------------------------------------------------------------------

bool ConnectionSocket::GetStudentName()
{
    // Filled only when mode 1 opens its window, so a sign-in that reuses the kept name sends no
    // STEM line.
    QString email;
    QString identity;
    switch (LoginInfo.NameMode) {
    case 1:
        if (LoginInfo.Name.isEmpty()) {
            LoginInfo.Name = Characters::WithoutLineEnds(myWindows.RequestName(email));
            email = Characters::WithoutLineEnds(email);
            // The session can end while the window is open, so that is checked before going on.
            if (SessionEnded() || LoginInfo.Name.isEmpty())
                return false;
        }
        identity = LoginInfo.Name;
        break;
    case 2:
        if (LoginInfo.Name.isEmpty()) {
            const QString answer = myWindows.RequestNameList(LoginInfo);
            if (SessionEnded() || answer.isEmpty())
                return false;
            // Splits at the first semicolon: "Ann;a;b" gives the name "Ann" and the password
            // "a;b".
            LoginInfo.Name = Characters::WithoutLineEnds(answer.section(QLatin1Char(';'), 0, 0));
            // The name cannot hold a ";"; the password can, and keeps every one of them.
            LoginInfo.Password = Characters::WithoutLineEnds(answer.section(QLatin1Char(';'), 1));
        }
        identity = LoginInfo.Name;
        if (!LoginInfo.Password.isEmpty())
            identity += QLatin1Char(';') + LoginInfo.Password;
        break;
    case 4:
        // Older servers cannot take a directory identity, which must not travel in plain.
        if (ServerVersion < 7)
            return false;
        if (LoginInfo.LDAPUserID.isEmpty()) {
            QString user;
            QString password;
            const bool ok = LoginInfo.LDAPNameMode == 0
                ? myWindows.RequestNameLDAPList(LoginInfo, user, password)
                : myWindows.RequestNameLDAPPrompt(LoginInfo.LDAPRequiresAuthentication, user, password);
            if (SessionEnded() || !ok)
                return false;
            // Line ends go before encryption, since WriteLine strips only the text it is handed,
            // which for STNE is already encrypted.
            LoginInfo.LDAPUserID = Characters::WithoutLineEnds(user);
            LoginInfo.Password = Characters::WithoutLineEnds(password);
        }
        identity = LoginInfo.LDAPUserID;
        // The separator is added even for an empty password, unlike in mode 2: "ann" becomes
        // "ann;".
        if (LoginInfo.LDAPRequiresAuthentication)
            identity += QLatin1Char(';') + LoginInfo.Password;
        break;
    default:
        break;
    }

    // Mode 4 has already returned for these servers, so no directory password takes this plain
    // path.
    if (ServerVersion < 7) {
        WriteLine(QStringLiteral("STNA:") + identity);
    } else {
        WriteLine(QStringLiteral("STNE:") + Encryption::Encrypt(identity));
        if (!email.isEmpty())
            WriteLine(QStringLiteral("STEM:") + Encryption::Encrypt(email));
    }
    return true;
}

// Returns true when signing in is over, because the session ended or no new answer came, and false
// once a new identity was written.
bool ConnectionSocket::AskAgain(const QString& title, const QString& explanation)
{
    myWindows.MessageBox(title, explanation);
    if (SessionEnded())
        return true;
    // Must come before GetStudentName, which opens a window only while the name or user ID is
    // empty and would otherwise send the refused one again.
    LoginInfo.Reset();
    if (GetStudentName())
        return false;
    // GetStudentName also fails when the session ended, so only a session still running is
    // cancelled.
    if (!SessionEnded())
        DoCancelAbort();
    return true;
}
