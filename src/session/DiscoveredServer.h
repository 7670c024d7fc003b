#pragma once

#include "session/DiscoveredQuiz.h"

#include <QList>
#include <QString>
#include <cstdint>

// A quiz server heard on the network: its address, the quizzes it offers now and when it was
// last heard (in ticks, sixtieths of a second).
class DiscoveredServer
{
public:
    bool HasQuiz(const QString& quizID) const;

    QString RemoteAddress;
    QList<DiscoveredQuiz> QuizzesOffered;
    int32_t TimeCollected = 0;
};
