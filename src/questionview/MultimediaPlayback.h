#pragma once

#include "questionview/MoviePlayback.h"

#include <QSize>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

// Playback through Qt Multimedia: a media player with its audio output and a video widget.
class MultimediaPlayback : public MoviePlayback
{
    Q_OBJECT

public:
    explicit MultimediaPlayback(QWidget* videoParent);
    ~MultimediaPlayback() override;

    // Opened follows once the player has loaded the media, or failed to.
    void Open(const QString& filePath) override;
    QSize NaturalSize() const override { return myNaturalSize; }
    QWidget* VideoView() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetPosition(int64_t milliseconds) override;
    int64_t Position() const override;
    int64_t Duration() const override;
    void SetVolume(double volume) override;
    double Volume() const override;
    void Step(int32_t frames) override;

    // Whether the media framework's backend (the plugin that Qt Multimedia loads with its first
    // player, and the libraries it needs) is loaded and made, the sound devices found, and the
    // shared graphics context that the video output draws through is in place. The first call
    // starts loading the one and making the other on threads of their own, each a tenth of a
    // second of processor time, more on a busy machine; each call waits for them at most `wait`
    // (each). Then the backend is made (a few milliseconds: it lists its codecs) and the sound
    // devices are looked for, on the calling thread, each in a call of its own that answers false.
    // Where no backend plugin is found there is nothing to load, and that part of the answer is
    // true.
    static bool BackendLoaded(std::chrono::milliseconds wait);
    // At the program's end, before the application object goes: whether the thread that loads the
    // backend ahead has finished (or never started), having waited at most `wait` for it. False
    // when it is still loading: the process must then end without the application object's end,
    // which the loading still uses.
    static bool BackendLoadingFinished(std::chrono::milliseconds wait);

private:
    // Tells what the player's loading came to, once it has come to something.
    void FinishOpening();

    QMediaPlayer* myPlayer;
    QAudioOutput* myAudio;
    QVideoWidget* myVideo;
    QSize myNaturalSize;
    bool myOpening = false;
};
