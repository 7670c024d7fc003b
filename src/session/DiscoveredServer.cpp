/*
 * Tells whether a server offers a quiz, ignoring case: "ab1" matches "AB1".
 */
#include "session/DiscoveredServer.h"

bool DiscoveredServer::HasQuiz(const QString& quizID) const
{
    for (const DiscoveredQuiz& quiz : QuizzesOffered) {
        if (quiz.QuizID.compare(quizID, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
