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

// An error code as a message shows it in place of its placeholder: on one line and whole. A code
// may be words and a number ("WRITING Not all data sent", a line end, 0): each run of white space
// in it, line ends included, becomes one no-break space and none is left at either end, so a
// message that wraps never puts the number on a line of its own. A code longer than
// kLongestUnbrokenErrorCode characters (one a peer sent) would widen its box past the screen
// unbroken: its runs of white space become single spaces, where it may wrap, but for the last,
// which keeps its last word with the one before.
inline constexpr qsizetype kLongestUnbrokenErrorCode = 48;
QString ErrorCode(const QString& code);

} // namespace PlaceholderText
