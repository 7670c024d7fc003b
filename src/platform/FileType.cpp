/*
 * Registers a file type on first need, remembering the registry generation so that a reset makes
 * the record register again.
 */
#include "platform/FileType.h"

#include "platform/FileTypeRegistry.h"

FileType::FileType(
    const QString& name, const QString& extensions, const QString& macType, const QString& macCreator)
    : Name(name)
    , Extensions(extensions)
    , MacType(macType)
    , MacCreator(macCreator)
{ }

void FileType::Register()
{
    if (IsRegistered())
        return;
    // The registry takes the creator before the type; both are strings, so a swap would still
    // compile.
    FileTypeRegistry::RuntimeRegisterFileType(Name, MacCreator, MacType, Extensions);
    myRegisteredIn = FileTypeRegistry::Generation();
}

bool FileType::IsRegistered() const
{
    return myRegisteredIn == FileTypeRegistry::Generation();
}

QString FileType::ToString()
{
    Register();
    return Name;
}
