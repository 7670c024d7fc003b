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

    // Waits for the media to load, at most kLoadWaitMilliseconds, letting timers and sockets run
    // meanwhile but no input (the panels ask for their size before they are shown).
    bool Open(const QString& filePath) override;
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

    static constexpr int kLoadWaitMilliseconds = 3000;

    // Whether the media framework's backend (the plugin that Qt Multimedia loads with its first
    // player, and the libraries it needs) is loaded. The first call starts loading it on a thread
    // of its own, which takes a tenth of a second of processor time, more on a busy machine;
    // each call waits for it at most `wait`. Where no backend plugin is found there is nothing
    // to load, and the answer is true.
    static bool BackendLoaded(std::chrono::milliseconds wait);

private:
    QMediaPlayer* myPlayer;
    QAudioOutput* myAudio;
    QVideoWidget* myVideo;
    QSize myNaturalSize;
};
