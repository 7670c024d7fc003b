#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FSCatalogInfo;
class FSRef;
class FSSpec;
class HFSUniStr255;
class HIOParam;

// A Mac file service's result: 0 for success, a negative code otherwise.
using OSErr = qint16;

// One call made to the file stand-ins, kept so tests can check which means an operation chose.
struct MacFileCall
{
    QString name; // the service's name ("FSExchangeObjects"), "MoveFileTo" or "MessageBox"
    QStringList arguments; // readable: paths, selections as "0x1F23", message texts
    int result = 0; // the result returned (the error number for MoveFileTo)
    bool resolved = true; // false: the service could not be found and nothing ran
};

// Linux stand-ins for the Mac OS X file services the file layer calls by name. Each keeps the
// service's name, its arguments and the meaning of its result codes, and does the nearest real
// thing here:
// - a file reference (FSRef) names a path through a table of paths kept here; a file record
//   (FSSpec) names a folder number and a name; volume numbers stand for devices and folder numbers
//   for folders, both handed out here on first use;
// - FSExchangeObjects and FSpExchangeFiles trade the two files' contents with
//   renameat2(RENAME_EXCHANGE); as on the Mac, each name keeps its own permissions, owner and
//   access date (the content-modification date moves with the contents), and a folder is refused
//   (the Mac exchanges files only);
// - the catalog calls read and write the Linux metadata: permissions, owner, dates, folder flag.
//   Linux has no creation date to set, no backup date and no Finder information: these read as
//   the creation time (or zero) and zeros, and writing them is accepted and has no effect;
// - the volume query reports both exchange services on file systems known to offer the exchange
//   (ext2/3/4, XFS, Btrfs, tmpfs, F2FS, UBIFS, bcachefs) and neither elsewhere, so the safe exchange
//   falls back to moving the files.
// Every call is recorded, and tests can make a service fail, make one impossible to find (it then
// raises FunctionNotFoundException, as the framework does for a service it cannot resolve), change
// what a volume offers, and treat a folder as a separate volume.
class MacFileServices
{
public:
    // Result codes.
    static constexpr OSErr noErr = 0;
    static constexpr OSErr nsvErr = -35; // no such volume
    static constexpr OSErr ioErr = -36; // input/output error
    static constexpr OSErr bdNamErr = -37; // bad name
    static constexpr OSErr fnfErr = -43; // file not found
    static constexpr OSErr wPrErr = -44; // volume is read-only
    static constexpr OSErr fBsyErr = -47; // file is busy
    static constexpr OSErr dupFNErr = -48; // an entry of that name exists
    static constexpr OSErr paramErr = -50; // bad parameter (also a reference naming nothing)
    static constexpr OSErr permErr = -54; // permission denied
    static constexpr OSErr dirNFErr = -120; // folder not found
    static constexpr OSErr wrgVolTypErr = -123; // the volume does not offer the operation
    static constexpr OSErr notAFileErr = -1302; // a folder where a file is expected
    static constexpr OSErr diffVolErr = -1303; // the files are on different volumes

    // Linked services (always found).
    static OSErr PBHGetVolParmsSync(HIOParam& pb);
    static OSErr FSRefMakePath(const FSRef& ref, quint8* path, quint32 maxPathSize);

    // Services looked up by name at each call.
    static OSErr FSExchangeObjects(const FSRef& ref, const FSRef& destRef);
    static OSErr FSpExchangeFiles(const FSSpec& source, const FSSpec& dest);
    static OSErr FSGetCatalogInfo(const FSRef& ref, quint32 whichInfo, FSCatalogInfo* catalogInfo,
        HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
    static OSErr FSSetCatalogInfo(const FSRef& ref, quint32 whichInfo, const FSCatalogInfo& catalogInfo);
    static OSErr FSMakeFSRefUnicode(const FSRef& parentRef, quint32 nameLength, const char16_t* name,
        quint32 textEncodingHint, FSRef* newRef);
    static OSErr FSGetVolumeInfo(qint16 volume, quint32 volumeIndex, qint16* actualVolume, quint32 whichInfo,
        void* info, HFSUniStr255* volumeName, FSRef* rootDirectory);
    static OSErr FSpMakeFSRef(const FSSpec& source, FSRef* newRef);
    // fileName is a length-prefixed name (a length byte, then that many bytes; may be empty).
    static OSErr FSMakeFSSpec(qint16 vRefNum, qint32 dirID, const QByteArray& fileName, FSSpec* fileSpec);

    // A modal message box of the file records; shown through the installed handler, and recorded.
    static void ShowMessageBox(const QString& text);
    static void SetMessageBoxHandler(std::function<void(const QString&)> handler);

    // Numbering of volumes and folders, shared with FolderItem. The folder numbers 1 (above a
    // volume's root) and 2 (the root) are the Mac's reserved ones.
    static constexpr qint32 fsRtParID = 1;
    static constexpr qint32 fsRtDirID = 2;
    static qint16 VolumeReferenceOf(const QString& path);
    static qint32 DirectoryIDOf(const QString& folderPath);
    static QString FolderOfDirectoryID(qint32 dirID);
    static QString VolumeRootOf(qint16 vRefNum);
    // The path a reference names, or an empty text for a record that names nothing.
    static QString PathOfRef(const FSRef& ref);

    // Recording and failure injection (MacFileServicesTesting.cpp); the services and the
    // framework's moves consult them.
    static void Record(const MacFileCall& call);
    // The injected result for this call of the named operation, if one was set for it.
    static std::optional<int> TakeInjectedResult(const QString& name);

    // --- Test controls ---
    // Forgets the recorded calls, injected failures, missing services, volume overrides, simulated
    // volumes and the message box handler.
    static void ResetForTesting();
    static QList<MacFileCall> Calls();
    // The names of the recorded calls, in order; with a filter, only those names.
    static QStringList CallNames(const QStringList& only = QStringList());
    static void ClearCalls();
    // The occurrence-th call of the named operation from now on returns result and does nothing.
    static void InjectFailure(const QString& name, int result, int occurrence = 1);
    // A service looked up by name that cannot be found from now on.
    static void SetUnresolvable(const QString& name, bool unresolvable = true);
    // What the volume query reports for every volume; nullopt restores the real answer.
    struct VolumeCapabilities
    {
        bool objectExchange = false;
        bool fileIDs = false;
    };
    static void OverrideVolumeCapabilities(std::optional<VolumeCapabilities> capabilities);
    // Everything under this folder counts as lying on a volume of its own.
    static void SimulateSeparateVolume(const QString& folderPath);
    // What the test controls above have set, for the services.
    static bool IsUnresolvable(const QString& name);
    static std::optional<VolumeCapabilities> CapabilitiesOverride();
    static QStringList SimulatedVolumes();

private:
    // Forgets the volume numbers handed out so far.
    static void forgetVolumeNumbering();
};
