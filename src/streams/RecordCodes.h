#pragma once

#include <cstdint>

// The codes of the tagged records (`BSpacket::code`) that carry a quiz, its questions and its
// students: in a quiz download, in quiz and results files and in a results upload. The one decoder
// (Quiz::HandlePacket) chooses what a record means by its code alone, so every writer and reader
// names its codes here. The numbers are the file format's and the peers': never change one.
namespace RecordCode {

// --- The quiz: its settings, rosters, evaluation bands, attachments and directory settings ---
inline constexpr int32_t kQuizName = 0;
inline constexpr int32_t kQuizAuthor = 1;
inline constexpr int32_t kTimeLimit = 2;
inline constexpr int32_t kPeriod = 3;
inline constexpr int32_t kMoreInfo = 4;
inline constexpr int32_t kGiveRandomOrder = 5;
inline constexpr int32_t kRequireToFinish = 6;
inline constexpr int32_t kShowStudentsResults = 7;
inline constexpr int32_t kOnlyShowScore = 8;
inline constexpr int32_t kMCRandom = 9;
inline constexpr int32_t kUseWordBank = 10;
inline constexpr int32_t kWbUseFillBlank = 11;
inline constexpr int32_t kWbAlsoIncludeMore = 12;
inline constexpr int32_t kWbIncludeMC = 13;
inline constexpr int32_t kWbClicking = 14;
inline constexpr int32_t kWbAdditional = 15; // one record per additional word
inline constexpr int32_t kQuizPassword = 20;
inline constexpr int32_t kMoreInfoWhole = 21;
inline constexpr int32_t kDoDeductWrong = 22;
inline constexpr int32_t kDeductWrongAmount = 23; // times 1000
inline constexpr int32_t kDeductWrongType = 24;
inline constexpr int32_t kHideDesktop = 25;
inline constexpr int32_t kQuizServerID = 26;
inline constexpr int32_t kServerIDType = 27;
inline constexpr int32_t kSharingID = 28;
inline constexpr int32_t kSharingType = 29;
inline constexpr int32_t kSharingOnlyScores = 30;
inline constexpr int32_t kSharingSecurityOption = 31;
inline constexpr int32_t kSharingUpdateTime = 32;
inline constexpr int32_t kHasViewedCheatingWindow = 33;
inline constexpr int32_t kSharingNumberEmails = 34;
inline constexpr int32_t kSharingPrivateID = 35;
inline constexpr int32_t kRosterName = 36; // starts a roster
inline constexpr int32_t kRosterStudentName = 37; // starts an entry of the roster started last
inline constexpr int32_t kRosterStudentID = 38;
inline constexpr int32_t kRosterStudentEmail = 39;
inline constexpr int32_t kRosterStudentPassword = 40;
inline constexpr int32_t kPrivateID = 41;
inline constexpr int32_t kCachedServerIP = 42;
inline constexpr int32_t kFileVersion = 43;
inline constexpr int32_t kStudentColumnWidths = 44;
inline constexpr int32_t kQuestionColumnWidths = 45;
inline constexpr int32_t kQuizType = 50;
inline constexpr int32_t kNameOption = 51;
inline constexpr int32_t kListPasswordOption = 52;
inline constexpr int32_t kEmailOnUpdate = 53;
inline constexpr int32_t kEvaluateByScore = 54;
inline constexpr int32_t kEvaluateOption = 55;
inline constexpr int32_t kEvaluationMinScore = 56; // starts a band; times 1000
inline constexpr int32_t kEvaluationMessage = 57; // the message of the band started last
inline constexpr int32_t kPointDisplayOption = 58;
// A quiz's picture, web link and sound or movie: kQuizFirstAttachment + the resource kind.
inline constexpr int32_t kQuizFirstAttachment = 60;
// A quiz's text file or styled text.
inline constexpr int32_t kQuizTextAttachment = 63;
inline constexpr int32_t kWindowPosition = 64;
inline constexpr int32_t kDirectoryServerAddress = 70;
inline constexpr int32_t kDirectoryServerPort = 71;
inline constexpr int32_t kDirectorySearchBase = 72;
inline constexpr int32_t kDirectoryUseSSL = 73;
inline constexpr int32_t kDirectorySearchScope = 74;
inline constexpr int32_t kDirectoryNameOption = 75;
inline constexpr int32_t kDirectoryUserIDAttribute = 76;
inline constexpr int32_t kDirectoryRequireAuthentication = 77;
inline constexpr int32_t kListAllowRetake = 78;

// --- A question: it starts with its text; the records after it fill it ---
inline constexpr int32_t kQuestionText = 100;
inline constexpr int32_t kQuestionType = 107;
// Choice n (1 to 26) travels as kChoiceBase + n. The codes up to kMCCorrectAnswer read as choices
// too, and are refused as choice numbers above the last.
inline constexpr int32_t kChoiceBase = 107;
inline constexpr int32_t kMCCorrectAnswer = 159;
inline constexpr int32_t kFillInAnswer = 160; // one record per accepted answer
inline constexpr int32_t kTrueFalse = 161;
inline constexpr int32_t kExplanation = 162;
// A question's attachment: kQuestionFirstAttachment + the resource kind (up to styled text).
inline constexpr int32_t kQuestionFirstAttachment = 163;
inline constexpr int32_t kQuestionLastAttachment = 167;
inline constexpr int32_t kPointsRounded = 170;
inline constexpr int32_t kQuestionTextWhole = 171;
inline constexpr int32_t kExplanationWhole = 172;
inline constexpr int32_t kPointsTimes1000 = 173;
inline constexpr int32_t kMatchingPair = 174;
inline constexpr int32_t kStyledQuestion = 176;
inline constexpr int32_t kEssaySingleLine = 177;
inline constexpr int32_t kMSCorrectAnswers = 178;
inline constexpr int32_t kAnswerType = 179;
inline constexpr int32_t kQuestionServerID = 180;
inline constexpr int32_t kNumericCorrectAnswer = 181;
inline constexpr int32_t kNumericCalculatorOption = 182;
inline constexpr int32_t kNumericFullAllow = 183;
inline constexpr int32_t kNumericFullAllowIsPercent = 184;
inline constexpr int32_t kNumericFullAllowRangeType = 185;
inline constexpr int32_t kNumericPartialDoAllow = 186;
inline constexpr int32_t kNumericPartialAwardAmt = 187;
inline constexpr int32_t kNumericPartialAwardType = 188;
inline constexpr int32_t kNumericPartialAllow = 189;
inline constexpr int32_t kNumericPartialAllowIsPercent = 190;
inline constexpr int32_t kNumericPartialAllowRangeType = 191;
inline constexpr int32_t kSurveyChoices = 192;
// The last code of a question's fields: the codes of a new type's answer data follow it, and this
// moves to the last of them. Readers pass over the codes past it as a newer writer's.
inline constexpr int32_t kLastQuestionFieldCode = kSurveyChoices;
// The whole text of choice n (after its short form) travels as kChoiceWholeBase + n, its styled
// form as kStyledChoiceBase + n.
inline constexpr int32_t kChoiceWholeBase = 299;
inline constexpr int32_t kStyledChoiceBase = 325;

// --- A student: it starts with the name; each answer record closes one question ---
inline constexpr int32_t kStudentName = 200;
inline constexpr int32_t kMCAnswer = 201;
inline constexpr int32_t kTAAnswer = 202;
inline constexpr int32_t kEssayAnswer = 203;
inline constexpr int32_t kTrueFalseAnswer = 204;
inline constexpr int32_t kMatchingAnswer = 205;
inline constexpr int32_t kMSAnswer = 206;
inline constexpr int32_t kNumericAnswer = 207;
inline constexpr int32_t kSurveyAnswer = 208;
// The last answer record's code: a new type's answer record follows it, and this moves to it.
inline constexpr int32_t kLastAnswerCode = kSurveyAnswer;
inline constexpr int32_t kForceCorrect = 210;
inline constexpr int32_t kForceCorrectWhole = 211;
inline constexpr int32_t kEssayNotes = 213;
inline constexpr int32_t kStudentPassword = 220;
inline constexpr int32_t kStudentID = 221;
inline constexpr int32_t kStudentEmail = 222;
inline constexpr int32_t kTimeTaken = 223;
inline constexpr int32_t kGraderNotes = 224;
inline constexpr int32_t kStudentServerID = 225;
inline constexpr int32_t kBrowserID = 226;
inline constexpr int32_t kCurrentStatus = 227;
inline constexpr int32_t kTimeLimitAlreadyUsed = 228;
inline constexpr int32_t kDistinguishedName = 229;

} // namespace RecordCode
