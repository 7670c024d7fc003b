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
    if (myRegistered)
        return;
    FileTypeRegistry::RuntimeRegisterFileType(Name, MacCreator, MacType, Extensions);
    myRegistered = true;
}

QString FileType::ToString()
{
    Register();
    return Name;
}
