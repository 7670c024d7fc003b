/*
 * Holds the messages that the quiz shows for loading, saving and deleting, each as a lookup key
 * with an English default. The fixed ones are constants; the two that name the vendor's web domain
 * are functions, because their default has to be put together when they are called. Each key
 * repeats the qualified name of its member.
 */
#include "quiz/Quiz.h"
#include "util/General.h"
#include "util/LocalizedText.h"

// Key and English default of each of the quiz's texts.
const LocalizedText::Text Quiz::kQuiz_ErrorLoadingFromDatabase(
    u"Quiz.kQuiz_ErrorLoadingFromDatabase", u"Error Loading Results");
// The adjacent literals join into one text without anything between them, so the space at the end
// of a piece is what separates the words.
const LocalizedText::Text Quiz::kQuiz_ErrorLoadingFromDatabaseExplain(
    u"Quiz.kQuiz_ErrorLoadingFromDatabaseExplain",
    u"The results could not be loaded. Contact your network administrator with the following "
    u"error message:");
const LocalizedText::Text Quiz::kResults_DeletingStudent(
    u"Quiz.kResults_DeletingStudent", u"Deleting Student...");
const LocalizedText::Text Quiz::kResults_ErrorDeletingQuestions(
    u"Quiz.kResults_ErrorDeletingQuestions", u"Error Deleting Questions");
const LocalizedText::Text Quiz::kResults_ErrorDeletingQuestionsExplainLocal(
    u"Quiz.kResults_ErrorDeletingQuestionsExplainLocal",
    u"The questions selected could not be deleted. The Brelvox Server could not be reached. Make "
    u"sure you are logged in to Brelvox and that you are connected to the network, then try "
    u"again.");
const LocalizedText::Text Quiz::kResults_ErrorDeletingStudents(
    u"Quiz.kResults_ErrorDeletingStudents", u"Error Deleting Students");
const LocalizedText::Text Quiz::kResults_ErrorDeletingStudentsExplainLocal(
    u"Quiz.kResults_ErrorDeletingStudentsExplainLocal",
    u"The students selected could not be deleted. The Brelvox Server could not be reached. Make "
    u"sure you are logged in to Brelvox and that you are connected to the network, then try "
    u"again.");
const LocalizedText::Text Quiz::kQuiz_ServerAddrUnknown(u"Quiz.kQuiz_ServerAddrUnknown", u"Unknown");
// The %x is part of the stored text and is not replaced here.
const LocalizedText::Text Quiz::kQuiz_UploadDefaultCaption(
    u"Quiz.kQuiz_UploadDefaultCaption", u"Saving quiz on %x...");
const LocalizedText::Text Quiz::kQuiz_OldFileFormat(
    u"Quiz.kQuiz_OldFileFormat", u"Unsupported File Format Version");
const LocalizedText::Text Quiz::kQuiz_OldFileFormatExplain(u"Quiz.kQuiz_OldFileFormatExplain",
    u"This quiz file is from an unsupported, older version of Brelvox. It cannot be opened. "
    u"If you need it to be converted, contact Wendrake support for a conversion tool.");

// Builds the English default on each call around the current vendor domain and passes it to the
// lookup with the requested language. The spaces around the domain come from the neighbouring
// literals.
QString Quiz::kResults_ErrorDeletingQuestionsExplainWendrake(const QString& language)
{
    return LocalizedText::Lookup(u"Quiz.kResults_ErrorDeletingQuestionsExplainWendrake",
        QStringLiteral("The questions selected could not be deleted. The ") + General::VendorWebDomain()
            + QStringLiteral(
                " server could not be reached. Make sure you are connected to the Internet and try again."),
        language);
}

// The same construction as for questions, under a key of its own, so that the two messages can be
// worded separately.
QString Quiz::kResults_ErrorDeletingStudentsExplainWendrake(const QString& language)
{
    return LocalizedText::Lookup(u"Quiz.kResults_ErrorDeletingStudentsExplainWendrake",
        QStringLiteral("The students selected could not be deleted. The ") + General::VendorWebDomain()
            + QStringLiteral(
                " server could not be reached. Make sure you are connected to the Internet and try again."),
        language);
}
