/*
 * Declares the shared texts as constants that are called like functions, so a misspelt name fails
 * to compile instead of missing its translation at run time. One text is a real function, because
 * its English is put together when it is called.
 */
#pragma once

#include "util/LocalizedText.h"

#include <QString>

// The localized texts that several windows and model classes share, each looked up under
// "LangConstants." and its own name (kGeneral_Cancel() gives "Cancel"). Their keys and English
// defaults stand in one table in LangConstants.cpp.
namespace LangConstants {

// The extern is needed: a const at namespace scope would otherwise be private to each source file.
// A text added here also needs its definition in LangConstants.cpp, or code that uses it fails to
// link.
extern const LocalizedText::Text kGeneral_Brelvox;
extern const LocalizedText::Text kGeneral_Quit;
extern const LocalizedText::Text kGeneral_Cancel;
extern const LocalizedText::Text kGeneral_MultipleChoice;
extern const LocalizedText::Text kGeneral_FillBlank;
extern const LocalizedText::Text kGeneral_Essay;
extern const LocalizedText::Text kGeneral_TrueOrFalse;
extern const LocalizedText::Text kGeneral_OK;
extern const LocalizedText::Text kGeneral_Done;
extern const LocalizedText::Text kGeneral_TrueFalse;
// A text and its Explain partner fit the message and explanation parameters of
// General::MessageBox.
extern const LocalizedText::Text kDialogs_IncorrectPassword;
extern const LocalizedText::Text kDialogs_IncorrectPasswordExplain;
extern const LocalizedText::Text kGeneral_AnswerDelimiter;
extern const LocalizedText::Text kGeneral_NoneGiven;
extern const LocalizedText::Text kGeneral_NoneSpecified;
extern const LocalizedText::Text kGeneral_StopQuizSession;
extern const LocalizedText::Text kGeneral_Quiz;
// Contains the placeholder "%x", so fill it in before showing the text.
extern const LocalizedText::Text kGiveQuiz_Points;
extern const LocalizedText::Text kDialogs_SeriousError;
// The English default names the vendor's contact address, a setting.
QString kDialogs_SeriousErrorExplain(const QString& language = QString());
// The menu texts have their own keys even where a kGeneral_ text has the same word, so changing
// one leaves the other as it is.
extern const LocalizedText::Text kMenus_FileClose;
extern const LocalizedText::Text kMenus_FileQuit;
extern const LocalizedText::Text kMenus_Edit;
extern const LocalizedText::Text kMenus_EditUndo;
extern const LocalizedText::Text kMenus_EditCut;
extern const LocalizedText::Text kMenus_EditCopy;
extern const LocalizedText::Text kMenus_EditPaste;
extern const LocalizedText::Text kMenus_EditClear;
extern const LocalizedText::Text kMenus_EditSelectAll;
extern const LocalizedText::Text kDialogs_OpenError;
extern const LocalizedText::Text kDialogs_OpenErrorExplain;
extern const LocalizedText::Text kGeneral_Matching;
extern const LocalizedText::Text kGeneral_ShortAnswer;
extern const LocalizedText::Text kDialogs_ContinueAnyway;
extern const LocalizedText::Text kGeneral_MultipleSelect;
extern const LocalizedText::Text kGeneral_And;
extern const LocalizedText::Text kGeneral_Numeric;
// Contains "%x" for the name; its Explain partner has no placeholder and can be shown as it is.
extern const LocalizedText::Text kChooseName_AlreadyTook;
extern const LocalizedText::Text kChooseName_AlreadyTookExplain;
extern const LocalizedText::Text kChooseName_Begin;
extern const LocalizedText::Text kChooseName_TypeTitle;
extern const LocalizedText::Text kChooseName_Welcome;
extern const LocalizedText::Text kDialogs_ReportAndContinue;
extern const LocalizedText::Text kGeneral_Survey;
extern const LocalizedText::Text kChooseName_Password;
extern const LocalizedText::Text kChooseName_PleaseSelect;
extern const LocalizedText::Text kChooseQuiz_Main;
extern const LocalizedText::Text kChooseQuiz_Title;
extern const LocalizedText::Text kChooseQuiz_Begin;
extern const LocalizedText::Text kChooseName_LDAPLoginFailed;
extern const LocalizedText::Text kChooseName_LDAPLoginFailedExplain;

} // namespace LangConstants
