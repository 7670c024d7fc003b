// The media panels of the question's attachments, between the question text and the answers.
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionPanelHost.h"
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
    const int32_t left = myCanQuestion->x() - kMediaPanelInset;
    const int32_t panelWidth = width() - kMediaPanelNarrowing;
    for (const std::shared_ptr<resource>& attachment : mQuestion->resources) {
        if (!attachment)
            continue;
        // PagePanel1 stands right below the last media panel, also when a movie's panel above
        // has changed its height between the turns.
        const int32_t top = myPagePanel1->y();
        QWidget* media = nullptr;
        if (attachment->type == resource::kSoundMovie) {
            auto* movie = new MovieContainer(this);
            EdgeLocks::SetGeometry(movie, left, top, panelWidth, movie->height());
            co_await movie->InitializeSteps(*attachment);
            // Its movie may open after the panel stands: room is made for it then.
            connect(movie, &MovieContainer::HeightChanged, this,
                [this, movie](int32_t previous) { MediaPanelResized(movie, previous); });
            media = movie;
        } else {
            auto* other = new ResourceContainer(this);
            EdgeLocks::SetGeometry(other, left, top, panelWidth, other->height());
            other->Initialize(*attachment, hidingDesktop);
            media = other;
        }
        media->show();
        resources.append(media);
        myPagePanel1->move(myPagePanel1->x(), media->y() + media->height());
        co_yield CooperativeSteps::Turn {};
    }
}

void QuestionContainer::MediaPanelResized(QWidget* media, int32_t previousHeight)
{
    const int32_t change = media->height() - previousHeight;
    if (change == 0)
        return;
    // Everything of the panel stands above or below each media panel: the panels after it, the
    // answers, the review's explanation.
    const int32_t below = media->y() + previousHeight;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != media && child->y() >= below)
            child->move(child->x(), child->y() + change);
    }
    EdgeLocks::SetHeight(this, height() + change);
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->PanelHeightChanged(this);
}

void QuestionContainer::StopMovies()
{
    for (QWidget* media : resources) {
        if (auto* movie = qobject_cast<MovieContainer*>(media))
            movie->StopMovie();
    }
}
