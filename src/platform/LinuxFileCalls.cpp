#include "platform/LinuxFileCalls.h"

#include "platform/FSCatalogInfo.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// Seconds from 1904-01-01 (where Mac dates count from) to 1970-01-01.
constexpr qint64 kMacEpochOffset = 2082844800;

// What the exchange services keep with each name: the permissions (with the owner) and the access
// date. The contents carry everything else.
constexpr quint32 kNameBoundInfo = FSCatalogInfo::kFSCatInfoPermissions | FSCatalogInfo::kFSCatInfoAccessDate;

} // namespace

namespace LinuxFileCalls {

QString ParentPath(const QString& path)
{
    if (path == QLatin1String("/"))
        return QString();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

OSErr FromErrno(int error)
{
    switch (error) {
    case 0:
        return MacFileServices::noErr;
    case ENOENT:
    case ENOTDIR:
        return MacFileServices::fnfErr;
    case EEXIST:
    case ENOTEMPTY:
        return MacFileServices::dupFNErr;
    case EACCES:
    case EPERM:
        return MacFileServices::permErr;
    case EROFS:
        return MacFileServices::wPrErr;
    case EXDEV:
        return MacFileServices::diffVolErr;
    case EINVAL:
    case ENOSYS:
    case EOPNOTSUPP:
        return MacFileServices::wrgVolTypErr;
    case EBUSY:
        return MacFileServices::fBsyErr;
    case ENAMETOOLONG:
        return MacFileServices::bdNamErr;
    default:
        return MacFileServices::ioErr;
    }
}

bool Lstat(const QString& path, struct stat* info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

namespace {

void SetDate(FSCatalogInfo* info, int position, qint64 unixSeconds, quint32 nanoseconds)
{
    const qint64 macSeconds = std::max<qint64>(0, unixSeconds + kMacEpochOffset);
    info->SetUInt16Value(position, static_cast<quint16>((macSeconds >> 32) & 0xFFFF));
    info->SetUInt32Value(position + 2, static_cast<quint32>(macSeconds & 0xFFFFFFFF));
    info->SetUInt16Value(
        position + 6, static_cast<quint16>((static_cast<quint64>(nanoseconds) << 16) / 1000000000ULL));
}

struct timespec GetDate(const FSCatalogInfo& info, int position)
{
    const qint64 macSeconds
        = (static_cast<qint64>(info.UInt16Value(position)) << 32) | info.UInt32Value(position + 2);
    struct timespec time = {};
    time.tv_sec = static_cast<time_t>(macSeconds - kMacEpochOffset);
    time.tv_nsec
        = static_cast<long>((static_cast<quint64>(info.UInt16Value(position + 6)) * 1000000000ULL) >> 16);
    return time;
}

} // namespace

OSErr FillCatalogInfo(const QString& path, quint32 whichInfo, FSCatalogInfo* info)
{
    struct statx meta = {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
            STATX_BASIC_STATS | STATX_BTIME, &meta)
        != 0)
        return FromErrno(errno);
    const bool isFolder = S_ISDIR(meta.stx_mode);
    if (whichInfo & FSCatalogInfo::kFSCatInfoNodeFlags)
        info->SetUInt16Value(FSCatalogInfo::kNodeFlags, isFolder ? FSCatalogInfo::kFSNodeIsDirectoryMask : 0);
    if (whichInfo & FSCatalogInfo::kFSCatInfoVolume)
        info->SetInt16Value(FSCatalogInfo::kVolume, MacFileServices::VolumeReferenceOf(path));
    if (whichInfo & FSCatalogInfo::kFSCatInfoParentDirID) {
        const qint32 parent = path == QLatin1String("/") ? MacFileServices::fsRtParID
                                                         : MacFileServices::DirectoryIDOf(ParentPath(path));
        info->SetUInt32Value(FSCatalogInfo::kParentDirID, static_cast<quint32>(parent));
    }
    if (whichInfo & FSCatalogInfo::kFSCatInfoNodeID) {
        const quint32 node = isFolder ? static_cast<quint32>(MacFileServices::DirectoryIDOf(path))
                                      : static_cast<quint32>(meta.stx_ino & 0xFFFFFFFF);
        info->SetUInt32Value(FSCatalogInfo::kNodeID, node);
    }
    if ((whichInfo & FSCatalogInfo::kFSCatInfoCreateDate) && (meta.stx_mask & STATX_BTIME))
        SetDate(info, FSCatalogInfo::kCreateDate, meta.stx_btime.tv_sec, meta.stx_btime.tv_nsec);
    if (whichInfo & FSCatalogInfo::kFSCatInfoContentMod)
        SetDate(info, FSCatalogInfo::kContentModDate, meta.stx_mtime.tv_sec, meta.stx_mtime.tv_nsec);
    if (whichInfo & FSCatalogInfo::kFSCatInfoAttrMod)
        SetDate(info, FSCatalogInfo::kAttributeModDate, meta.stx_ctime.tv_sec, meta.stx_ctime.tv_nsec);
    if (whichInfo & FSCatalogInfo::kFSCatInfoAccessDate)
        SetDate(info, FSCatalogInfo::kAccessDate, meta.stx_atime.tv_sec, meta.stx_atime.tv_nsec);
    if (whichInfo & FSCatalogInfo::kFSCatInfoPermissions) {
        info->SetUInt32Value(FSCatalogInfo::kUserID, meta.stx_uid);
        info->SetUInt32Value(FSCatalogInfo::kGroupID, meta.stx_gid);
        info->SetUInt16Value(FSCatalogInfo::kMode, meta.stx_mode);
    }
    // Text encoding, backup date and Finder information have no Linux counterpart: they stay zero.
    return MacFileServices::noErr;
}

OSErr ApplyCatalogInfo(const QString& path, quint32 whichInfo, const FSCatalogInfo& info)
{
    if (whichInfo & ~FSCatalogInfo::kFSCatInfoSettableInfo)
        return MacFileServices::paramErr;
    struct stat meta = {};
    if (!Lstat(path, &meta))
        return FromErrno(errno);
    const QByteArray name = QFile::encodeName(path);
    if ((whichInfo & FSCatalogInfo::kFSCatInfoPermissions) && !S_ISLNK(meta.st_mode)) {
        const uid_t owner = info.UInt32Value(FSCatalogInfo::kUserID);
        const gid_t group = info.UInt32Value(FSCatalogInfo::kGroupID);
        // Only a privileged process can hand a file to another owner; for everyone else keeping
        // the permission bits is all that can be done, and that is not a failure.
        if ((owner != meta.st_uid || group != meta.st_gid) && ::lchown(name.constData(), owner, group) != 0
            && errno != EPERM)
            return FromErrno(errno);
        if (::chmod(name.constData(), info.UInt16Value(FSCatalogInfo::kMode) & 07777) != 0)
            return FromErrno(errno);
    }
    if (whichInfo & (FSCatalogInfo::kFSCatInfoAccessDate | FSCatalogInfo::kFSCatInfoContentMod)) {
        struct timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_nsec = UTIME_OMIT;
        if (whichInfo & FSCatalogInfo::kFSCatInfoAccessDate)
            times[0] = GetDate(info, FSCatalogInfo::kAccessDate);
        if (whichInfo & FSCatalogInfo::kFSCatInfoContentMod)
            times[1] = GetDate(info, FSCatalogInfo::kContentModDate);
        if (::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return FromErrno(errno);
    }
    // Creation and backup dates, node flags, text encoding and Finder information cannot be set here.
    return MacFileServices::noErr;
}

// Both exchange services: the two entries trade places in one atomic step, then each name gets
// back the information that belongs to it.
OSErr ExchangeContents(const QString& a, const QString& b)
{
    if (MacFileServices::VolumeReferenceOf(a) != MacFileServices::VolumeReferenceOf(b))
        return MacFileServices::diffVolErr;
    // The rename would trade a folder's entry too, and a save over a folder's name would then put
    // the folder under the temporary name that is deleted next.
    for (const QString& path : { a, b }) {
        struct stat meta = {};
        if (!Lstat(path, &meta))
            return FromErrno(errno);
        if (S_ISDIR(meta.st_mode))
            return MacFileServices::notAFileErr;
    }
    FSCatalogInfo infoA;
    FSCatalogInfo infoB;
    OSErr err = FillCatalogInfo(a, kNameBoundInfo, &infoA);
    if (err == MacFileServices::noErr)
        err = FillCatalogInfo(b, kNameBoundInfo, &infoB);
    if (err != MacFileServices::noErr)
        return err;
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
            RENAME_EXCHANGE)
        != 0)
        return FromErrno(errno);
    // The contents are exchanged at this point; a name whose information cannot be put back (a file
    // of another owner) keeps what came with the contents.
    ApplyCatalogInfo(a, kNameBoundInfo, infoA);
    ApplyCatalogInfo(b, kNameBoundInfo, infoB);
    return MacFileServices::noErr;
}

// Whether the file system at path offers the atomic exchange of two entries.
bool FileSystemExchanges(const QString& path)
{
    struct statfs info = {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    static const QSet<quint64> exchanging = {
        0xEF53, // ext2, ext3, ext4
        0x58465342, // XFS
        0x9123683E, // Btrfs
        0x01021994, // tmpfs
        0xF2F52010, // F2FS
        0x24051905, // UBIFS
        0xCA451A4E, // bcachefs
    };
    return exchanging.contains(static_cast<quint64>(info.f_type) & 0xFFFFFFFFULL);
}

} // namespace LinuxFileCalls
