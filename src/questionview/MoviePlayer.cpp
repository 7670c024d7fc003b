/*
 * Shows a movie above a bar of controls and passes their use to a playback, which is made only
 * when first needed. SetMovie parks the movie in myOpening and starts opening it; when the
 * playback answers, Opened records the result in the movie, moves it to myMovie if it plays, and
 * announces it. The buttons for stepping and the position slider act only once myMovie is set,
 * while the playback's signals keep slider and play button up to date.
 */
#include "questionview/MoviePlayer.h"

#include "questions/Movie.h"
#include "questionview/MovieControllerIcons.h"
#include "questionview/MoviePlayback.h"
#include "ui/PageWheelRule.h"

#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <utility>

namespace {
constexpr int kButtonWidth = 16;
constexpr int kVolumeLevelWidth = 40;

QToolButton* controllerButton(QWidget* player, MovieControllerIcons::Kind icon, const QString& name)
{
    auto* button = new QToolButton(player);
    button->setObjectName(name);
    // The icon keeps the palette's colour as it is at this call; a later change of palette does
    // not reach it.
    button->setIcon(MovieControllerIcons::Icon(icon, *player));
    button->setIconSize(QSize(12, 12));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

MoviePlayer::MoviePlayer(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    myPicture = new QWidget(this);
    myPicture->setObjectName(QStringLiteral("Picture"));
    myPicture->setAutoFillBackground(true);
    QPalette dark = myPicture->palette();
    dark.setColor(QPalette::Window, Qt::black);
    myPicture->setPalette(dark);

    myVolume = controllerButton(this, MovieControllerIcons::Kind::Volume, QStringLiteral("Volume"));
    myVolumeLevel = new QSlider(Qt::Horizontal, this);
    myVolumeLevel->setObjectName(QStringLiteral("VolumeLevel"));
    myVolumeLevel->setRange(0, 100);
    myVolumeLevel->setValue(100);
    myVolumeLevel->setFocusPolicy(Qt::NoFocus);
    myPlay = controllerButton(this, MovieControllerIcons::Kind::Play, QStringLiteral("Play"));
    myPosition = new QSlider(Qt::Horizontal, this);
    myPosition->setObjectName(QStringLiteral("Position"));
    myPosition->setFocusPolicy(Qt::NoFocus);
    // The player stands on the scrolling page: a turn of the wheel over it scrolls the page.
    PageWheelRule::Apply(myVolumeLevel);
    PageWheelRule::Apply(myPosition);
    myStepBack = controllerButton(this, MovieControllerIcons::Kind::StepBack, QStringLiteral("StepBack"));
    myStepForward
        = controllerButton(this, MovieControllerIcons::Kind::StepForward, QStringLiteral("StepForward"));

    connect(myVolume, &QToolButton::clicked, this, [this] {
        if (!myPlayback)
            return;
        // The state after the click: at volume 1 it is true and the sound goes to 0; at 0 it is
        // false and a slider at 40 brings back 0.4.
        const bool silent = myPlayback->Volume() > 0;
        myPlayback->SetVolume(silent ? 0 : myVolumeLevel->value() / 100.0);
        myVolume->setIcon(MovieControllerIcons::Icon(
            silent ? MovieControllerIcons::Kind::Muted : MovieControllerIcons::Kind::Volume, *this));
    });
    connect(myVolumeLevel, &QSlider::valueChanged, this, [this](int value) {
        if (myPlayback)
            myPlayback->SetVolume(value / 100.0);
    });
    connect(myPlay, &QToolButton::clicked, this, [this] {
        // IsPlaying is true only with a playback, so the pointer needs no check of its own.
        if (IsPlaying())
            myPlayback->Pause();
        else
            Play();
    });
    connect(myStepBack, &QToolButton::clicked, this, [this] {
        // myMovie is set only after a playback has opened it, so testing it also covers
        // myPlayback.
        if (myMovie)
            myPlayback->Step(-1);
    });
    connect(myStepForward, &QToolButton::clicked, this, [this] {
        if (myMovie)
            myPlayback->Step(1);
    });
    // sliderMoved comes only from dragging, so the setValue calls that follow playback do not seek
    // in turn.
    connect(myPosition, &QSlider::sliderMoved, this, [this](int value) {
        if (myMovie)
            myPlayback->SetPosition(value);
    });
    ShowPlaying(false);
    LayOut();
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::MakePlayback()
{
    if (myPlayback)
        return;
    myPlayback = MoviePlayback::Create(myPicture);
    connect(myPlayback.get(), &MoviePlayback::DurationChanged, this, [this](qint64 duration) {
        // The slider counts milliseconds in an int, so anything beyond INT32_MAX, nearly 25 days,
        // is cut to it.
        myPosition->setRange(0, static_cast<int>(std::min<qint64>(duration, INT32_MAX)));
    });
    connect(myPlayback.get(), &MoviePlayback::PositionChanged, this, [this](qint64 position) {
        // While the user drags the handle, playback must not pull it away.
        if (!myPosition->isSliderDown())
            myPosition->setValue(static_cast<int>(std::min<qint64>(position, INT32_MAX)));
    });
    connect(myPlayback.get(), &MoviePlayback::PlayingChanged, this, &MoviePlayer::ShowPlaying);
    connect(myPlayback.get(), &MoviePlayback::Opened, this, &MoviePlayer::Opened);
    // A level chosen before there was a playback lives only in the slider and takes effect here.
    myPlayback->SetVolume(myVolumeLevel->value() / 100.0);
    // Made after the player was shown, the picture would stay hidden otherwise.
    if (QWidget* video = myPlayback->VideoView())
        video->show();
    // The video view exists only from now on, so the earlier layout could not place it.
    LayOut();
}

MoviePlayback& MoviePlayer::Playback()
{
    MakePlayback();
    return *myPlayback;
}

void MoviePlayer::SetMovie(const std::shared_ptr<Movie>& movie)
{
    // Both are cleared first, so the controls do not act on the old movie while the new one opens.
    myMovie.reset();
    myOpening.reset();
    if (!movie || movie->Opened() == Movie::Opening::DoesNotPlay) {
        emit MovieOpened(false);
        return;
    }
    // Set before Open, which may emit Opened before it returns; Opened would otherwise find
    // nothing waiting and drop the answer.
    myOpening = movie;
    MakePlayback();
    myPlayback->Open(movie->FilePath());
}

void MoviePlayer::Opened(bool plays)
{
    // Emptying myOpening makes a repeated answer, or one with no movie waiting, do nothing.
    const std::shared_ptr<Movie> movie = std::exchange(myOpening, nullptr);
    if (!movie)
        return;
    // The movie remembers the result: SetMovie then turns away one that does not play, and a panel
    // made later can size itself at once.
    movie->SetOpened(plays, plays ? myPlayback->NaturalSize() : QSize());
    // Must precede the signal: its receiver asks NaturalSize, which is empty until myMovie is set.
    if (plays)
        myMovie = movie;
    emit MovieOpened(plays);
}

QSize MoviePlayer::NaturalSize() const
{
    return myMovie ? myPlayback->NaturalSize() : QSize();
}

void MoviePlayer::Play()
{
    if (myMovie)
        myPlayback->Play();
}

void MoviePlayer::Stop()
{
    if (myPlayback)
        myPlayback->Stop();
}

void MoviePlayer::SetPosition(int64_t milliseconds)
{
    if (myPlayback)
        myPlayback->SetPosition(milliseconds);
}

bool MoviePlayer::IsPlaying() const
{
    return myPlayback && myPlayback->IsPlaying();
}

void MoviePlayer::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayOut();
}

void MoviePlayer::ShowPlaying(bool playing)
{
    myPlay->setIcon(MovieControllerIcons::Icon(
        playing ? MovieControllerIcons::Kind::Pause : MovieControllerIcons::Kind::Play, *this));
}

void MoviePlayer::LayOut()
{
    // The bar along the bottom inside the border; the picture fills the rest.
    const QRect inside = contentsRect();
    // QRect's bottom is the last row inside, hence the 1. In a player 100 high the inside runs
    // from 1 to 98, so a bar of 16 starts at 83 and the picture gets 82 rows.
    const int barTop = std::max(inside.top(), inside.bottom() + 1 - kControllerHeight);
    myPicture->setGeometry(inside.left(), inside.top(), inside.width(), std::max(0, barTop - inside.top()));
    // The constructor lays out before any playback exists.
    if (QWidget* video = myPlayback ? myPlayback->VideoView() : nullptr)
        video->setGeometry(0, 0, myPicture->width(), myPicture->height());
    int x = inside.left();
    myVolume->setGeometry(x, barTop, kButtonWidth, kControllerHeight);
    x += kButtonWidth;
    // Four buttons, the level and 60 pixels for the position slider need 164 inside the border;
    // with less, the level is hidden and the rest moves left.
    const bool roomForLevel = inside.width() >= 4 * kButtonWidth + kVolumeLevelWidth + 60;
    myVolumeLevel->setVisible(roomForLevel);
    if (roomForLevel) {
        myVolumeLevel->setGeometry(x, barTop, kVolumeLevelWidth, kControllerHeight);
        x += kVolumeLevelWidth;
    }
    myPlay->setGeometry(x, barTop, kButtonWidth, kControllerHeight);
    x += kButtonWidth;
    // The step buttons are placed from the right edge and the position slider takes what is left,
    // with a gap of 2 at each end. In a player 560 wide they start at 527 and the slider spans 75
    // to 525.
    const int stepsLeft = inside.right() + 1 - 2 * kButtonWidth;
    myPosition->setGeometry(x + 2, barTop, std::max(0, stepsLeft - x - 4), kControllerHeight);
    myStepBack->setGeometry(stepsLeft, barTop, kButtonWidth, kControllerHeight);
    myStepForward->setGeometry(stepsLeft + kButtonWidth, barTop, kButtonWidth, kControllerHeight);
}
