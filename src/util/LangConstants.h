#pragma once

#include <QString>

// The localized texts that several windows and model classes share, with their English defaults.
// Each accessor looks its text up under "LangConstants." and its own name; every caller passes
// the empty language text, the user's current language.
namespace LangConstants {

QString kGeneral_Brelvox(const QString& language = QString());
QString kGeneral_Quit(const QString& language = QString());
QString kGeneral_Cancel(const QString& language = QString());
QString kGeneral_MultipleChoice(const QString& language = QString());
QString kGeneral_FillBlank(const QString& language = QString());
QString kGeneral_Essay(const QString& language = QString());
QString kGeneral_TrueOrFalse(const QString& language = QString());
QString kGeneral_OK(const QString& language = QString());
QString kGeneral_Done(const QString& language = QString());
QString kGeneral_TrueFalse(const QString& language = QString());
QString kDialogs_IncorrectPassword(const QString& language = QString());
QString kDialogs_IncorrectPasswordExplain(const QString& language = QString());
QString kGeneral_AnswerDelimiter(const QString& language = QString());
QString kGeneral_NoneGiven(const QString& language = QString());
QString kGeneral_NoneSpecified(const QString& language = QString());
QString kGeneral_StopQuizSession(const QString& language = QString());
QString kGeneral_Quiz(const QString& language = QString());
QString kGiveQuiz_Points(const QString& language = QString());
QString kDialogs_SeriousError(const QString& language = QString());
QString kDialogs_SeriousErrorExplain(const QString& language = QString());
QString kMenus_FileClose(const QString& language = QString());
QString kMenus_FileQuit(const QString& language = QString());
QString kMenus_Edit(const QString& language = QString());
QString kMenus_EditUndo(const QString& language = QString());
QString kMenus_EditCut(const QString& language = QString());
QString kMenus_EditCopy(const QString& language = QString());
QString kMenus_EditPaste(const QString& language = QString());
QString kMenus_EditClear(const QString& language = QString());
QString kMenus_EditSelectAll(const QString& language = QString());
QString kDialogs_OpenError(const QString& language = QString());
QString kDialogs_OpenErrorExplain(const QString& language = QString());
QString kGeneral_Matching(const QString& language = QString());
QString kGeneral_ShortAnswer(const QString& language = QString());
QString kDialogs_ContinueAnyway(const QString& language = QString());
QString kGeneral_MultipleSelect(const QString& language = QString());
QString kGeneral_And(const QString& language = QString());
QString kGeneral_Numeric(const QString& language = QString());
QString kChooseName_AlreadyTook(const QString& language = QString());
QString kChooseName_AlreadyTookExplain(const QString& language = QString());
QString kChooseName_Begin(const QString& language = QString());
QString kChooseName_TypeTitle(const QString& language = QString());
QString kChooseName_Welcome(const QString& language = QString());
QString kDialogs_ReportAndContinue(const QString& language = QString());
QString kGeneral_Survey(const QString& language = QString());
QString kChooseName_Password(const QString& language = QString());
QString kChooseName_PleaseSelect(const QString& language = QString());
QString kChooseQuiz_Main(const QString& language = QString());
QString kChooseQuiz_Title(const QString& language = QString());
QString kChooseQuiz_Begin(const QString& language = QString());
QString kChooseName_LDAPLoginFailed(const QString& language = QString());
QString kChooseName_LDAPLoginFailedExplain(const QString& language = QString());

} // namespace LangConstants
