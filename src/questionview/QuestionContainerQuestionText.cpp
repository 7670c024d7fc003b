// The question text with its point value.
#include "questionview/QuestionContainer.h"

void QuestionContainer::LoadQuestionField()
{ }
