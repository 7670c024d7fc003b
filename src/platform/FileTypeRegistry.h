#pragma once

#include <QList>
#include <QString>
#include <optional>

// Stand-in for the framework's file-type registry. It keeps what was registered, in order, so
// that file creation can find a type's Mac codes by its name and tests can check the
// registration. Written only during start-up.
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

} // namespace FileTypeRegistry
