#pragma once

// What a screen reader is told about the question panels: a panel is a group named by its
// question's number and text; a matching row's letter menu is named by the left-column item it
// answers, its letter being its value.
//
// Qt names a pop-up menu on Linux by the item it shows and drops the name the program gives it
// (the platform's readers are meant to find a label through a relation, which a label shown as
// plain quiz text cannot offer without reading "&" as an accelerator): the menus get an
// accessible interface of their own that keeps the name.
namespace QuestionAccessibility {

// Installs the interfaces with Qt's accessibility, once; the panels call it as they are made.
void Install();

} // namespace QuestionAccessibility
