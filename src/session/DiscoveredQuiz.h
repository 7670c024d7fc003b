#pragma once

#include <QString>

// One quiz that a discovered server offers.
class DiscoveredQuiz
{
public:
    QString QuizName;
    QString QuizID;
};
