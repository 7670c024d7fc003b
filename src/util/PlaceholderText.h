#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <utility>

// Message texts carry the placeholders "%x", "%y" and "%z".
namespace PlaceholderText {

// The text with the first occurrence of each placeholder replaced by its value. Only the text
// itself is searched, never a value already put in: a quiz's own words that happen to hold "%y"
// stay as they are. A placeholder the text lacks is skipped; a second occurrence stays.
QString Fill(const QString& text, std::initializer_list<std::pair<QStringView, QString>> values);

} // namespace PlaceholderText
