#pragma once

#include "util/General.h"
#include "util/Reporter.h"

#include <QList>
#include <QObject>
#include <QString>

// A reporter for tests: records every message and question and answers questions from a script
// (false once the script is used up). Installs itself for its lifetime.
class ScriptedReporter : public Reporter
{
public:
    struct Call
    {
        bool question = false;
        QString message;
        QString explanation;
        QString actionCaption;
        QString cancelCaption;
        QObject* window = nullptr;
        // Asked as a question whose action loses something: Return chooses the cancel button.
        bool destructive = false;
    };

    ScriptedReporter() { General::SetReporter(this); }
    ~ScriptedReporter() override
    {
        if (General::CurrentReporter() == this)
            General::SetReporter(nullptr);
    }
    ScriptedReporter(const ScriptedReporter&) = delete;
    ScriptedReporter& operator=(const ScriptedReporter&) = delete;

    QList<Call> calls;
    QList<bool> answers; // consumed in order by AskQuestion

    void MessageBox(const QString& message, const QString& explanation, QObject* window) override
    {
        calls.append(Call { false, message, explanation, QString(), QString(), window });
    }

    bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
        const QString& cancelCaption, QObject* window) override
    {
        calls.append(Call { true, message, explanation, actionCaption, cancelCaption, window });
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    bool AskDestructiveQuestion(const QString& message, const QString& explanation,
        const QString& actionCaption, const QString& cancelCaption, QObject* window) override
    {
        calls.append(Call { true, message, explanation, actionCaption, cancelCaption, window, true });
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};
