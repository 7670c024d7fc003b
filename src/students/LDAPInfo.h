#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// A student found in the school directory; the cache of them is carried but never filled.
class LDAPStudent;

// A quiz's school-directory settings. The client carries them; it never contacts the directory.
class LDAPInfo
{
public:
    LDAPInfo();
    ~LDAPInfo();

    QString ServerAddress;
    int32_t ServerPort = 389;
    QString SearchBase;
    bool UseSSL = false;
    int32_t SearchScope = 2; // 0 base entry, 1 one level, 2 whole subtree
    int32_t NameOption = 0;
    QString UserIDAttribute = QStringLiteral("uid");
    bool RequireAuthentication = true;
    QList<std::shared_ptr<LDAPStudent>> CachedStudents;
};
