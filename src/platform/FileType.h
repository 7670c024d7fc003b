#pragma once

#include <QString>

// The framework's file-type record: a display name, extensions and the Mac type and creator
// codes that files created with this type receive.
class FileType
{
public:
    FileType(
        const QString& name, const QString& extensions, const QString& macType, const QString& macCreator);

    QString Name;
    QString Extensions; // several separated by ";", empty for none
    QString MacType; // four characters
    QString MacCreator; // four characters

    // Hands the record to the registry, at most once per record (and registry life).
    void Register();
    bool IsRegistered() const;

    // The type where a text is expected (the type argument of file creation) stands for its
    // Name, and registers the type first when it is not registered yet.
    QString ToString();

private:
    int myRegisteredIn = -1; // the registry generation of the registration; -1 none
};
