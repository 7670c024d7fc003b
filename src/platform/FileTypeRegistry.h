#pragma once

#include <QList>
#include <QString>
#include <optional>

// Stand-in for the framework's file-type registry. It keeps what was registered, in order, so
// that file creation can find a type's Mac codes by its name and tests can check the
// registration. Written only during start-up (and reset by tests).
namespace FileTypeRegistry {

struct Record
{
    QString name;
    QString creator;
    QString type;
    QString extensions; // several separated by ";"
};

void RuntimeRegisterFileType(
    const QString& name, const QString& creator, const QString& type, const QString& extensions);

// Every registration so far, in order.
QList<Record> Registered();

// The latest registration under that name.
std::optional<Record> Find(const QString& name);

// Forgets every registration, so each test starts from the registry of a fresh program; a file
// type registered before counts as unregistered again.
void ResetForTesting();
// The registry's current life, which a reset ends; a registration holds only within the life it
// was made in.
int Generation();

} // namespace FileTypeRegistry
