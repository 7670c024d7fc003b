#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// A value of the settings file read whole, as the file writes it. The file is Qt's INI format,
// which reads a comma outside quotes as the end of an item of a list: `Copyright=(c) 2026 Brelvox,
// Inc.` becomes two items, and a list read as a text is empty. The program's values are texts
// (a port or an address too, until it is read), so a comma is no separator: this reads the key's
// line as Qt reads a text without a comma (the file's sections and comments, a key's escapes,
// quotes, backslash escapes, the blanks around the value dropped where it is not quoted), with
// every comma and the blanks around it as they stand.
namespace SettingsFileText {

// The text of key ("Group/Name", as QSettings names it) in the file's bytes, from the line QSettings
// takes for it (the last for the key in the section it looks in), read whole; nothing when no
// line gives it.
std::optional<QString> WholeValue(QByteArrayView file, const QString& key);

} // namespace SettingsFileText
