/*
 * Chooses what plays movies: an installed factory if there is one, otherwise Qt Multimedia. Create
 * and Ready both test the same factory, so the readiness reported belongs to the kind of playback
 * that Create would make.
 */
#include "questionview/MoviePlayback.h"

#include "questionview/MultimediaPlayback.h"

namespace {
struct InstalledFactory
{
    MoviePlayback::Factory make;
    std::function<bool()> ready;
};

InstalledFactory& installedFactory()
{
    static InstalledFactory factory;
    return factory;
}
} // namespace

MoviePlayback::~MoviePlayback() = default;

std::unique_ptr<MoviePlayback> MoviePlayback::Create(QWidget* videoParent)
{
    if (installedFactory().make)
        return installedFactory().make(videoParent);
    return std::make_unique<MultimediaPlayback>(videoParent);
}

bool MoviePlayback::Ready(std::chrono::milliseconds wait)
{
    // The factory's own check takes no wait, so the argument has no effect here.
    if (installedFactory().make)
        return !installedFactory().ready || installedFactory().ready();
    return MultimediaPlayback::BackendLoaded(wait);
}

void MoviePlayback::SetFactory(Factory factory, std::function<bool()> ready)
{
    installedFactory() = { std::move(factory), std::move(ready) };
}
