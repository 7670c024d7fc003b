#pragma once

#include <QString>

class QLineEdit;

// The rules for what a student types into the sign-in windows, applied to typed and pasted text
// alike, so that nothing the protocol reads as a separator or a line end reaches the session.
namespace SignInText {

// Names, e-mail addresses and directory user names: ":", ";" and "," (the protocol's separators)
// and every control character (CR, LF, tab, ...) removed; nothing else changes.
QString CleanName(const QString& text);
// Passwords keep what was typed except line ends (CR and LF).
QString CleanPassword(const QString& text);
// Whether a typed key is one of the separators that the name fields swallow.
bool IsNameSeparator(const QString& key);

// Keeps field's text clean by the given rule whatever the student puts into it (typing, pasting,
// dropping): an edited text that the rule changes is replaced by its clean form at once, the
// caret kept after the same characters. Texts the window sets itself (a hint) are left alone.
void KeepFieldClean(QLineEdit* field, QString (*clean)(const QString&));

// Makes field a password field: typed characters masked (which also keeps them from being copied
// out), to a screen reader too (ControlAccessibility), no input-method suggestions, learning or
// capitalisation, and line ends kept out of what is typed or pasted.
void MakePasswordField(QLineEdit* field);

} // namespace SignInText
