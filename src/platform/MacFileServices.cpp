/*
 * Runs the Mac file services on Linux paths by giving numbers to volumes, folders and file
 * references and translating them back. One shared state holds the tables; a number is given out
 * the first time its path is asked about and resolves through the same tables later. A service
 * turns its references or records into paths, does its work through LinuxFileCalls, Qt or system
 * calls, and reports a Mac result code. Services looked up by name go through NamedCall, which
 * adds the lookup failure that tests can ask for; linked ones skip that step.
 */
#include "platform/MacFileServices.h"

#include "platform/FSCatalogInfo.h"
#include "platform/FSRef.h"
#include "platform/FSSpec.h"
#include "platform/FolderItem.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/GetVolParmsInfoBuffer.h"
#include "platform/HFSUniStr255.h"
#include "platform/HIOParam.h"
#include "platform/LinuxFileCalls.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks the bytes of a reference made here, so a record of other bytes names nothing.
constexpr quint32 kRefTag = 0x50524546;
// A reference holds the tag at position 0 and its number at position 4; MakeRef writes both and
// PathOfRef checks both.
constexpr int kRefTagPosition = 0;
constexpr int kRefIdPosition = 4;

// The first volume number; the next volumes count down from it, as Mac volume numbers do.
constexpr int kFirstVolume = -100;
// Folder numbers: 1 stands above the root, 2 is the root, ours start well above the reserved ones.
constexpr qint32 kAboveRootID = MacFileServices::fsRtParID;
// Stands for "/" and has no entry in the folder tables, so DirectoryIDOf and FolderOfDirectoryID
// handle it separately.
constexpr qint32 kRootID = MacFileServices::fsRtDirID;
constexpr qint32 kFirstFolderID = 100;

// A volume's place in the list is its identity: entry i has the number -100 - i. Entries may be
// appended, but removing or reordering single ones would change what numbers already given out
// mean.
struct Volume
{
    QString key; // "dev:<number>" for a device, "sim:<folder>" for a simulated volume
    // The folder VolumeRootOf gives back, kept from the first time the volume was seen.
    QString root;
};

// refPaths and refNumbers are each other's inverse, and so are folderIDs and folderPaths. An
// insertion has to update both halves of a pair under the mutex, or a number would no longer lead
// back to its path.
struct State
{
    QRecursiveMutex mutex;
    std::function<void(const QString&)> messageBoxHandler;

    QStringList refPaths; // reference number n names refPaths[n - 1]
    QHash<QString, quint32> refNumbers;
    QHash<QString, qint32> folderIDs;
    QHash<qint32, QString> folderPaths;
    qint32 nextFolderID = kFirstFolderID;
    QList<Volume> volumes;
};

State& TheState()
{
    static State state;
    return state;
}

// The check keeps "/" and "usr" from becoming "//usr", which would be a different key in the
// tables. An empty name gives the folder with a closing slash, which VolumeReferenceOf uses as a
// prefix.
QString JoinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Accepts a single path component. A slash, "." or ".." would lead to another place than an entry
// of the given folder, and a zero character would end the path early in a system call.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

// A reference stands for a path, not for the file found there: the same path gets the same number,
// and the reference goes on naming that path after a rename or an exchange. Existence is not
// checked here, so a caller that needs it must look first.
void MakeRef(const QString& path, FSRef* ref)
{
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    quint32 number = s.refNumbers.value(path);
    // value gives 0 for a path not seen yet, which is unambiguous because numbers start at 1.
    if (number == 0) {
        s.refPaths.append(path);
        number = static_cast<quint32>(s.refPaths.size());
        s.refNumbers.insert(path, number);
    }
    ref->Clear();
    ref->SetUInt32Value(kRefTagPosition, kRefTag);
    ref->SetUInt32Value(kRefIdPosition, number);
}

QString DescribeRef(const FSRef& ref)
{
    const QString path = MacFileServices::PathOfRef(ref);
    return path.isEmpty() ? QStringLiteral("<no file>") : path;
}

// Pads to four digits, so 0x2 is recorded as 0x0002; longer values are kept whole.
QString Selection(quint32 whichInfo)
{
    return QStringLiteral("0x")
        + QString::number(whichInfo, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The path a file record names, or an error.
OSErr PathOfSpec(const FSSpec& fileSpec, QString* path)
{
    const qint16 vRefNum = static_cast<qint16>(fileSpec.vRefNum());
    const qint32 parID = fileSpec.parID();
    // Folder number 1 means the root of the volume itself, and the record's name is not read.
    if (parID == kAboveRootID) {
        *path = MacFileServices::VolumeRootOf(vRefNum);
        return path->isEmpty() ? MacFileServices::nsvErr : MacFileServices::noErr;
    }
    QString folder;
    // With both numbers 0 the current folder is meant. Otherwise the folder number alone picks the
    // folder, since one counter serves the folders of all volumes.
    if (vRefNum == 0 && parID == 0) {
        folder = QDir::currentPath();
    } else {
        folder = MacFileServices::FolderOfDirectoryID(parID);
        if (folder.isEmpty())
            return MacFileServices::dirNFErr;
    }
    const QString name = fileSpec.Name();
    if (name.isEmpty()) {
        *path = folder;
        return MacFileServices::noErr;
    }
    if (!IsPlainName(name))
        return MacFileServices::bdNamErr;
    *path = JoinPath(folder, name);
    return MacFileServices::noErr;
}

// Serves the call record: falls back to the raw fields when the file record gives no path, so a
// failing call can still be recognised.
QString DescribeSpec(const FSSpec& fileSpec)
{
    QString path;
    if (PathOfSpec(fileSpec, &path) == MacFileServices::noErr)
        return path;
    return QStringLiteral("<volume %1, folder %2, name \"%3\">")
        .arg(fileSpec.vRefNum())
        .arg(fileSpec.parID())
        .arg(fileSpec.Name());
}

// Fills a file record for the item at path (which may not exist yet).
OSErr FillSpec(const QString& path, FSSpec* fileSpec)
{
    fileSpec->Clear();
    fileSpec->SetInt16Value(FSSpec::kVRefNum, MacFileServices::VolumeReferenceOf(path));
    if (path == QLatin1String("/")) {
        fileSpec->SetInt32Value(FSSpec::kParID, kAboveRootID);
        return MacFileServices::noErr;
    }
    // The limit applies to encoded bytes, not characters, because the name is stored as a length
    // byte followed by those bytes. Checking it before DirectoryIDOf means that a rejected name
    // uses up no folder number.
    const QByteArray name = QDir(path).dirName().toLocal8Bit();
    if (name.size() > FSSpec::kMaxNameLength)
        return MacFileServices::bdNamErr;
    // For "/home/a.txt" this stores the number of "/home", with "a.txt" as the name below;
    // PathOfSpec joins the two again.
    fileSpec->SetInt32Value(FSSpec::kParID, MacFileServices::DirectoryIDOf(LinuxFileCalls::ParentPath(path)));
    fileSpec->SetUInt8Value(FSSpec::kName, static_cast<quint8>(name.size()));
    fileSpec->SetStringValue(FSSpec::kName + 1, name);
    return MacFileServices::noErr;
}

// Throws, after recording the attempt, when a test has made the service impossible to find.
void Resolve(const QString& name, const QStringList& arguments)
{
    // The attempt is recorded with false as its last field, where Finish passes true, so the two
    // kinds of entry can be told apart.
    if (MacFileServices::IsUnresolvable(name)) {
        MacFileServices::Record({ name, arguments, 0, false });
        throw FunctionNotFoundException(name);
    }
}

OSErr Finish(const QString& name, const QStringList& arguments, OSErr result)
{
    MacFileServices::Record({ name, arguments, result, true });
    return result;
}

// One call of a linked service: a result a test injected stands in for the work; either way the
// call is recorded with its result.
OSErr LinkedCall(const QString& name, const QStringList& arguments, const std::function<OSErr()>& work)
{
    // With an injected result work does not run at all, so the outputs it would fill stay
    // untouched.
    if (const auto injected = MacFileServices::TakeInjectedResult(name))
        return Finish(name, arguments, static_cast<OSErr>(*injected));
    return Finish(name, arguments, work());
}

// One call of a service looked up by name: the lookup first, then as a linked service.
OSErr NamedCall(const QString& name, const QStringList& arguments, const std::function<OSErr()>& work)
{
    // Comes before LinkedCall asks for an injected result, so a call that cannot be found never
    // gets that far.
    Resolve(name, arguments);
    return LinkedCall(name, arguments, work);
}

} // namespace

// ---- Numbering -------------------------------------------------------------------------------

qint16 MacFileServices::VolumeReferenceOf(const QString& path)
{
    // Simulated volumes are tried first, and the device only if none of them contains the path.
    // Asking for a number is also what creates a volume's entry.
    const QStringList simulatedVolumes = SimulatedVolumes();
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    QString key;
    QString root;
    for (const QString& folder : simulatedVolumes) {
        // The longest matching folder wins, so with volumes "/sim" and "/sim/in" the path
        // "/sim/in/x" belongs to the second. The slash added to the prefix keeps "/sim2" out of
        // "/sim".
        if ((path == folder || path.startsWith(JoinPath(folder, QString()))) && folder.size() > root.size()) {
            key = QStringLiteral("sim:") + folder;
            root = folder;
        }
    }
    if (key.isEmpty()) {
        QString existing = path.isEmpty() ? QStringLiteral("/") : path;
        struct stat meta = {};
        // The path may name something not created yet, so its nearest existing ancestor tells the
        // device: for "/tmp/new/x" without "new" that is "/tmp". ParentPath is empty above "/",
        // which ends the climb with 0, a number that no volume has.
        while (!LinuxFileCalls::Lstat(existing, &meta)) {
            existing = LinuxFileCalls::ParentPath(existing);
            if (existing.isEmpty())
                return 0;
        }
        key = QStringLiteral("dev:%1").arg(static_cast<quint64>(meta.st_dev));
        // QStorageInfo is given a folder: for a file or a link, the one that holds it.
        const QString folder = S_ISDIR(meta.st_mode) ? existing : LinuxFileCalls::ParentPath(existing);
        root = QStorageInfo(folder).rootPath();
        if (root.isEmpty())
            root = QStringLiteral("/");
    }
    // The first volume seen gets -100 and the next -101; a key already listed returns its old
    // number.
    for (int i = 0; i < s.volumes.size(); ++i) {
        if (s.volumes.at(i).key == key)
            return static_cast<qint16>(kFirstVolume - i);
    }
    s.volumes.append({ key, root });
    return static_cast<qint16>(kFirstVolume - (s.volumes.size() - 1));
}

// Reverses the numbering: -102 gives index 2. Number 0 gives index -100 and so an empty path, as
// does a number past the end of the list.
QString MacFileServices::VolumeRootOf(qint16 vRefNum)
{
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    const int index = kFirstVolume - vRefNum;
    if (index < 0 || index >= s.volumes.size())
        return QString();
    return s.volumes.at(index).root;
}

// Numbers are given to path strings without checking that the folder exists, and two spellings of
// one folder count as two folders.
qint32 MacFileServices::DirectoryIDOf(const QString& folderPath)
{
    if (folderPath == QLatin1String("/"))
        return kRootID;
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    const auto found = s.folderIDs.constFind(folderPath);
    if (found != s.folderIDs.constEnd())
        return found.value();
    // Both tables are filled together so that FolderOfDirectoryID can undo this step.
    const qint32 id = s.nextFolderID++;
    s.folderIDs.insert(folderPath, id);
    s.folderPaths.insert(id, folderPath);
    return id;
}

// Empty for a number that was not handed out, which includes 1, the place above the root.
QString MacFileServices::FolderOfDirectoryID(qint32 dirID)
{
    if (dirID == kRootID)
        return QStringLiteral("/");
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    return s.folderPaths.value(dirID);
}

// Empty when the tag is missing or the number is out of range; the services here turn that into
// paramErr.
QString MacFileServices::PathOfRef(const FSRef& ref)
{
    if (ref.UInt32Value(kRefTagPosition) != kRefTag)
        return QString();
    const quint32 number = ref.UInt32Value(kRefIdPosition);
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    if (number == 0 || number > static_cast<quint32>(s.refPaths.size()))
        return QString();
    return s.refPaths.at(static_cast<qsizetype>(number) - 1);
}

// ---- Linked services ---------------------------------------------------------------------------

OSErr MacFileServices::PBHGetVolParmsSync(HIOParam& pb)
{
    // Does by hand what LinkedCall does for others, because the result must also be stored in pb,
    // whether it was injected or worked out.
    const QString name = QStringLiteral("PBHGetVolParmsSync");
    const qint16 vRefNum = pb.ioVRefNum();
    const QStringList arguments = { QString::number(vRefNum) };
    OSErr result = noErr;
    if (const auto injected = TakeInjectedResult(name)) {
        result = static_cast<OSErr>(*injected);
    } else {
        const QString root = VolumeRootOf(vRefNum);
        char* buffer = pb.ioBuffer();
        if (root.isEmpty()) {
            result = nsvErr;
        } else if (buffer == nullptr) {
            result = paramErr;
        } else {
            // An override decides alone. Without one, both capabilities follow from whether the
            // file system can exchange two entries.
            std::optional<VolumeCapabilities> capabilities = CapabilitiesOverride();
            if (!capabilities) {
                const bool exchanges = LinuxFileCalls::FileSystemExchanges(root);
                capabilities = VolumeCapabilities { exchanges, exchanges };
            }
            GetVolParmsInfoBuffer parameters;
            parameters.SetInt16Value(GetVolParmsInfoBuffer::kVersion, 4);
            if (capabilities->fileIDs)
                parameters.SetUInt32Value(GetVolParmsInfoBuffer::kAttrib, GetVolParmsInfoBuffer::bHasFileIDs);
            if (capabilities->objectExchange)
                parameters.SetUInt32Value(GetVolParmsInfoBuffer::kExtendedAttributes,
                    GetVolParmsInfoBuffer::bSupportsFSExchangeObjects);
            // Copies no more than the caller asked for, so a small buffer is not overrun, and
            // reports that size. A short request gets the beginning of the record, a longer one
            // the whole record.
            const quint32 count = std::min<quint32>(pb.ioReqCount(), GetVolParmsInfoBuffer::kSize);
            std::memcpy(buffer, parameters.RawAddress(), count);
            pb.SetUInt32Value(HIOParam::kActCount, count);
        }
    }
    pb.SetInt16Value(HIOParam::kResult, result);
    return Finish(name, arguments, result);
}

OSErr MacFileServices::FSRefMakePath(const FSRef& ref, quint8* path, quint32 maxPathSize)
{
    return LinkedCall(QStringLiteral("FSRefMakePath"), { DescribeRef(ref) }, [&]() -> OSErr {
        const QString itemPath = PathOfRef(ref);
        if (itemPath.isEmpty() || path == nullptr)
            return paramErr;
        // The size check needs the encoded bytes, which can outnumber the characters: in UTF-8
        // "/tmp/é" has 6 characters but 7 bytes and needs a maxPathSize of at least 8.
        const QByteArray bytes = QFile::encodeName(itemPath);
        // The path must fit with its closing zero byte.
        if (static_cast<quint64>(bytes.size()) + 1 > maxPathSize)
            return paramErr;
        std::memcpy(path, bytes.constData(), static_cast<size_t>(bytes.size()));
        path[bytes.size()] = 0;
        return noErr;
    });
}

// ---- Services looked up by name ---------------------------------------------------------------

OSErr MacFileServices::FSExchangeObjects(const FSRef& ref, const FSRef& destRef)
{
    // The arguments are described before the lookup, so even a call that throws is recorded with
    // its paths.
    return NamedCall(
        QStringLiteral("FSExchangeObjects"), { DescribeRef(ref), DescribeRef(destRef) }, [&]() -> OSErr {
            const QString a = PathOfRef(ref);
            const QString b = PathOfRef(destRef);
            if (a.isEmpty() || b.isEmpty())
                return paramErr;
            return LinuxFileCalls::ExchangeContents(a, b);
        });
}

OSErr MacFileServices::FSpExchangeFiles(const FSSpec& source, const FSSpec& dest)
{
    return NamedCall(
        QStringLiteral("FSpExchangeFiles"), { DescribeSpec(source), DescribeSpec(dest) }, [&]() -> OSErr {
            QString a;
            QString b;
            // Both records have to resolve before anything is exchanged; if both are bad, the
            // source's error is returned.
            OSErr err = PathOfSpec(source, &a);
            if (err == noErr)
                err = PathOfSpec(dest, &b);
            if (err != noErr)
                return err;
            return LinuxFileCalls::ExchangeContents(a, b);
        });
}

OSErr MacFileServices::FSGetCatalogInfo(const FSRef& ref, quint32 whichInfo, FSCatalogInfo* catalogInfo,
    HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef)
{
    return NamedCall(
        QStringLiteral("FSGetCatalogInfo"), { DescribeRef(ref), Selection(whichInfo) }, [&]() -> OSErr {
            const QString path = PathOfRef(ref);
            if (path.isEmpty())
                return paramErr;
            struct stat meta = {};
            // Looked up even when no output is wanted, so a call with null outputs still tells
            // whether the item can be found. errno is read at once, before another call can change
            // it.
            if (!LinuxFileCalls::Lstat(path, &meta))
                return LinuxFileCalls::FromErrno(errno);
            // The outputs are filled one after another; if a later one fails, the earlier ones
            // have already been written.
            if (catalogInfo != nullptr) {
                const OSErr err = LinuxFileCalls::FillCatalogInfo(path, whichInfo, catalogInfo);
                if (err != noErr)
                    return err;
            }
            if (outName != nullptr)
                outName->SetString(path == QLatin1String("/") ? QString() : QDir(path).dirName());
            if (fsSpec != nullptr) {
                const OSErr err = FillSpec(path, fsSpec);
                if (err != noErr)
                    return err;
            }
            // Nothing lies above "/", so its parent reference is only cleared and the call still
            // succeeds.
            if (parentRef != nullptr) {
                parentRef->Clear();
                if (path != QLatin1String("/"))
                    MakeRef(LinuxFileCalls::ParentPath(path), parentRef);
            }
            return noErr;
        });
}

OSErr MacFileServices::FSSetCatalogInfo(const FSRef& ref, quint32 whichInfo, const FSCatalogInfo& catalogInfo)
{
    return NamedCall(
        QStringLiteral("FSSetCatalogInfo"), { DescribeRef(ref), Selection(whichInfo) }, [&]() -> OSErr {
            const QString path = PathOfRef(ref);
            if (path.isEmpty())
                return paramErr;
            return LinuxFileCalls::ApplyCatalogInfo(path, whichInfo, catalogInfo);
        });
}

OSErr MacFileServices::FSMakeFSRefUnicode(const FSRef& parentRef, quint32 nameLength, const char16_t* name,
    quint32 /*textEncodingHint*/, FSRef* newRef)
{
    // Converted ahead of the call so that it can be recorded. A null name or one longer than 255
    // units becomes empty, which IsPlainName refuses and the service reports as bdNamErr.
    const QString childName = name != nullptr && nameLength <= 255
        ? QString::fromUtf16(name, static_cast<qsizetype>(nameLength))
        : QString();
    return NamedCall(
        QStringLiteral("FSMakeFSRefUnicode"), { DescribeRef(parentRef), childName }, [&]() -> OSErr {
            const QString parent = PathOfRef(parentRef);
            if (parent.isEmpty() || newRef == nullptr)
                return paramErr;
            if (!IsPlainName(childName))
                return bdNamErr;
            const QString path = JoinPath(parent, childName);
            struct stat meta = {};
            // A reference is made only for an item that exists. Lstat looks at a link itself, so a
            // link whose target is gone qualifies too.
            if (!LinuxFileCalls::Lstat(path, &meta))
                return LinuxFileCalls::FromErrno(errno);
            MakeRef(path, newRef);
            return noErr;
        });
}

OSErr MacFileServices::FSGetVolumeInfo(qint16 volume, quint32 volumeIndex, qint16* actualVolume,
    quint32 /*whichInfo*/, void* /*info*/, HFSUniStr255* volumeName, FSRef* rootDirectory)
{
    const QStringList arguments = { QString::number(volume), QString::number(volumeIndex) };
    return NamedCall(QStringLiteral("FSGetVolumeInfo"), arguments, [&]() -> OSErr {
        // The volume number alone selects the volume; volumeIndex goes only into the record.
        const QString root = VolumeRootOf(volume);
        if (root.isEmpty())
            return nsvErr;
        if (actualVolume != nullptr)
            *actualVolume = volume;
        // A volume is named after the last component of its root, so "/media/disk" gives "disk";
        // "/" has no such component and is used as it is.
        if (volumeName != nullptr)
            volumeName->SetString(root == QLatin1String("/") ? QStringLiteral("/") : QDir(root).dirName());
        if (rootDirectory != nullptr)
            MakeRef(root, rootDirectory);
        return noErr;
    });
}

OSErr MacFileServices::FSpMakeFSRef(const FSSpec& source, FSRef* newRef)
{
    return NamedCall(QStringLiteral("FSpMakeFSRef"), { DescribeSpec(source) }, [&]() -> OSErr {
        if (newRef == nullptr)
            return paramErr;
        QString path;
        const OSErr err = PathOfSpec(source, &path);
        if (err != noErr)
            return err;
        struct stat meta = {};
        // A file record may name an item not created yet, as FSMakeFSSpec allows, so the item is
        // looked up before a reference to it is made.
        if (!LinuxFileCalls::Lstat(path, &meta))
            return LinuxFileCalls::FromErrno(errno);
        MakeRef(path, newRef);
        return noErr;
    });
}

OSErr MacFileServices::FSMakeFSSpec(
    qint16 vRefNum, qint32 dirID, const QByteArray& fileName, FSSpec* fileSpec)
{
    // fileName is a length byte followed by the name. The cast keeps lengths above 127 from
    // turning negative. mid stops at the end of the data, so a length of 5 with three bytes after
    // it yields three bytes, and the size check in the service returns paramErr.
    const int length = fileName.isEmpty() ? 0 : static_cast<quint8>(fileName.at(0));
    const QByteArray nameBytes = fileName.mid(1, length);
    const QString name = QString::fromLocal8Bit(nameBytes);
    const QStringList arguments = { QString::number(vRefNum), QString::number(dirID), name };
    return NamedCall(QStringLiteral("FSMakeFSSpec"), arguments, [&]() -> OSErr {
        if (fileSpec == nullptr || nameBytes.size() != length)
            return paramErr;
        // An empty name is allowed here and means the folder itself.
        if (nameBytes.size() > FSSpec::kMaxNameLength || (!name.isEmpty() && !IsPlainName(name)))
            return bdNamErr;

        QString target;
        // As in PathOfSpec, number 1 means the volume's root, and the name is left aside.
        if (dirID == kAboveRootID) {
            target = VolumeRootOf(vRefNum);
            if (target.isEmpty())
                return nsvErr;
        } else {
            QString folder;
            if (vRefNum == 0 && dirID == 0) {
                folder = QDir::currentPath();
            } else {
                folder = FolderOfDirectoryID(dirID);
                if (folder.isEmpty())
                    return dirNFErr;
                // The folder number has already picked the folder, so this checks that the
                // caller's volume agrees: a folder on volume -101 passed with -100 gives nsvErr.
                if (VolumeReferenceOf(folder) != vRefNum)
                    return nsvErr;
            }
            struct stat meta = {};
            // stat follows links, unlike Lstat, so a link to a folder is accepted as a folder.
            if (::stat(QFile::encodeName(folder).constData(), &meta) != 0 || !S_ISDIR(meta.st_mode))
                return dirNFErr;
            target = name.isEmpty() ? folder : JoinPath(folder, name);
        }
        // Filled before the existence check below, so a caller that gets fnfErr still has a
        // complete record of where the item would be.
        const OSErr err = FillSpec(target, fileSpec);
        if (err != noErr)
            return err;
        struct stat meta = {};
        return LinuxFileCalls::Lstat(target, &meta) ? noErr : fnfErr;
    });
}

// ---- Message box ---------------------------------------------------------------------------------

void MacFileServices::ShowMessageBox(const QString& text)
{
    std::function<void(const QString&)> handler;
    {
        State& s = TheState();
        QMutexLocker lock(&s.mutex);
        // Copied under the lock and called after its release, so a slow handler does not hold up
        // other threads, and replacing the handler meanwhile does not destroy the one that is
        // running.
        handler = s.messageBoxHandler;
    }
    // Comes before the handler, so the text is on record even while the handler runs or if it
    // throws.
    Record({ QStringLiteral("MessageBox"), { text }, 0, true });
    if (handler)
        handler(text);
    else
        qWarning("%s", qPrintable(text));
}

void MacFileServices::SetMessageBoxHandler(std::function<void(const QString&)> handler)
{
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    // An empty function sends later texts to qWarning again.
    s.messageBoxHandler = std::move(handler);
}

// Numbers given out earlier stop resolving until they are used again, and -100 goes to whichever
// volume is asked about next. References and folder numbers are kept.
void MacFileServices::forgetVolumeNumbering()
{
    State& s = TheState();
    QMutexLocker lock(&s.mutex);
    s.volumes.clear();
}
