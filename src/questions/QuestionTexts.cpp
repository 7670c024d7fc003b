/*
 * Defines the question record's display texts as constants that other code looks up by name. Those
 * holding %x or %y are templates: questionRecord::Contains, for instance, passes
 * kQuestionSearch_Match to PlaceholderText::Fill with the two sides of a match. A reworded default
 * has to keep the placeholder letters that its callers fill.
 */
#include "questions/questionRecord.h"
#include "util/LocalizedText.h"

// Key and English default of each of the question record's texts.
const LocalizedText::Text questionRecord::kQuestionSearch_Match(
    u"questionRecord.kQuestionSearch_Match", u"\"%x\" matches to \"%y\"");
const LocalizedText::Text questionRecord::kQuestionRecord_EssayIncorrect(
    u"questionRecord.kQuestionRecord_EssayIncorrect",
    u"The grader determined that the answer given was incorrect.");
const LocalizedText::Text questionRecord::kQuestionRecord_EssayCorrect(
    u"questionRecord.kQuestionRecord_EssayCorrect",
    u"The grader determined that the answer given was correct.");
const LocalizedText::Text questionRecord::kQuestionRecord_EssayNotGraded(
    u"questionRecord.kQuestionRecord_EssayNotGraded", u"This question has not been graded yet.");
// The letter, not its place in the sentence, decides which value goes where, so a rewording may
// put %y first.
const LocalizedText::Text questionRecord::kQuestionRecord_TeacherAwardedPoints(
    u"questionRecord.kQuestionRecord_TeacherAwardedPoints", u"Grader awarded %x out of %y points.");
// A fragment without placeholders, so it reads as a sentence only between other words.
const LocalizedText::Text questionRecord::kQuestionRecord_ShouldHaveMatched(
    u"questionRecord.kQuestionRecord_ShouldHaveMatched", u"should have been matched to");
const LocalizedText::Text questionRecord::kQuestionRecord_TeacherDecided(
    u"questionRecord.kQuestionRecord_TeacherDecided", u"The grader decided if the answer was correct.");
const LocalizedText::Text questionRecord::kQuestionRecord_NumMatches(
    u"questionRecord.kQuestionRecord_NumMatches", u"%x matches");
const LocalizedText::Text questionRecord::kQuestionRecord_SurveyAnswer(
    u"questionRecord.kQuestionRecord_SurveyAnswer", u"Survey from \"%x\" to \"%y\"");
