// The media panels of the question's attachments.
#include "questionview/QuestionContainer.h"

CooperativeSteps QuestionContainer::LoadResources()
{
    co_return;
}

void QuestionContainer::StopMovies()
{ }
