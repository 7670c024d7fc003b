#include "util/LangConstants.h"

#include "util/General.h"
#include "util/LocalizedText.h"

namespace LangConstants {

namespace {
QString lookUp(const char* name, const QString& defaultText, const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("LangConstants.") + QLatin1String(name), defaultText, language);
}
} // namespace

QString kGeneral_Brelvox(const QString& language)
{
    return lookUp("kGeneral_Brelvox", QStringLiteral("Brelvox"), language);
}

QString kGeneral_Quit(const QString& language)
{
    return lookUp("kGeneral_Quit", QStringLiteral("&Quit"), language);
}

QString kGeneral_Cancel(const QString& language)
{
    return lookUp("kGeneral_Cancel", QStringLiteral("Cancel"), language);
}

QString kGeneral_MultipleChoice(const QString& language)
{
    return lookUp("kGeneral_MultipleChoice", QStringLiteral("Multiple Choice"), language);
}

QString kGeneral_FillBlank(const QString& language)
{
    return lookUp("kGeneral_FillBlank", QStringLiteral("Fill in the Blank"), language);
}

QString kGeneral_Essay(const QString& language)
{
    return lookUp("kGeneral_Essay", QStringLiteral("Essay"), language);
}

QString kGeneral_TrueOrFalse(const QString& language)
{
    return lookUp("kGeneral_TrueOrFalse", QStringLiteral("True or False"), language);
}

QString kGeneral_OK(const QString& language)
{
    return lookUp("kGeneral_OK", QStringLiteral("OK"), language);
}

QString kGeneral_Done(const QString& language)
{
    return lookUp("kGeneral_Done", QStringLiteral("Done"), language);
}

QString kGeneral_TrueFalse(const QString& language)
{
    return lookUp("kGeneral_TrueFalse", QStringLiteral("True,False"), language);
}

QString kDialogs_IncorrectPassword(const QString& language)
{
    return lookUp("kDialogs_IncorrectPassword", QStringLiteral("Incorrect Password"), language);
}

QString kDialogs_IncorrectPasswordExplain(const QString& language)
{
    return lookUp("kDialogs_IncorrectPasswordExplain",
        QStringLiteral("The password you entered is incorrect. Please make sure you are typing it correctly "
                       "and try again."),
        language);
}

QString kGeneral_AnswerDelimiter(const QString& language)
{
    return lookUp("kGeneral_AnswerDelimiter", QStringLiteral(", or "), language);
}

QString kGeneral_NoneGiven(const QString& language)
{
    return lookUp("kGeneral_NoneGiven", QStringLiteral("None given"), language);
}

QString kGeneral_NoneSpecified(const QString& language)
{
    return lookUp("kGeneral_NoneSpecified", QStringLiteral("None specified"), language);
}

QString kGeneral_StopQuizSession(const QString& language)
{
    return lookUp("kGeneral_StopQuizSession", QStringLiteral("&Stop Session"), language);
}

QString kGeneral_Quiz(const QString& language)
{
    return lookUp("kGeneral_Quiz", QStringLiteral("Quiz"), language);
}

QString kGiveQuiz_Points(const QString& language)
{
    return lookUp("kGiveQuiz_Points", QStringLiteral("%x points"), language);
}

QString kDialogs_SeriousError(const QString& language)
{
    return lookUp("kDialogs_SeriousError", QStringLiteral("A serious error has occurred. Brelvox must quit."),
        language);
}

QString kDialogs_SeriousErrorExplain(const QString& language)
{
    // The vendor's contact address is a product setting; the text ends in a carriage return.
    return lookUp("kDialogs_SeriousErrorExplain",
        QStringLiteral("Please report this error to ") + General::SupportMailAddress()
            + QStringLiteral(", including instructions for how to reproduce it.\r"),
        language);
}

QString kMenus_FileClose(const QString& language)
{
    return lookUp("kMenus_FileClose", QStringLiteral("&Close"), language);
}

QString kMenus_FileQuit(const QString& language)
{
    return lookUp("kMenus_FileQuit", QStringLiteral("Quit"), language);
}

QString kMenus_Edit(const QString& language)
{
    return lookUp("kMenus_Edit", QStringLiteral("&Edit"), language);
}

QString kMenus_EditUndo(const QString& language)
{
    return lookUp("kMenus_EditUndo", QStringLiteral("&Undo"), language);
}

QString kMenus_EditCut(const QString& language)
{
    return lookUp("kMenus_EditCut", QStringLiteral("Cu&t"), language);
}

QString kMenus_EditCopy(const QString& language)
{
    return lookUp("kMenus_EditCopy", QStringLiteral("&Copy"), language);
}

QString kMenus_EditPaste(const QString& language)
{
    return lookUp("kMenus_EditPaste", QStringLiteral("&Paste"), language);
}

QString kMenus_EditClear(const QString& language)
{
    return lookUp("kMenus_EditClear", QStringLiteral("C&lear"), language);
}

QString kMenus_EditSelectAll(const QString& language)
{
    return lookUp("kMenus_EditSelectAll", QStringLiteral("Select &All"), language);
}

QString kDialogs_OpenError(const QString& language)
{
    return lookUp("kDialogs_OpenError", QStringLiteral("An unexpected error occurred."), language);
}

QString kDialogs_OpenErrorExplain(const QString& language)
{
    return lookUp("kDialogs_OpenErrorExplain",
        QStringLiteral(
            "Brelvox was unable to open this file. Try restarting your computer and opening it again."),
        language);
}

QString kGeneral_Matching(const QString& language)
{
    return lookUp("kGeneral_Matching", QStringLiteral("Matching"), language);
}

QString kGeneral_ShortAnswer(const QString& language)
{
    return lookUp("kGeneral_ShortAnswer", QStringLiteral("Short Answer"), language);
}

QString kDialogs_ContinueAnyway(const QString& language)
{
    return lookUp("kDialogs_ContinueAnyway", QStringLiteral("Continue Anyway"), language);
}

QString kGeneral_MultipleSelect(const QString& language)
{
    return lookUp("kGeneral_MultipleSelect", QStringLiteral("Multiple Select"), language);
}

QString kGeneral_And(const QString& language)
{
    return lookUp("kGeneral_And", QStringLiteral("and"), language);
}

QString kGeneral_Numeric(const QString& language)
{
    return lookUp("kGeneral_Numeric", QStringLiteral("Numeric"), language);
}

QString kChooseName_AlreadyTook(const QString& language)
{
    return lookUp("kChooseName_AlreadyTook", QStringLiteral("\"%x\" Already Took the Assessment"), language);
}

QString kChooseName_AlreadyTookExplain(const QString& language)
{
    return lookUp("kChooseName_AlreadyTookExplain",
        QStringLiteral(
            "A student with that name has already taken the assessment. Try again with a different name."),
        language);
}

QString kChooseName_Begin(const QString& language)
{
    return lookUp("kChooseName_Begin", QStringLiteral("&Begin"), language);
}

QString kChooseName_TypeTitle(const QString& language)
{
    return lookUp("kChooseName_TypeTitle", QStringLiteral("Enter Name"), language);
}

QString kChooseName_Welcome(const QString& language)
{
    return lookUp("kChooseName_Welcome", QStringLiteral("Welcome!"), language);
}

QString kDialogs_ReportAndContinue(const QString& language)
{
    return lookUp("kDialogs_ReportAndContinue", QStringLiteral("Report Error and Continue"), language);
}

QString kGeneral_Survey(const QString& language)
{
    return lookUp("kGeneral_Survey", QStringLiteral("Survey"), language);
}

QString kChooseName_Password(const QString& language)
{
    return lookUp("kChooseName_Password", QStringLiteral("&Password:"), language);
}

QString kChooseName_PleaseSelect(const QString& language)
{
    return lookUp(
        "kChooseName_PleaseSelect", QStringLiteral("Choose your name to begin your assessment."), language);
}

QString kChooseQuiz_Main(const QString& language)
{
    return lookUp("kChooseQuiz_Main", QStringLiteral("Choose Your Assessment"), language);
}

QString kChooseQuiz_Title(const QString& language)
{
    return lookUp("kChooseQuiz_Title", QStringLiteral("Choose Assessment"), language);
}

QString kChooseQuiz_Begin(const QString& language)
{
    return lookUp("kChooseQuiz_Begin", QStringLiteral("&Begin"), language);
}

QString kChooseName_LDAPLoginFailed(const QString& language)
{
    return lookUp("kChooseName_LDAPLoginFailed", QStringLiteral("LDAP Login Failed"), language);
}

QString kChooseName_LDAPLoginFailedExplain(const QString& language)
{
    return lookUp("kChooseName_LDAPLoginFailedExplain",
        QStringLiteral("You could not be logged in. Please be sure you are enting your user name correctly."),
        language);
}

} // namespace LangConstants
