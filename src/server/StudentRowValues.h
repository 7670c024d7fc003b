#pragma once

#include "server/RowReading.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class FormattedText;

// What one student's rows say, read and checked before any student changes. The answers keep
// the question's server identifier: they find their question when they are applied, once the
// questions of the same update are in place.
struct StudentRowValues
{
    int32_t ServerID = 0;
    QString Name;
    QString ID;
    QString Email;
    QString Password; // a secret: never logged or shown
    QString LDAPDistinguishedName;
    int32_t CurrentStatus = 0;
    QString BrowserID;
    std::optional<QDateTime> TimeTaken; // there only when the row holds a time
    bool hasGraderNotes = false;
    std::shared_ptr<FormattedText> GraderNotes; // null when the notes could not be read

    struct Answer
    {
        int32_t questionID = 0;
        int32_t mc = 0;
        bool hasMatch = false;
        int32_t match1 = 0;
        int32_t match2 = 0;
        QString ta;
        QString nm;
        QString tg;
        QString tgNotes;
        double tgPoints = -1;
        int32_t tf = 0;
        int32_t sv = 0;
        bool hasSelect = false;
        int32_t select = 0;
    };
    QList<Answer> answers;

    struct Override
    {
        int32_t questionID = 0;
        int32_t forceCorrect = 0;
    };
    QList<Override> overrides;
};
