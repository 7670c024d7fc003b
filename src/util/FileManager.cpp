#include "util/FileManager.h"

#include "platform/FSCatalogInfo.h"
#include "platform/FSRef.h"
#include "platform/FSSpec.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/GetVolParmsInfoBuffer.h"
#include "platform/HIOParam.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"
#include "util/InvalidParameterException.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The settable catalog information without the two modification dates: what stays with a name
// while the contents (and their content-modification date) move.
constexpr quint32 kSwapCatalogSelection = FSCatalogInfo::kFSCatInfoSettableInfo
    & ~(FSCatalogInfo::kFSCatInfoContentMod | FSCatalogInfo::kFSCatInfoAttrMod);
static_assert(kSwapCatalogSelection == 0x1F23);

constexpr int kTempNameAttempts = 10;
constexpr quint64 kTwelveDigits = 1000000000000ULL;

std::function<quint64()>& TempNumberSource()
{
    static std::function<quint64()> source;
    return source;
}

quint64 DrawTempNumber()
{
    if (const auto& source = TempNumberSource())
        return source() % kTwelveDigits;
    return QRandomGenerator::global()->bounded(kTwelveDigits);
}

bool AskVolume(const FolderItem& f, GetVolParmsInfoBuffer* buffer)
{
    if (f.IsNil())
        throw NilObjectException();
    HIOParam pb;
    pb.SetIoVRefNum(f.MacVRefNum());
    pb.SetIoBuffer(buffer->RawAddress());
    pb.SetIoReqCount(GetVolParmsInfoBuffer::kSize);
    return MacFileServices::PBHGetVolParmsSync(pb) == MacFileServices::noErr;
}

void RaiseMoveFailed()
{
    throw RuntimeException(QStringLiteral("FolderItem.MoveFileTo failed."));
}

// The moves of one swap, so that a failure can undo those that were made.
class SwapMoves
{
public:
    // Moves from to to; raises the move failure after undoing every earlier move.
    void Move(const FolderItem& from, const FolderItem& to)
    {
        FolderItem item = from;
        item.MoveFileTo(to);
        const bool moved = !item.Exists() && to.Exists();
        if (item.LastErrorCode() == 0 && moved) {
            myDone.emplace_back(from, to);
            return;
        }
        // A move that reported an error after all took place is undone like the others.
        if (moved)
            myDone.emplace_back(from, to);
        UndoAll();
        RaiseMoveFailed();
    }

    // Puts every file back where it was, newest move first. A move back that fails stops the
    // undoing: every file still has a name, and nothing is overwritten.
    void UndoAll()
    {
        while (!myDone.empty()) {
            const auto [from, to] = myDone.back();
            FolderItem item = to;
            item.MoveFileTo(from);
            if (item.LastErrorCode() != 0)
                return;
            myDone.pop_back();
        }
    }

private:
    std::vector<std::pair<FolderItem, FolderItem>> myDone;
};

// Writes saved catalog information back while cleaning up after a failure; a failure here must not
// hide the one being reported.
void RestoreCatalogInfo(const FolderItem& item, const FSCatalogInfo& info)
{
    try {
        const FSRef ref(item);
        MacFileServices::FSSetCatalogInfo(ref, kSwapCatalogSelection, info);
    } catch (const RuntimeException&) { }
}

} // namespace

void FileManager::Exchange(const FolderItem& f, const FolderItem& g)
{
    const QString className = QStringLiteral("FileManager");
    const QString method = QStringLiteral("Exchange");
    if (f.IsNil())
        throw InvalidParameterException(className, method, QStringLiteral("f cannot be nil"));
    if (!f.Exists())
        throw InvalidParameterException(className, method, QStringLiteral("f must exist"));
    if (g.IsNil())
        throw InvalidParameterException(className, method, QStringLiteral("g cannot be nil"));
    if (!g.Exists())
        throw InvalidParameterException(className, method, QStringLiteral("g must exist"));

    // Only the volume of f is asked, and only when both files lie on it; files on two volumes
    // always go to the swap. A means whose service cannot be found hands on to the next one.
    const bool sameVolume = f.MacVRefNum() == g.MacVRefNum();
    if (sameVolume && VolumeSupportsFSExchangeObjects(f) && ExchangeObjects(f, g))
        return;
    if (sameVolume && VolumeSupportsFSpExchangeFiles(f) && ExchangeFiles(f, g))
        return;
    Swap(f, g);
}

bool FileManager::VolumeSupportsFSExchangeObjects(const FolderItem& f)
{
    GetVolParmsInfoBuffer buffer;
    if (!AskVolume(f, &buffer))
        return false;
    return (buffer.vMExtendedAttributes() & GetVolParmsInfoBuffer::bSupportsFSExchangeObjects) != 0;
}

bool FileManager::VolumeSupportsFSpExchangeFiles(const FolderItem& f)
{
    GetVolParmsInfoBuffer buffer;
    if (!AskVolume(f, &buffer))
        return false;
    return (buffer.vMAttrib() & GetVolParmsInfoBuffer::bHasFileIDs) != 0;
}

bool FileManager::ExchangeObjects(const FolderItem& f, const FolderItem& g)
{
    if (f.IsNil() || g.IsNil())
        throw NilObjectException();
    try {
        const FSRef fRef(f);
        const FSRef gRef(g);
        const OSErr err = MacFileServices::FSExchangeObjects(fRef, gRef);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSExchangeObjects"), err);
        return true;
    } catch (const FunctionNotFoundException&) {
        return false;
    }
}

bool FileManager::ExchangeFiles(const FolderItem& f, const FolderItem& g)
{
    if (f.IsNil() || g.IsNil())
        throw NilObjectException();
    try {
        const FSSpec fSpec(f);
        const FSSpec gSpec(g);
        const OSErr err = MacFileServices::FSpExchangeFiles(fSpec, gSpec);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSpExchangeFiles"), err);
        return true;
    } catch (const FunctionNotFoundException&) {
        return false;
    }
}

void FileManager::Swap(const FolderItem& f, const FolderItem& g)
{
    if (f.IsNil() || g.IsNil())
        throw NilObjectException();

    // A catalog service that cannot be found raises FunctionNotFoundException: before the moves
    // nothing has changed, after them the moves are undone. Either way the caller hears of it.
    FSCatalogInfo fInfo;
    FSCatalogInfo gInfo;
    {
        const FSRef fRef(f);
        const FSRef gRef(g);
        OSErr err = MacFileServices::FSGetCatalogInfo(
            fRef, kSwapCatalogSelection, &fInfo, nullptr, nullptr, nullptr);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSGetCatalogInfo"), err);
        err = MacFileServices::FSGetCatalogInfo(
            gRef, kSwapCatalogSelection, &gInfo, nullptr, nullptr, nullptr);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSGetCatalogInfo"), err);
    }

    FolderItem t;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        t = GetTempFile(f.Parent());
        if (!t.IsNil() && !t.Exists())
            break;
    }
    if (t.IsNil() || t.Exists())
        throw RuntimeException(QStringLiteral("Unable to create temp file (parent folder ")
            + f.Parent().AbsolutePath() + QLatin1Char(')'));

    SwapMoves moves;
    moves.Move(f, t);
    moves.Move(g, f);
    moves.Move(t, g);

    // The names now hold each other's former files; each name gets its own information back.
    try {
        const FSRef fRef(f);
        const FSRef gRef(g);
        OSErr err = MacFileServices::FSSetCatalogInfo(fRef, kSwapCatalogSelection, fInfo);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSSetCatalogInfo"), err);
        err = MacFileServices::FSSetCatalogInfo(gRef, kSwapCatalogSelection, gInfo);
        if (err != MacFileServices::noErr)
            throw MacOSException(QStringLiteral("FSSetCatalogInfo"), err);
    } catch (const RuntimeException&) {
        moves.UndoAll();
        RestoreCatalogInfo(f, fInfo);
        RestoreCatalogInfo(g, gInfo);
        throw;
    }
}

FolderItem FileManager::GetTempFile(const FolderItem& folder)
{
    if (folder.IsNil() || !folder.Directory())
        return FolderItem();
    return folder.Child(QStringLiteral("Temp%1").arg(DrawTempNumber(), 12, 10, QLatin1Char('0')));
}

FolderItem FileManager::CreateTempFile(const FolderItem& folder)
{
    return CreateTempFile(folder, 0600);
}

FolderItem FileManager::CreateTempFile(const FolderItem& folder, unsigned mode)
{
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const FolderItem t = GetTempFile(folder);
        if (t.IsNil())
            return FolderItem();
        const int fd = ::open(QFile::encodeName(t.AbsolutePath()).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
        if (fd >= 0) {
            ::close(fd);
            return t;
        }
        if (errno != EEXIST)
            return FolderItem();
    }
    return FolderItem();
}

void FileManager::SetTempNumberSource(std::function<quint64()> source)
{
    TempNumberSource() = std::move(source);
}
