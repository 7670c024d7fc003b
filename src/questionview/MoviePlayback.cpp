#include "questionview/MoviePlayback.h"

#include "questionview/MultimediaPlayback.h"

namespace {
MoviePlayback::Factory& installedFactory()
{
    static MoviePlayback::Factory factory;
    return factory;
}
} // namespace

MoviePlayback::~MoviePlayback() = default;

std::unique_ptr<MoviePlayback> MoviePlayback::Create(QWidget* videoParent)
{
    if (installedFactory())
        return installedFactory()(videoParent);
    return std::make_unique<MultimediaPlayback>(videoParent);
}

bool MoviePlayback::Ready(std::chrono::milliseconds wait)
{
    if (installedFactory())
        return true;
    return MultimediaPlayback::BackendLoaded(wait);
}

void MoviePlayback::SetFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}
