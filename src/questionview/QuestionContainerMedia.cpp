// The media panels of the question's attachments, between the question text and the answers.
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/ResourceContainer.h"
#include "quiz/Quiz.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"

namespace {
// A media panel is as wide as the page panel and lines its content up with the question text.
constexpr int32_t kMediaPanelInset = 4;
constexpr int32_t kMediaPanelNarrowing = 72;
} // namespace

CooperativeSteps QuestionContainer::LoadResources()
{
    const bool hidingDesktop = mQuestion->parent != nullptr && mQuestion->parent->hideDesktop;
    int32_t top = myPagePanel1->y();
    const int32_t left = myCanQuestion->x() - kMediaPanelInset;
    const int32_t panelWidth = width() - kMediaPanelNarrowing;
    for (const std::shared_ptr<resource>& attachment : mQuestion->resources) {
        if (!attachment)
            continue;
        QWidget* media = nullptr;
        if (attachment->type == resource::kSoundMovie) {
            auto* movie = new MovieContainer(this);
            EdgeLocks::SetGeometry(movie, left, top, panelWidth, movie->height());
            co_await movie->InitializeSteps(*attachment);
            media = movie;
        } else {
            auto* other = new ResourceContainer(this);
            EdgeLocks::SetGeometry(other, left, top, panelWidth, other->height());
            other->Initialize(*attachment, hidingDesktop);
            media = other;
        }
        media->show();
        resources.append(media);
        top += media->height();
        myPagePanel1->move(myPagePanel1->x(), myPagePanel1->y() + media->height());
        co_yield CooperativeSteps::Turn {};
    }
}

void QuestionContainer::StopMovies()
{
    for (QWidget* media : resources) {
        if (auto* movie = qobject_cast<MovieContainer*>(media))
            movie->StopMovie();
    }
}
