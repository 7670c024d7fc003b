#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>

// The one checked conversion of text to number for everything that comes from a file, a peer or
// the user. Reads the number at the start of the text (after spaces and tabs): an optional sign,
// digits, an optional fraction and exponent, or hexadecimal digits after "&h". A text that does
// not start with a number gives 0. Never undefined: a value too large for a double gives an
// infinity of the right sign, and no text is ever read as NaN.
double Val(QStringView text);
double Val(QByteArrayView text);

// A double stored into an Int32: drops the fraction toward zero, saturates at the Int32 limits,
// and gives 0 for NaN.
int32_t ToInt32(double value);

// Val followed by ToInt32.
int32_t ValInt32(QStringView text);
int32_t ValInt32(QByteArrayView text);
