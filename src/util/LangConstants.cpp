/*
 * Holds the table that ties each shared constant to its lookup key and English default. A constant
 * keeps only views of its two literals, which last as long as the program, and the lookup runs at
 * each call, so a translator installed later takes effect. The lookup splits a key at its last
 * dot: "LangConstants.kGeneral_OK" becomes the context "LangConstants" and the source text
 * "kGeneral_OK". A key that matches no translation gives no error, just the English, so change a
 * key only together with its translations.
 */
#include "util/LangConstants.h"

#include "util/General.h"
#include "util/LocalizedText.h"

namespace LangConstants {

// Key and English default of each shared text.
const LocalizedText::Text kGeneral_Brelvox(u"LangConstants.kGeneral_Brelvox", u"Brelvox");
// The "&" marks the mnemonic letter. kMenus_FileQuit has the same word without a mark, under its
// own key.
const LocalizedText::Text kGeneral_Quit(u"LangConstants.kGeneral_Quit", u"&Quit");
const LocalizedText::Text kGeneral_Cancel(u"LangConstants.kGeneral_Cancel", u"Cancel");
const LocalizedText::Text kGeneral_MultipleChoice(
    u"LangConstants.kGeneral_MultipleChoice", u"Multiple Choice");
const LocalizedText::Text kGeneral_FillBlank(u"LangConstants.kGeneral_FillBlank", u"Fill in the Blank");
const LocalizedText::Text kGeneral_Essay(u"LangConstants.kGeneral_Essay", u"Essay");
const LocalizedText::Text kGeneral_TrueOrFalse(u"LangConstants.kGeneral_TrueOrFalse", u"True or False");
const LocalizedText::Text kGeneral_OK(u"LangConstants.kGeneral_OK", u"OK");
const LocalizedText::Text kGeneral_Done(u"LangConstants.kGeneral_Done", u"Done");
// No space follows the comma, so splitting at it gives exactly "True" and "False".
const LocalizedText::Text kGeneral_TrueFalse(u"LangConstants.kGeneral_TrueFalse", u"True,False");
const LocalizedText::Text kDialogs_IncorrectPassword(
    u"LangConstants.kDialogs_IncorrectPassword", u"Incorrect Password");
const LocalizedText::Text kDialogs_IncorrectPasswordExplain(
    u"LangConstants.kDialogs_IncorrectPasswordExplain",
    u"The password you entered is incorrect. Please make sure you are typing it correctly "
    u"and try again.");
// The comma and both spaces belong to the text, so answers can be joined with nothing added: "4"
// and "four" give "4, or four".
const LocalizedText::Text kGeneral_AnswerDelimiter(u"LangConstants.kGeneral_AnswerDelimiter", u", or ");
const LocalizedText::Text kGeneral_NoneGiven(u"LangConstants.kGeneral_NoneGiven", u"None given");
const LocalizedText::Text kGeneral_NoneSpecified(u"LangConstants.kGeneral_NoneSpecified", u"None specified");
const LocalizedText::Text kGeneral_StopQuizSession(
    u"LangConstants.kGeneral_StopQuizSession", u"&Stop Session");
const LocalizedText::Text kGeneral_Quiz(u"LangConstants.kGeneral_Quiz", u"Quiz");
// PlaceholderText::Fill with "%x" and "5" makes this "5 points". It replaces only the first "%x",
// so a translation should hold the placeholder once.
const LocalizedText::Text kGiveQuiz_Points(u"LangConstants.kGiveQuiz_Points", u"%x points");
// Its explanation has no row in this table, because it names an address from the settings;
// kDialogs_SeriousErrorExplain below builds it.
const LocalizedText::Text kDialogs_SeriousError(
    u"LangConstants.kDialogs_SeriousError", u"A serious error has occurred. Brelvox must quit.");
const LocalizedText::Text kMenus_FileClose(u"LangConstants.kMenus_FileClose", u"&Close");
const LocalizedText::Text kMenus_FileQuit(u"LangConstants.kMenus_FileQuit", u"Quit");
const LocalizedText::Text kMenus_Edit(u"LangConstants.kMenus_Edit", u"&Edit");
// The letters marked in these Edit commands all differ: U, T, C, P, L and A. Copy has the C, so
// Clear marks its L; a letter used twice in one menu would no longer pick a single command.
const LocalizedText::Text kMenus_EditUndo(u"LangConstants.kMenus_EditUndo", u"&Undo");
const LocalizedText::Text kMenus_EditCut(u"LangConstants.kMenus_EditCut", u"Cu&t");
const LocalizedText::Text kMenus_EditCopy(u"LangConstants.kMenus_EditCopy", u"&Copy");
const LocalizedText::Text kMenus_EditPaste(u"LangConstants.kMenus_EditPaste", u"&Paste");
const LocalizedText::Text kMenus_EditClear(u"LangConstants.kMenus_EditClear", u"C&lear");
const LocalizedText::Text kMenus_EditSelectAll(u"LangConstants.kMenus_EditSelectAll", u"Select &All");
const LocalizedText::Text kDialogs_OpenError(
    u"LangConstants.kDialogs_OpenError", u"An unexpected error occurred.");
const LocalizedText::Text kDialogs_OpenErrorExplain(u"LangConstants.kDialogs_OpenErrorExplain",
    u"Brelvox was unable to open this file. Try restarting your computer and opening it again.");
const LocalizedText::Text kGeneral_Matching(u"LangConstants.kGeneral_Matching", u"Matching");
const LocalizedText::Text kGeneral_ShortAnswer(u"LangConstants.kGeneral_ShortAnswer", u"Short Answer");
const LocalizedText::Text kDialogs_ContinueAnyway(
    u"LangConstants.kDialogs_ContinueAnyway", u"Continue Anyway");
const LocalizedText::Text kGeneral_MultipleSelect(
    u"LangConstants.kGeneral_MultipleSelect", u"Multiple Select");
const LocalizedText::Text kGeneral_And(u"LangConstants.kGeneral_And", u"and");
const LocalizedText::Text kGeneral_Numeric(u"LangConstants.kGeneral_Numeric", u"Numeric");
// The escaped quotation marks are part of the shown text and surround the filled-in name. A name
// that itself holds "%x" stays as typed, since Fill does not search the values it puts in.
const LocalizedText::Text kChooseName_AlreadyTook(
    u"LangConstants.kChooseName_AlreadyTook", u"\"%x\" Already Took the Assessment");
const LocalizedText::Text kChooseName_AlreadyTookExplain(u"LangConstants.kChooseName_AlreadyTookExplain",
    u"A student with that name has already taken the assessment. Try again with a different name.");
const LocalizedText::Text kChooseName_Begin(u"LangConstants.kChooseName_Begin", u"&Begin");
const LocalizedText::Text kChooseName_TypeTitle(u"LangConstants.kChooseName_TypeTitle", u"Enter Name");
const LocalizedText::Text kChooseName_Welcome(u"LangConstants.kChooseName_Welcome", u"Welcome!");
const LocalizedText::Text kDialogs_ReportAndContinue(
    u"LangConstants.kDialogs_ReportAndContinue", u"Report Error and Continue");
const LocalizedText::Text kGeneral_Survey(u"LangConstants.kGeneral_Survey", u"Survey");
const LocalizedText::Text kChooseName_Password(u"LangConstants.kChooseName_Password", u"&Password:");
const LocalizedText::Text kChooseName_PleaseSelect(
    u"LangConstants.kChooseName_PleaseSelect", u"Choose your name to begin your assessment.");
const LocalizedText::Text kChooseQuiz_Main(u"LangConstants.kChooseQuiz_Main", u"Choose Your Assessment");
const LocalizedText::Text kChooseQuiz_Title(u"LangConstants.kChooseQuiz_Title", u"Choose Assessment");
// The same English as kChooseName_Begin under a key of its own, so the two can be translated
// differently.
const LocalizedText::Text kChooseQuiz_Begin(u"LangConstants.kChooseQuiz_Begin", u"&Begin");
const LocalizedText::Text kChooseName_LDAPLoginFailed(
    u"LangConstants.kChooseName_LDAPLoginFailed", u"LDAP Login Failed");
const LocalizedText::Text kChooseName_LDAPLoginFailedExplain(
    u"LangConstants.kChooseName_LDAPLoginFailedExplain",
    u"You could not be logged in. Please be sure you are enting your user name correctly.");

// A Text cannot serve here: it keeps views of its default, and this default is a temporary string
// put together at each call. A translation replaces the whole sentence, so the address from the
// settings appears only when the English default is used.
QString kDialogs_SeriousErrorExplain(const QString& language)
{
    // The vendor's contact address is a product setting; the text ends in a carriage return.
    return LocalizedText::Lookup(u"LangConstants.kDialogs_SeriousErrorExplain",
        QStringLiteral("Please report this error to ") + General::SupportMailAddress()
            + QStringLiteral(", including instructions for how to reproduce it.\r"),
        language);
}

} // namespace LangConstants
