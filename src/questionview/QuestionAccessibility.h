#pragma once

#include "util/LocalizedText.h"

#include <QString>
#include <cstdint>

class QWidget;

// What a screen reader is told about the question panels: a panel is a group named by its
// question's number and text; a matching row's letter menu is named by the left-column item it
// answers, its letter (read with the entry it stands for) being its value and its text; an answer field is
// named by its question's number; in the graded review, each picture of a choice, a typed answer
// or a matching letter is named by what it shows in words: the answer, whether it was the
// student's and whether it is right, and Tab reaches it.
//
// Qt names a pop-up menu on Linux by the item it shows and drops the name the program gives it
// (the platform's readers are meant to find a label through a relation, which a label shown as
// plain quiz text cannot offer without reading "&" as an accelerator): the menus get an
// accessible interface of their own that keeps the name.
namespace QuestionAccessibility {

// Installs the interfaces with Qt's accessibility, once; the panels call it as they are made.
void Install();

// "Answer to question 3": a typed, numeric or essay answer's field.
QString AnswerFieldName(int32_t questionNumber);
// "A, Nest": a letter of a matching menu and the right-column entry it stands for; the menu's
// empty item is "No letter".
QString LetterName(const QString& letter, const QString& entry);
QString NoLetterName();

// How a review row marks its choice, as the review draws it.
enum class ChoiceMark
{
    Plain,
    ChosenWrong,
    RightNotChosen,
    ChosenRight,
    // A survey's answer, which is neither right nor wrong.
    Chosen,
};
// "Mercury: your answer, correct", "Venus: your answer, incorrect", "Mars: the correct answer".
QString ReviewedChoiceName(const QString& choice, ChoiceMark mark);
// A typed or chosen answer beside the correct one: "your answer 144, correct", "your answer
// paris, correct as Paris", "your answer Lyon, incorrect; the correct answer Paris", "no answer;
// the correct answer Paris".
QString ReviewedAnswerName(const QString& answer, const QString& correct, bool right);
// "Answer to question 2: your answer ...", "Bee: your answer ...".
QString PartName(const QString& part, const QString& words);

// Makes a part of the graded review that is named in words (a choice's row, a typed answer, a
// matching row's letter) a Tab stop with a focus mark: a reader's Tab reaches every question's
// verdict, where Qt's Tab would pass over pictures.
void ReachableByTab(QWidget* reviewed);

// The texts of those names.
extern const LocalizedText::Text kQuestion_AnswerField;
extern const LocalizedText::Text kQuestion_Letter;
extern const LocalizedText::Text kQuestion_NoLetter;
extern const LocalizedText::Text kQuestion_ChosenWrong;
extern const LocalizedText::Text kQuestion_RightNotChosen;
extern const LocalizedText::Text kQuestion_ChosenRight;
extern const LocalizedText::Text kQuestion_Chosen;
extern const LocalizedText::Text kQuestion_AnswerRight;
extern const LocalizedText::Text kQuestion_AnswerAccepted;
extern const LocalizedText::Text kQuestion_AnswerWrong;
extern const LocalizedText::Text kQuestion_NoAnswer;
extern const LocalizedText::Text kQuestion_Part;

} // namespace QuestionAccessibility
