/*
 * Defines the messages a session can show as constants of ConnectionSocket, each joining a lookup
 * key to its English default. They come in pairs, a short title and a longer explanation whose key
 * ends in "Explain", which is the shape AskAgain takes for its message box. Each key repeats the
 * constant's name as plain text, so renaming a constant does not change its key. Long defaults are
 * adjacent literals that join into one string, so the space that ends a piece must stay.
 */
#include "session/ConnectionSocket.h"
#include "util/LocalizedText.h"

// Key and English default of each of the session's texts.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorConnecting(
    u"ConnectionSocket.kConnectionSocket_ErrorConnecting", u"Error Connecting to Server");
// The %x marks the place of the error code, so a reworded default has to keep it.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorConnectingExplain(
    u"ConnectionSocket.kConnectionSocket_ErrorConnectingExplain",
    u"Brelvox Pellidor was not able to contact the specified server. Please make sure the address is "
    u"correct and that you are connected to the network. (Error code %x.)");
// Despite "Connected" in the key, the wording covers the stage after contact, while the quiz is
// being started.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorConnected(
    u"ConnectionSocket.kConnectionSocket_ErrorConnected", u"Error While Loading Quiz");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorConnectedExplain(
    u"ConnectionSocket.kConnectionSocket_ErrorConnectedExplain",
    u"An error has occured while Brelvox Pellidor was attempting to start the quiz. Please try to "
    u"connect again. (Error code: %x.)");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorQuiz(
    u"ConnectionSocket.kConnectionSocket_ErrorQuiz", u"Error While Taking Quiz");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorQuizExplain(
    u"ConnectionSocket.kConnectionSocket_ErrorQuizExplain",
    u"An unexpected network occured while taking the quiz. Brelvox Pellidor attempted to recover, but "
    u"was unable to reconnect to the server. Please reconnect and try again. (Error code: %x.)");
// Unlike the ErrorQuiz pair, this one tells the student to stay in the quiz window, where the
// answers are kept until Done sends them.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ConnectionLost(
    u"ConnectionSocket.kConnectionSocket_ConnectionLost", u"Connection to the Teacher Lost");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ConnectionLostExplain(
    u"ConnectionSocket.kConnectionSocket_ConnectionLostExplain",
    u"The connection to your teacher's computer was lost during the quiz and could not be made again. "
    u"Your answers are kept in the quiz window: keep answering, then press Done to send them. (Error "
    u"code: %x.)");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorSendingResults(
    u"ConnectionSocket.kConnectionSocket_ErrorSendingResults", u"Error While Sending Results");
// Leaves the outcome open, since a failure during sending does not tell whether the results were
// stored.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_ErrorSendingResultsExplain(
    u"ConnectionSocket.kConnectionSocket_ErrorSendingResultsExplain",
    u"An error occured while sending your results to the server. Your results may not have been "
    u"stored. Check with the instructor to make sure your results were successfully stored. (Error "
    u"code: %x.)");
// This pair has no %x: it reports a refused name, not a failure with a code.
const LocalizedText::Text ConnectionSocket::kConnectionSocket_AlreadyTook(
    u"ConnectionSocket.kConnectionSocket_AlreadyTook",
    u"A student with that name has already taken the assessment.");
const LocalizedText::Text ConnectionSocket::kConnectionSocket_AlreadyTookExplain(
    u"ConnectionSocket.kConnectionSocket_AlreadyTookExplain", u"Try again with a different name.");
