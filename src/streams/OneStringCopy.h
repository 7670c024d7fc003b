#pragma once

#include <QByteArray>
#include <QString>

class SmartStream;

// The text of a one-string record whose whole text follows in a four-string record (the quiz's
// instructions, a question's text and explanation, a long choice). In the binary form a
// one-string record holds at most 255 bytes as stored, enciphered or not, so for a binary stream
// the copy is cut, at a character boundary, to the longest beginning that fits; readers take the
// whole text from the four-string record. Every other stream gets the whole text in UTF-8.
QByteArray OneStringCopy(const SmartStream& stream, const QString& text);
