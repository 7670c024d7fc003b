#include "questionview/MultimediaPlayback.h"

#include "platform/gui/SharedGraphicsContext.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPluginLoader>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <future>

namespace {
// When a movie names no frame rate, a step moves by one frame of this rate.
constexpr double kStepFramesPerSecond = 25;

// Qt Multimedia picks its backend when the first player is made. Its GStreamer backend takes the
// whole program down when the GStreamer plugins it builds its pipeline from are not installed,
// which Qt's packages do not require; its FFmpeg backend comes with them. So the FFmpeg backend
// is chosen, unless the user chose one.
void chooseWorkingMediaBackend()
{
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)chosen;
}

// How far the media framework's set-up has come. The first player loads the backend's plugin
// and, with it, the codec libraries it is linked to: mostly the dynamic linker's work, a tenth of
// a second of processor time on a quiet machine and seconds on a busy one, which a movie
// question's panel would hold the event loop for. The plugin is loaded on a thread of its own
// instead; the first player then finds it loaded. A loaded plugin is never unloaded. What must
// run on the windows' thread follows, a piece at a time: Qt Multimedia makes its backend with its
// first player (the FFmpeg backend lists every codec it has, a few milliseconds), and the first
// sound output looks for the sound devices (it asks the sound server, where there is one).
struct MediaSetUp
{
    std::shared_future<void> loading;
    bool backendMade = false;
    bool soundDevicesFound = false;
};

MediaSetUp& mediaSetUp()
{
    static MediaSetUp setUp;
    return setUp;
}
} // namespace

bool MultimediaPlayback::BackendLoaded(std::chrono::milliseconds wait)
{
    MediaSetUp& setUp = mediaSetUp();
    if (!setUp.loading.valid()) {
        chooseWorkingMediaBackend();
        // Where Qt Multimedia looks for the backend QT_MEDIA_BACKEND names: its "multimedia"
        // plugins, "<backend>mediaplugin".
        const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND");
        QStringList candidates;
        for (const QString& folder : QCoreApplication::libraryPaths())
            candidates.append(
                folder + QStringLiteral("/multimedia/") + backend + QStringLiteral("mediaplugin"));
        // Both threads, this one and the shared graphics context's, are started before either
        // begins: the C library holds a thread that starts another while a third is inside the
        // dynamic linker (it loads the backend's libraries here, the display's driver there)
        // until the linker is done, which held the windows' thread for as long.
        std::promise<void> start;
        setUp.loading = std::async(std::launch::async, [candidates, started = start.get_future()] {
            started.wait();
            for (const QString& candidate : candidates) {
                QPluginLoader plugin(candidate);
                if (plugin.load())
                    return;
            }
        }).share();
        SharedGraphicsContext::MakeAhead(std::chrono::milliseconds(0));
        start.set_value();
    }
    // The first video output needs the shared graphics context, which the program makes only
    // when first needed: made ahead beside the windows too.
    const bool contextInPlace = SharedGraphicsContext::MakeAhead(wait);
    if (setUp.loading.wait_for(wait) != std::future_status::ready || !contextInPlace)
        return false;
    // One piece of the windows' thread's set-up a call, each answered "not yet": a caller that
    // gives the windows a turn between calls holds no turn for more than one piece.
    if (!setUp.backendMade) {
        setUp.backendMade = true;
        // A player made and let go makes the backend, as the first player would.
        chooseWorkingMediaBackend();
        delete new QMediaPlayer();
        return false;
    }
    if (!setUp.soundDevicesFound) {
        setUp.soundDevicesFound = true;
        QMediaDevices::defaultAudioOutput();
        return false;
    }
    return true;
}

bool MultimediaPlayback::BackendLoadingFinished(std::chrono::milliseconds wait)
{
    const MediaSetUp& setUp = mediaSetUp();
    return !setUp.loading.valid() || setUp.loading.wait_for(wait) == std::future_status::ready;
}

MultimediaPlayback::MultimediaPlayback(QWidget* videoParent)
    : myPlayer((chooseWorkingMediaBackend(), new QMediaPlayer(this)))
    , myAudio(new QAudioOutput(this))
    , myVideo((SharedGraphicsContext::Ensure(), new QVideoWidget(videoParent)))
{
    myPlayer->setAudioOutput(myAudio);
    myPlayer->setVideoOutput(myVideo);
    // The player loads its media beside the windows and tells by its status when it is done; an
    // error may come before that (the status then follows) or instead of it. Both are looked at
    // from the event loop: a backend may tell while it is still inside setSource, which a failed
    // opening calls again.
    connect(myPlayer, &QMediaPlayer::mediaStatusChanged, this, &MultimediaPlayback::FinishOpening,
        Qt::QueuedConnection);
    connect(myPlayer, &QMediaPlayer::errorOccurred, this, &MultimediaPlayback::FinishOpening,
        Qt::QueuedConnection);
    connect(myPlayer, &QMediaPlayer::positionChanged, this, &MoviePlayback::PositionChanged);
    connect(myPlayer, &QMediaPlayer::durationChanged, this, &MoviePlayback::DurationChanged);
    connect(myPlayer, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        emit PlayingChanged(state == QMediaPlayer::PlayingState);
    });
}

MultimediaPlayback::~MultimediaPlayback()
{
    myPlayer->stop();
}

void MultimediaPlayback::Open(const QString& filePath)
{
    myNaturalSize = QSize();
    myOpening = false;
    if (!myPlayer->source().isEmpty())
        myPlayer->setSource(QUrl());
    // Never waited for: a file that loads slowly, or never finishes, would hold every key and
    // click of the student meanwhile (the panel that asks is made as it comes into view).
    myOpening = true;
    myPlayer->setSource(QUrl::fromLocalFile(filePath));
}

void MultimediaPlayback::FinishOpening()
{
    const QMediaPlayer::MediaStatus status = myPlayer->mediaStatus();
    // No media yet, without an error: the backend has not begun (a stale report of the source
    // that was let go).
    const bool notBegun = status == QMediaPlayer::NoMedia && myPlayer->error() == QMediaPlayer::NoError;
    if (!myOpening || status == QMediaPlayer::LoadingMedia || notBegun)
        return;
    myOpening = false;
    const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
        || status == QMediaPlayer::BufferingMedia;
    if (!loaded || myPlayer->error() != QMediaPlayer::NoError
        || (!myPlayer->hasVideo() && !myPlayer->hasAudio())) {
        myPlayer->setSource(QUrl());
        emit Opened(false);
        return;
    }
    if (myPlayer->hasVideo()) {
        myNaturalSize = myPlayer->metaData().value(QMediaMetaData::Resolution).toSize();
        if (!myNaturalSize.isValid() || myNaturalSize.isEmpty())
            myNaturalSize = myVideo->videoSink()->videoSize();
    }
    emit Opened(true);
}

QWidget* MultimediaPlayback::VideoView()
{
    return myVideo;
}

void MultimediaPlayback::Play()
{
    myPlayer->play();
}

void MultimediaPlayback::Pause()
{
    myPlayer->pause();
}

void MultimediaPlayback::Stop()
{
    // Stopping keeps the position, as the player's own stop button does.
    const qint64 position = myPlayer->position();
    myPlayer->pause();
    myPlayer->setPosition(position);
}

bool MultimediaPlayback::IsPlaying() const
{
    return myPlayer->playbackState() == QMediaPlayer::PlayingState;
}

void MultimediaPlayback::SetPosition(int64_t milliseconds)
{
    myPlayer->setPosition(milliseconds);
}

int64_t MultimediaPlayback::Position() const
{
    return myPlayer->position();
}

int64_t MultimediaPlayback::Duration() const
{
    return myPlayer->duration();
}

void MultimediaPlayback::SetVolume(double volume)
{
    myAudio->setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

double MultimediaPlayback::Volume() const
{
    return myAudio->volume();
}

void MultimediaPlayback::Step(int32_t frames)
{
    double rate = myPlayer->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    if (!(rate > 0))
        rate = kStepFramesPerSecond;
    myPlayer->pause();
    const qint64 target = myPlayer->position() + static_cast<qint64>(frames * 1000.0 / rate);
    myPlayer->setPosition(std::clamp<qint64>(target, 0, std::max<qint64>(0, myPlayer->duration())));
}
