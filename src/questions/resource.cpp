#include "questions/resource.h"

#include "platform/RuntimeException.h"
#include "platform/SteppedWork.h"
#include "questions/Movie.h"
#include "streams/BSpacket.h"
#include "styledtext/FormattedText.h"
#include "util/DeletePool.h"
#include "util/General.h"

#include <QFile>
#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kPictureQuality = 1023;
constexpr int32_t kServerPictureQuality = 768;

int32_t byteCount(const QByteArray& bytes)
{
    return bytes.size() > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                              : static_cast<int32_t>(bytes.size());
}

} // namespace

resource::resource() = default;

resource::~resource() = default;

CooperativeSteps resource::writeTemporaryCopy(QString& path) const
{
    // The name from the quiz only lends the file its extension; the file is created exclusively
    // inside the program's private folder, whatever the name says. A file that cannot be made or
    // written (no private folder, a full disk) means no movie this time, never an error that
    // takes the question's panel down: the next call tries again.
    path.clear();
    std::unique_ptr<QFile> file;
    try {
        file = General::CreateTempFile(QStringLiteral("VK") + originalName);
    } catch (const RuntimeException&) {
        co_return;
    }
    if (!file)
        co_return;
    // Registered before writing, so that even a file left half written is deleted at quit.
    DeletePool::Append(file->fileName());
    // The bytes as they are now, whatever happens to the attachment between the steps.
    const QByteArray payload = mySoundMovieDAT;
    for (qsizetype at = 0; at < payload.size(); at += kWriteStepBytes) {
        const qsizetype length = std::min(kWriteStepBytes, payload.size() - at);
        if (file->write(payload.constData() + at, length) != length)
            co_return;
        SteppedWork::Count(SteppedWork::Kind::kTemporaryCopy, length);
        if (at + length < payload.size())
            co_yield CooperativeSteps::Turn {};
    }
    if (!file->flush())
        co_return;
    file->close();
    path = file->fileName();
}

void resource::loadMovie()
{
    loadMovieSteps().RunToEnd();
}

CooperativeSteps resource::loadMovieSteps()
{
    if (theSoundMovie)
        co_return;
    QString path;
    co_await writeTemporaryCopy(path);
    if (path.isEmpty())
        co_return;
    theSoundMovie = MovieOpener::Installed().OpenMovie(path, false);
}

std::shared_ptr<Movie> resource::mySoundMovie()
{
    if (!theSoundMovie)
        loadMovie();
    return theSoundMovie;
}

std::shared_ptr<Movie> resource::myEditableMovie()
{
    QString path;
    writeTemporaryCopy(path).RunToEnd();
    if (path.isEmpty())
        return nullptr;
    return MovieOpener::Installed().OpenMovie(path, true);
}

QImage resource::myPicture()
{
    // Decoded in memory: the bytes never pass through a file named after the attachment.
    if (thePicture.isNull())
        thePicture = General::StringToPicture(mySoundMovieDAT, originalName.isEmpty() ? name : originalName);
    return thePicture;
}

void resource::SetPicture(const QImage& picture, bool reencode)
{
    thePicture = picture;
    if (reencode) {
        mySoundMovieDAT = General::PictureToString(picture, kPictureQuality);
        cachedDatabasePictureData = General::PictureToString(picture, kServerPictureQuality);
    }
}

int32_t resource::Size()
{
    switch (type) {
    case kPicture:
        if (cachedDatabasePictureData.isEmpty())
            cachedDatabasePictureData = General::PictureToString(myPicture(), kServerPictureQuality);
        return byteCount(cachedDatabasePictureData);
    case kSoundMovie:
        return byteCount(mySoundMovieDAT);
    default:
        return 0;
    }
}

int32_t resource::GetServerID() const
{
    return ServerID;
}

void resource::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}

BSpacket resource::ToRecord(int32_t code, bool textFileAsStyled) const
{
    BSpacket packet(code, BSpacket::kFourStrings);
    packet.bString = name.toUtf8();
    packet.bString2 = originalName.toUtf8();
    switch (type) {
    case kPicture:
    case kSoundMovie:
        packet.bString3 = mySoundMovieDAT;
        break;
    case kWebLink:
        packet.bString3 = myWebLink.toUtf8();
        break;
    case kTextFile:
    case kStyledText:
        if (myTextFileStyled && (type == kStyledText || textFileAsStyled)) {
            packet.bString3 = myTextFileStyled->Text().toUtf8();
            packet.bString4 = myTextFileStyled->ToXML().toUtf8();
        } else {
            packet.bString3 = myTextFile.toUtf8();
        }
        break;
    default:
        break;
    }
    return packet;
}
