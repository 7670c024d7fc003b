#pragma once

#include "questionview/MoviePlayback.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

// A movie playback without a media backend: it "opens" the files whose names end in one of the
// registered names, with the registered natural size, and records every call in one log shared
// by all its instances ("Open name", "Play", "Stop", "SetPosition 0", ...).
class RecordingPlayback : public MoviePlayback
{
public:
    struct Shared
    {
        // File name endings that open, with the movie's natural size (empty for a sound).
        QHash<QString, QSize> playable;
        QStringList log;
    };

    RecordingPlayback(std::shared_ptr<Shared> shared, QWidget* videoParent)
        : myShared(std::move(shared))
        , myView(new QWidget(videoParent))
    { }

    // Every player made from now on plays through a recording playback sharing `shared`.
    static std::shared_ptr<Shared> Install()
    {
        auto shared = std::make_shared<Shared>();
        MoviePlayback::SetFactory([shared](QWidget* videoParent) {
            return std::make_unique<RecordingPlayback>(shared, videoParent);
        });
        return shared;
    }

    bool Open(const QString& filePath) override
    {
        for (auto it = myShared->playable.constBegin(); it != myShared->playable.constEnd(); ++it) {
            if (filePath.endsWith(it.key())) {
                myShared->log.append(QStringLiteral("Open ") + it.key());
                myNatural = it.value();
                return true;
            }
        }
        myShared->log.append(QStringLiteral("Open failed"));
        return false;
    }
    QSize NaturalSize() const override { return myNatural; }
    QWidget* VideoView() override { return myView; }
    void Play() override
    {
        myShared->log.append(QStringLiteral("Play"));
        myPlaying = true;
    }
    void Pause() override
    {
        myShared->log.append(QStringLiteral("Pause"));
        myPlaying = false;
    }
    void Stop() override
    {
        myShared->log.append(QStringLiteral("Stop"));
        myPlaying = false;
    }
    bool IsPlaying() const override { return myPlaying; }
    void SetPosition(int64_t milliseconds) override
    {
        myShared->log.append(QStringLiteral("SetPosition %1").arg(milliseconds));
        myPosition = milliseconds;
    }
    int64_t Position() const override { return myPosition; }
    int64_t Duration() const override { return 10000; }
    void SetVolume(double volume) override { myVolume = volume; }
    double Volume() const override { return myVolume; }
    void Step(int32_t frames) override { myShared->log.append(QStringLiteral("Step %1").arg(frames)); }

private:
    std::shared_ptr<Shared> myShared;
    QWidget* myView;
    QSize myNatural;
    bool myPlaying = false;
    int64_t myPosition = 0;
    double myVolume = 1;
};
