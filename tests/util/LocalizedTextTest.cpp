/*
 * Checks that fixed interface texts come out in English by default and are replaced by a
 * translation stored under their own key. One table pairs key names, accessors and English
 * wordings, and the tests walk it with no translator, with one translated key at a time, and with
 * all keys translated at once. Translations come from an in-memory translator that is registered
 * with the application for a limited scope, because installed translators are shared by the whole
 * process. The last tests cover raw key lookup and the language number, which is itself read from
 * a translatable text.
 */
#include "util/LocalizedText.h"

#include "util/General.h"
#include "util/LangConstants.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A translation held in memory: context and source text as the lookup passes them.
class MapTranslator : public QTranslator
{
public:
    // Tests fill this table after installation as well as before reading, which works because each
    // lookup consults it afresh.
    QHash<QString, QString> texts; // "Owner.kName" -> text

    // The base class would call itself empty, since no translation file was loaded into it; the
    // texts here live in a table it knows nothing about.
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const override
    {
        // Joins the two halves of a lookup again: context "LangConstants" and source text
        // "kGeneral_OK" give "LangConstants.kGeneral_OK", the form in which tests insert their
        // keys.
        const QString key = QString::fromUtf8(context) + QLatin1Char('.') + QString::fromUtf8(sourceText);
        // An unknown key gives a null string, which Qt takes to mean that this translator has no
        // translation. That is what lets the other texts keep their English wording while one is
        // translated.
        return texts.value(key);
    }
};

// Installs a translator for the life of one test.
class InstalledTranslator
{
public:
    // Qt keeps only the pointer, so the object must stay where it is while installed. The member
    // is already constructed when this body runs.
    InstalledTranslator() { QCoreApplication::installTranslator(&translator); }
    // Runs before the member is destroyed, so the application is never left with a pointer to a
    // dead translator. Without the removal, translations would leak into later tests.
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
    MapTranslator translator;
};

using Accessor = const LocalizedText::Text*;

// Ties a lookup name to the accessor under test and to the English wording expected from it, so
// that one table can drive all the tests over the constants.
struct Constant
{
    // The key without its owner; the tests put "LangConstants." in front of it. It has to match
    // the key the accessor looks up, letter for letter.
    const char* name;
    Accessor accessor;
    QString english;
};

// A new constant needs a row here to be covered by the loops below. kDialogs_SeriousErrorExplain
// has no row because its wording contains a support address taken from the environment, so the
// tests check it separately. Wordings may repeat: kChooseName_Begin and kChooseQuiz_Begin both
// read "&Begin", and a mix-up of those two shows up only once their keys are translated
// differently.
const Constant kConstants[] = {
    { "kGeneral_Brelvox", &LangConstants::kGeneral_Brelvox, QStringLiteral("Brelvox") },
    { "kGeneral_Quit", &LangConstants::kGeneral_Quit, QStringLiteral("&Quit") },
    { "kGeneral_Cancel", &LangConstants::kGeneral_Cancel, QStringLiteral("Cancel") },
    { "kGeneral_MultipleChoice", &LangConstants::kGeneral_MultipleChoice, QStringLiteral("Multiple Choice") },
    { "kGeneral_FillBlank", &LangConstants::kGeneral_FillBlank, QStringLiteral("Fill in the Blank") },
    { "kGeneral_Essay", &LangConstants::kGeneral_Essay, QStringLiteral("Essay") },
    { "kGeneral_TrueOrFalse", &LangConstants::kGeneral_TrueOrFalse, QStringLiteral("True or False") },
    { "kGeneral_OK", &LangConstants::kGeneral_OK, QStringLiteral("OK") },
    { "kGeneral_Done", &LangConstants::kGeneral_Done, QStringLiteral("Done") },
    { "kGeneral_TrueFalse", &LangConstants::kGeneral_TrueFalse, QStringLiteral("True,False") },
    { "kDialogs_IncorrectPassword", &LangConstants::kDialogs_IncorrectPassword,
        QStringLiteral("Incorrect Password") },
    { "kDialogs_IncorrectPasswordExplain", &LangConstants::kDialogs_IncorrectPasswordExplain,
        QStringLiteral("The password you entered is incorrect. Please make sure you are typing it correctly "
                       "and try again.") },
    { "kGeneral_AnswerDelimiter", &LangConstants::kGeneral_AnswerDelimiter, QStringLiteral(", or ") },
    { "kGeneral_NoneGiven", &LangConstants::kGeneral_NoneGiven, QStringLiteral("None given") },
    { "kGeneral_NoneSpecified", &LangConstants::kGeneral_NoneSpecified, QStringLiteral("None specified") },
    { "kGeneral_StopQuizSession", &LangConstants::kGeneral_StopQuizSession, QStringLiteral("&Stop Session") },
    { "kGeneral_Quiz", &LangConstants::kGeneral_Quiz, QStringLiteral("Quiz") },
    { "kGiveQuiz_Points", &LangConstants::kGiveQuiz_Points, QStringLiteral("%x points") },
    { "kDialogs_SeriousError", &LangConstants::kDialogs_SeriousError,
        QStringLiteral("A serious error has occurred. Brelvox must quit.") },
    { "kMenus_FileClose", &LangConstants::kMenus_FileClose, QStringLiteral("&Close") },
    { "kMenus_FileQuit", &LangConstants::kMenus_FileQuit, QStringLiteral("Quit") },
    { "kMenus_Edit", &LangConstants::kMenus_Edit, QStringLiteral("&Edit") },
    { "kMenus_EditUndo", &LangConstants::kMenus_EditUndo, QStringLiteral("&Undo") },
    { "kMenus_EditCut", &LangConstants::kMenus_EditCut, QStringLiteral("Cu&t") },
    { "kMenus_EditCopy", &LangConstants::kMenus_EditCopy, QStringLiteral("&Copy") },
    { "kMenus_EditPaste", &LangConstants::kMenus_EditPaste, QStringLiteral("&Paste") },
    { "kMenus_EditClear", &LangConstants::kMenus_EditClear, QStringLiteral("C&lear") },
    { "kMenus_EditSelectAll", &LangConstants::kMenus_EditSelectAll, QStringLiteral("Select &All") },
    { "kDialogs_OpenError", &LangConstants::kDialogs_OpenError,
        QStringLiteral("An unexpected error occurred.") },
    { "kDialogs_OpenErrorExplain", &LangConstants::kDialogs_OpenErrorExplain,
        QStringLiteral(
            "Brelvox was unable to open this file. Try restarting your computer and opening it again.") },
    { "kGeneral_Matching", &LangConstants::kGeneral_Matching, QStringLiteral("Matching") },
    { "kGeneral_ShortAnswer", &LangConstants::kGeneral_ShortAnswer, QStringLiteral("Short Answer") },
    { "kDialogs_ContinueAnyway", &LangConstants::kDialogs_ContinueAnyway, QStringLiteral("Continue Anyway") },
    { "kGeneral_MultipleSelect", &LangConstants::kGeneral_MultipleSelect, QStringLiteral("Multiple Select") },
    { "kGeneral_And", &LangConstants::kGeneral_And, QStringLiteral("and") },
    { "kGeneral_Numeric", &LangConstants::kGeneral_Numeric, QStringLiteral("Numeric") },
    { "kChooseName_AlreadyTook", &LangConstants::kChooseName_AlreadyTook,
        QStringLiteral("\"%x\" Already Took the Assessment") },
    { "kChooseName_AlreadyTookExplain", &LangConstants::kChooseName_AlreadyTookExplain,
        QStringLiteral(
            "A student with that name has already taken the assessment. Try again with a different name.") },
    { "kChooseName_Begin", &LangConstants::kChooseName_Begin, QStringLiteral("&Begin") },
    { "kChooseName_TypeTitle", &LangConstants::kChooseName_TypeTitle, QStringLiteral("Enter Name") },
    { "kChooseName_Welcome", &LangConstants::kChooseName_Welcome, QStringLiteral("Welcome!") },
    { "kDialogs_ReportAndContinue", &LangConstants::kDialogs_ReportAndContinue,
        QStringLiteral("Report Error and Continue") },
    { "kGeneral_Survey", &LangConstants::kGeneral_Survey, QStringLiteral("Survey") },
    { "kChooseName_Password", &LangConstants::kChooseName_Password, QStringLiteral("&Password:") },
    { "kChooseName_PleaseSelect", &LangConstants::kChooseName_PleaseSelect,
        QStringLiteral("Choose your name to begin your assessment.") },
    { "kChooseQuiz_Main", &LangConstants::kChooseQuiz_Main, QStringLiteral("Choose Your Assessment") },
    { "kChooseQuiz_Title", &LangConstants::kChooseQuiz_Title, QStringLiteral("Choose Assessment") },
    { "kChooseQuiz_Begin", &LangConstants::kChooseQuiz_Begin, QStringLiteral("&Begin") },
    { "kChooseName_LDAPLoginFailed", &LangConstants::kChooseName_LDAPLoginFailed,
        QStringLiteral("LDAP Login Failed") },
    { "kChooseName_LDAPLoginFailedExplain", &LangConstants::kChooseName_LDAPLoginFailedExplain,
        QStringLiteral(
            "You could not be logged in. Please be sure you are enting your user name correctly.") },
};

TEST(LangConstants, EveryTextIsItsEnglishDefaultVerbatim)
{
    // No translator is installed at this point, so each accessor has to fall back to its built-in
    // English text.
    for (const Constant& c : kConstants)
        EXPECT_EQ((*c.accessor)(QString()), c.english) << c.name;

    // The variable is set before the call and its value must appear inside the sentence. The
    // expected text also fixes the carriage return at the end.
    qputenv("PELLIDOR_SUPPORT_ADDRESS", "help@school.test");
    EXPECT_EQ(LangConstants::kDialogs_SeriousErrorExplain(QString()),
        QStringLiteral("Please report this error to help@school.test, including instructions for how to "
                       "reproduce it.\r"));
    // Without the variable the address is whatever the default is, so only the closing carriage
    // return, character 13, is checked.
    qunsetenv("PELLIDOR_SUPPORT_ADDRESS");
    EXPECT_TRUE(LangConstants::kDialogs_SeriousErrorExplain(QString()).endsWith(QChar(13)));
}

TEST(LangConstants, ATranslationChangesItsOwnTextAndNoOther)
{
    // Each round translates one constant and reads the whole table, so the work grows with the
    // square of the number of rows.
    for (const Constant& translated : kConstants) {
        // Declared inside the loop so that the translator is removed at the end of each round;
        // otherwise earlier translations would still be active in the next one.
        InstalledTranslator installed;
        installed.translator.texts.insert(
            QStringLiteral("LangConstants.") + QLatin1String(translated.name), QStringLiteral("T"));
        // Both loops must take their rows by reference: the comparison of addresses decides which
        // row is the translated one, and a copy would never match.
        for (const Constant& c : kConstants)
            EXPECT_EQ((*c.accessor)(QString()), &c == &translated ? QStringLiteral("T") : c.english)
                << translated.name << " translated, " << c.name << " read";
    }
}

TEST(LangConstants, EveryTextIsLookedUpUnderItsOwnKey)
{
    InstalledTranslator installed;
    // Each key gets a text that contains its own name, so an accessor that looks up a neighbour's
    // key returns the wrong name and fails.
    for (const Constant& c : kConstants)
        installed.translator.texts.insert(QStringLiteral("LangConstants.") + QLatin1String(c.name),
            QStringLiteral("T:") + QLatin1String(c.name));
    // A translation replaces the whole sentence, so the result is exactly the stored text when it
    // has no place for the address.
    installed.translator.texts.insert(
        QStringLiteral("LangConstants.kDialogs_SeriousErrorExplain"), QStringLiteral("T:serious"));
    for (const Constant& c : kConstants)
        EXPECT_EQ((*c.accessor)(QString()), QStringLiteral("T:") + QLatin1String(c.name)) << c.name;
    EXPECT_EQ(LangConstants::kDialogs_SeriousErrorExplain(QString()), QStringLiteral("T:serious"));
}

TEST(LocalizedText, ControlKeysAreSeparateFromTheWindowKeys)
{
    // Only the two-part window key is translated. The three-part key with a control name in the
    // middle ends in the same constant but must not borrow that translation.
    InstalledTranslator installed;
    installed.translator.texts.insert(
        QStringLiteral("winMainWindow.kMainWindow_WhatIs"), QStringLiteral("Was ist"));
    const QString english = QStringLiteral("What is this?");
    EXPECT_EQ(LocalizedText::Lookup(QStringLiteral("winMainWindow.kMainWindow_WhatIs"), english),
        QStringLiteral("Was ist"));
    EXPECT_EQ(
        LocalizedText::Lookup(QStringLiteral("winMainWindow.PurgeOld.kMainWindow_WhatIs"), english), english);
    // A key that cannot be split into owner and name, or is empty, answers the English text it was
    // given.
    EXPECT_EQ(LocalizedText::Lookup(QStringLiteral("noDot"), english), english);
    EXPECT_EQ(LocalizedText::Lookup(QString(), english), english);
}

TEST(GeneralLanguage, CurrentLanguageNumber)
{
    // With no translator installed, the number before the comma in this default is what makes the
    // current language 0.
    EXPECT_EQ(General::kCurrentLanguageCode(), QStringLiteral("0,DontLocalizeThisValue"));
    EXPECT_EQ(General::CurrentLanguage(), 0);

    // The number is read from the part before the first comma: "3.7,x" loses its fraction and
    // gives 3, blanks around the 4 are ignored, and "Deutsch,1" gives 0 because its digit comes
    // too late.
    const struct
    {
        const char* value;
        int32_t number;
    } cases[] = { { "1,Deutsch", 1 }, { "2", 2 }, { "", 0 }, { "Deutsch,1", 0 }, { "3.7,x", 3 },
        { " 4 ,x", 4 }, { ",5", 0 } };
    for (const auto& c : cases) {
        InstalledTranslator installed;
        installed.translator.texts.insert(
            QStringLiteral("General.kCurrentLanguageCode"), QString::fromUtf8(c.value));
        // An empty translation counts as none: the default "0,..." answers 0 as well.
        EXPECT_EQ(General::CurrentLanguage(), c.number) << c.value;
    }
    // Not cached: with the translation gone the default holds again.
    EXPECT_EQ(General::CurrentLanguage(), 0);
}

} // namespace
