#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The sign-in rules a server sent for one session and the student's answers, kept for the whole
// session so that the one automatic reconnection signs in again without a window.
class LoginInformation
{
public:
    // Forgets the answers; the modes, flags and lists stay.
    void Reset();

    QString Name;
    QString Password;
    int32_t NameMode = 0;
    QStringList ListOfStudentNames;
    QList<bool> ListHasPassword;
    int32_t LDAPNameMode = 0;
    bool LDAPRequiresAuthentication = false;
    QString LDAPUserID;
    QStringList ListOfLdapDns;
};
