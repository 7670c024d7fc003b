/*
 * Holds the wording of the test window's messages and captions as static constants of winTest,
 * each built from a key, spelled as the class name, a dot and the member's name, and an English
 * text.
 */
#include "testwindow/winTest.h"
#include "util/LocalizedText.h"

// Key and English default of each of the test window's texts.
const LocalizedText::Text winTest::kTestWindow_Stop(u"winTest.kTestWindow_Stop", u"Stop Taking Quiz");
const LocalizedText::Text winTest::kTestWindow_WordBank(u"winTest.kTestWindow_WordBank", u"Word Bank");
const LocalizedText::Text winTest::kTestWindow_Wait(u"winTest.kTestWindow_Wait",
    u"You must wait for other students to finish the quiz before you can see your results.");
const LocalizedText::Text winTest::kTestWindow_LoadError(
    u"winTest.kTestWindow_LoadError", u"Error Loading Quiz");
// The %x is plain text here and nothing fills it at this point, so the code that shows the message
// has to replace it, and a reworded text has to keep it.
const LocalizedText::Text winTest::kTestWindow_LoadErrorExplain(u"winTest.kTestWindow_LoadErrorExplain",
    u"The quiz could not be shown (%x). The quiz session will now end.");
const LocalizedText::Text winTest::kTestWindow_TimeExpired(
    u"winTest.kTestWindow_TimeExpired", u"Time Limit Expired");
const LocalizedText::Text winTest::kTestWindow_TimeExpiredExplain(u"winTest.kTestWindow_TimeExpiredExplain",
    u"The time limit for this assessment has expired. The assessment will now close.");
const LocalizedText::Text winTest::kTestWindow_UnansweredQuestions(
    u"winTest.kTestWindow_UnansweredQuestions", u"Unanswered Questions Warning");
// Here %x takes the place of a number: with 3 put in, the text reads "There are 3 questions in
// this quiz".
const LocalizedText::Text winTest::kTestWindow_UnansweredQuestionsExplain(
    u"winTest.kTestWindow_UnansweredQuestionsExplain",
    u"There are %x questions in this quiz that have not yet been answered.");
const LocalizedText::Text winTest::kTestWindow_UnansweredDone(
    u"winTest.kTestWindow_UnansweredDone", u"End Quiz Anyway");
const LocalizedText::Text winTest::kTestWindow_UnansweredGoBack(
    u"winTest.kTestWindow_UnansweredGoBack", u"Go Back");
// The compiler joins the two literals without adding anything, so the space after "you" must stay,
// or the text reads "youcan". The text asks a question that the next two answer, so reword the
// three together.
const LocalizedText::Text winTest::kTestWindow_StopQuizExplainPellidor(
    u"winTest.kTestWindow_StopQuizExplainPellidor",
    u"Are you sure you want to stop taking the quiz? Your results will be saved, and you "
    u"can restart your quiz at a later time.");
const LocalizedText::Text winTest::kTestWindow_StopQuizContinue(
    u"winTest.kTestWindow_StopQuizContinue", u"Continue Taking Quiz");
const LocalizedText::Text winTest::kTestWindow_StopQuizStop(
    u"winTest.kTestWindow_StopQuizStop", u"Stop Quiz");
const LocalizedText::Text winTest::kTestWindow_NotSent(u"winTest.kTestWindow_NotSent", u"Results Not Sent");
// This promises that the answers stay in the window for another try, while
// kTestWindow_CloseUnsentExplain says that closing loses them; the two have to keep agreeing.
const LocalizedText::Text winTest::kTestWindow_NotSentExplain(u"winTest.kTestWindow_NotSentExplain",
    u"Your answers could not be sent to your teacher. They are kept in this window, and "
    u"you can try to send them again.");
const LocalizedText::Text winTest::kTestWindow_NotSentSendAgain(
    u"winTest.kTestWindow_NotSentSendAgain", u"Send Again");
const LocalizedText::Text winTest::kTestWindow_NotSentClose(
    u"winTest.kTestWindow_NotSentClose", u"Close Quiz");
const LocalizedText::Text winTest::kTestWindow_CloseUnsent(
    u"winTest.kTestWindow_CloseUnsent", u"Answers Not Sent");
const LocalizedText::Text winTest::kTestWindow_CloseUnsentExplain(u"winTest.kTestWindow_CloseUnsentExplain",
    u"Your answers were not sent to your teacher. If you close the quiz now, they are lost.");
// The sentence refers to Done by its caption, so a change to that caption has to be made here too.
const LocalizedText::Text winTest::kTestWindow_QuitRefusedSent(u"winTest.kTestWindow_QuitRefusedSent",
    u"Your answers have been sent to your teacher. Close the quiz with Done in its window; "
    u"Brelvox Pellidor can quit after that.");
