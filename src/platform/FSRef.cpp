/*
 * Converts between folder items and file references, which are opaque records that only the file
 * services interpret. Both directions recurse through parents: building a reference starts at the
 * volume and adds one name per level, while converting back climbs to the volume and then looks up
 * each name on the way down. Path, name and validity are asked of the services anew on every call,
 * so nothing is cached beside the record's bytes.
 */
#include "platform/FSRef.h"

#include "platform/FSCatalogInfo.h"
#include "platform/FSSpec.h"
#include "platform/FolderItem.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/HFSUniStr255.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"

namespace {

// No text-encoding hint: the name is plain UTF-16.
constexpr quint32 kTextEncodingUnknown = 0xFFFF;

// The length counts UTF-16 units, not bytes or characters: a name of one emoji passes 2.
OSErr MakeRefFromParent(const FSRef& parent, const QString& name, FSRef* result)
{
    return MacFileServices::FSMakeFSRefUnicode(parent, static_cast<quint32>(name.size()),
        reinterpret_cast<const char16_t*>(name.utf16()), kTextEncodingUnknown, result);
}

} // namespace

FSRef::FSRef()
    : MemoryBlock(kSize)
{ }

FSRef::FSRef(const FolderItem& f)
    : MemoryBlock(kSize)
{
    // Failures are not reported: a reference that could not be made keeps its zero bytes, and
    // every service handed such a record answers with an error of its own.
    try {
        const FolderItem item = f.IsNil() ? FolderItem::ApplicationFolder() : f;
        const FolderItem parent = item.Parent();
        if (!parent.IsNil()) {
            // Recurses until an item has no parent. For a file in a folder at the top of a volume,
            // the volume's reference is made first, then the folder's, then the file's.
            const FSRef parentRef(parent);
            MakeRefFromParent(parentRef, item.Name(), this);
        } else {
            MacFileServices::FSGetVolumeInfo(item.MacVRefNum(), 0, nullptr, 0, nullptr, nullptr, this);
        }
    } catch (const RuntimeException&) { }
}

// Unlike the constructor from a folder item, this one throws to its caller when the service
// returns an error; only a missing service is swallowed. A null pointer is passed on as an empty
// spec.
FSRef::FSRef(const FSSpec* fileSpec)
    : MemoryBlock(kSize)
{
    const FSSpec empty;
    try {
        const OSErr err = MacFileServices::FSpMakeFSRef(fileSpec != nullptr ? *fileSpec : empty, this);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSpMakeFSRef"), err);
    } catch (const FunctionNotFoundException&) { }
}

QString FSRef::Path() const
{
    MemoryBlock buffer(256);
    if (MacFileServices::FSRefMakePath(*this, reinterpret_cast<quint8*>(buffer.RawAddress()), 256)
        != MacFileServices::noErr)
        return QString();
    // The path ends at its zero byte; the rest of the buffer is not part of it.
    const QByteArray bytes = buffer.Bytes();
    // With "/a" in the buffer the zero is at index 2, so two bytes are kept; without a zero, all
    // 256 are.
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
}

FSRef::operator FolderItem() const
{
    try {
        FSRef parentRef;
        FSCatalogInfo info;
        if (MacFileServices::FSGetCatalogInfo(*this,
                FSCatalogInfo::kFSCatInfoVolume | FSCatalogInfo::kFSCatInfoParentDirID, &info, nullptr,
                nullptr, &parentRef)
            != MacFileServices::noErr)
            return FolderItem();
        // Parent ID 1 marks the root folder of a volume, which ends the recursion. The volume is
        // found by its reference number, since its index in the list is a separate numbering.
        if (info.parentDirID() == 1) {
            for (int i = 0; i < FolderItem::VolumeCount(); ++i) {
                const FolderItem volume = FolderItem::Volume(i);
                if (volume.MacVRefNum() == info.volume())
                    return volume;
            }
            MacFileServices::ShowMessageBox(QStringLiteral("Volume not found"));
            return FolderItem();
        }
        const FolderItem parent = static_cast<FolderItem>(parentRef);
        if (parent.IsNil())
            return FolderItem();
        HFSUniStr255 name;
        const OSErr err = MacFileServices::FSGetCatalogInfo(*this, 0, nullptr, &name, nullptr, nullptr);
        if (err != MacFileServices::noErr) {
            MacFileServices::ShowMessageBox(QStringLiteral("FSGetCatalogInfo returned error %1.").arg(err));
            return FolderItem();
        }
        return parent.TrueChild(name.RBString());
    } catch (const FunctionNotFoundException&) {
        return FolderItem();
    }
}

bool FSRef::IsValid() const
{
    try {
        // No field or name is requested, so the result code alone tells whether the reference
        // resolves.
        return MacFileServices::FSGetCatalogInfo(*this, 0, nullptr, nullptr, nullptr, nullptr)
            == MacFileServices::noErr;
    } catch (const FunctionNotFoundException&) {
        return false;
    }
}

QString FSRef::Name() const
{
    try {
        HFSUniStr255 name;
        if (MacFileServices::FSGetCatalogInfo(*this, 0, nullptr, &name, nullptr, nullptr)
            != MacFileServices::noErr)
            return QString();
        return name.RBString();
    } catch (const FunctionNotFoundException&) {
        return QString();
    }
}

void FSRef::AlternateConstructor(const FolderItem& f)
{
    // These checks come before the clearing, so a nil or missing item leaves the present reference
    // untouched.
    if (f.IsNil() || !f.Exists())
        return;
    Clear();
    try {
        if (f.MacDirID() == 1) {
            MacFileServices::FSGetVolumeInfo(f.MacVRefNum(), 0, nullptr, 0, nullptr, nullptr, this);
        } else {
            const FSSpec parentSpec(f.Parent());
            const FSRef parentRef(&parentSpec);
            MakeRefFromParent(parentRef, f.Name(), this);
        }
    } catch (const RuntimeException&) { }
}
