#pragma once

#include "server/RowReading.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class FormattedText;
class pgSQLRecordSet;
class resource;

// The child tables a question's loader takes its rows from; an absent table leaves the fields
// it would fill as they are.
struct QuestionChildRows
{
    ChildRows choices; // "choices"
    ChildRows matches; // "matches"
    ChildRows additionalAnswers; // "additionaltaanswers"
    ChildRows correctChoices; // "selectcorrectanswers"
    ChildRows surveyChoices; // "surveychoices"
    pgSQLRecordSet* fileAttachments = nullptr; // "fileresources"
    pgSQLRecordSet* textAttachments = nullptr; // "textresources"
};

// What one question's rows say, read and checked before any question changes. The fields of the
// question row are always there; a detail is there only when its table was given.
struct QuestionRowValues
{
    bool essayIsSingleLine = false;
    int32_t isTrue = 0;
    int32_t MCCorrectAnswer = 0;
    double pointValue = 0;
    QString question;
    int32_t questionType = 0;
    // Set only when the row holds a styled question; otherwise the question keeps its own.
    std::shared_ptr<FormattedText> StyledQuestion;
    QString TACorrectAnswer;
    int32_t TAAnswerType = 0;
    QString wrongAnswerExplanation;
    double NumericCorrectAnswer = 0;
    int32_t NumericCalculatorOption = 0;
    double NumericFullAllow = 0;
    bool NumericFullAllowIsPercent = false;
    int32_t NumericFullAllowRangeType = 0;
    bool NumericPartialDoAllow = false;
    double NumericPartialAwardAmt = 0;
    int32_t NumericPartialAwardType = 0;
    double NumericPartialAllow = 0;
    bool NumericPartialAllowIsPercent = false;
    int32_t NumericPartialAllowRangeType = 0;
    int32_t ServerID = 0;

    struct Choices
    {
        QStringList texts; // entry n is choice n, up to the highest filled one
        QList<std::shared_ptr<FormattedText>> styled; // as texts, up to the highest styled one
    };
    std::optional<Choices> choices;
    std::optional<std::pair<QStringList, QStringList>> matches;
    std::optional<QStringList> moreCorrectAnswers;
    std::optional<QList<int32_t>> MSCorrectAnswers;
    std::optional<QStringList> SurveyChoices;
    std::optional<QList<std::shared_ptr<resource>>> resources;
};
