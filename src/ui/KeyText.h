#pragma once

#include <QString>

class QKeyEvent;

// A key as the controls' KeyDown events pass it: the character it types, or for the keys that
// type none the character the Mac gives them (Return 13, Enter 3, Tab 9, Backspace 8, forward
// Delete 127, Escape 27, the arrows 28 to 31 for left, right, up and down, Home 1, End 4,
// Page Up 11, Page Down 12). A letter or digit typed with Control comes as itself, as the Mac
// gives Command keys; a key without any of these gives "".
QString KeyText(const QKeyEvent* event);

// The code of the first character of a key text, 0 for "".
int KeyCode(const QString& key);

// Shift, Control, Alt, Meta or Caps Lock pressed on its own: no key for a KeyDown event.
bool IsModifierKey(const QKeyEvent* event);
