/*
 * Builds the 70-byte file record from a file item or a reference, and turns it back into a file
 * item. Both constructors hand the zeroed record to a file service to fill; the conversion climbs
 * folder by folder to a volume root and adds the names on the way back down. A service that cannot
 * be found is caught here, so callers see a zero record or a nil item instead.
 */
#include "platform/FSSpec.h"

#include "platform/FSRef.h"
#include "platform/FolderItem.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"

#include <algorithm>

namespace {

// A length-prefixed name. The length byte can count up to 255 bytes, so a name too long for the
// record reaches the service whole and is refused there, never cut to a different name.
QByteArray LengthPrefixed(const QString& name)
{
    QByteArray bytes = name.toLocal8Bit();
    if (bytes.size() > 255)
        bytes.truncate(255);
    bytes.prepend(static_cast<char>(bytes.size()));
    return bytes;
}

} // namespace

FSSpec::FSSpec()
    : MemoryBlock(kSize)
{ }

FSSpec::FSSpec(const FolderItem& f)
    : MemoryBlock(kSize)
{
    const FolderItem item = f.IsNil() ? FolderItem::ApplicationFolder() : f;
    try {
        const OSErr err = MacFileServices::FSMakeFSSpec(
            item.MacVRefNum(), item.MacDirID(), LengthPrefixed(item.Name()), this);
        if (err != MacFileServices::noErr && err != MacFileServices::fnfErr)
            throw MacOSException(QStringLiteral("FSMakeFSSpec"), err);
    } catch (const FunctionNotFoundException&) { }
}

FSSpec::FSSpec(const FSRef* r)
    : MemoryBlock(kSize)
{
    try {
        if (r == nullptr) {
            const OSErr err = MacFileServices::FSMakeFSSpec(0, 0, QByteArray(1, '\0'), this);
            if (err != MacFileServices::noErr && err != MacFileServices::fnfErr)
                throw MacOSException(QStringLiteral("FSMakeFSSpec"), err);
        } else {
            // Unlike the nil case, a missing item (fnfErr) raises here too, since a reference
            // stands for an item that exists.
            const OSErr err = MacFileServices::FSGetCatalogInfo(*r, 0, nullptr, nullptr, this, nullptr);
            if (err != MacFileServices::noErr)
                throw MacOSException(QStringLiteral("FSGetCatalogInfo"), err);
        }
    } catch (const FunctionNotFoundException&) { }
}

FSSpec::operator FolderItem() const
{
    try {
        // Folder number 1 marks a volume's root, which has no folder above it; this is where the
        // recursion ends.
        if (parID() == 1) {
            for (int i = 0; i < FolderItem::VolumeCount(); ++i) {
                const FolderItem volume = FolderItem::Volume(i);
                if (volume.MacVRefNum() == vRefNum())
                    return volume;
            }
            return FolderItem();
        }
        FSSpec parentSpec;
        if (MacFileServices::FSMakeFSSpec(
                static_cast<qint16>(vRefNum()), parID(), QByteArray(1, '\0'), &parentSpec)
            != MacFileServices::noErr)
            return FolderItem();
        // Converts the parent's record by this same operator. Each parent must be found, but the
        // last name is only appended, so a file not yet made still converts.
        const FolderItem parent = static_cast<FolderItem>(parentSpec);
        if (parent.IsNil())
            return FolderItem();
        return parent.TrueChild(Name());
    } catch (const FunctionNotFoundException&) {
        return FolderItem();
    }
}

qint32 FSSpec::vRefNum() const
{
    return Int16Value(kVRefNum);
}

qint32 FSSpec::parID() const
{
    return Int32Value(kParID);
}

QString FSSpec::Name() const
{
    // The length byte can say up to 255, but the record ends after 63 name bytes (6 + 1 + 63 =
    // 70).
    const int length = std::min<int>(UInt8Value(kName), kMaxNameLength);
    return QString::fromLocal8Bit(StringValue(kName + 1, length));
}
