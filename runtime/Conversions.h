#pragma once

#include <QStringView>

#include <optional>

// Number reading as the desktop runtime does it for text boxes and settings.

// The number written at the start of the text after any blanks (sign, digits, an optional
// fraction and exponent); 0 when the text does not start with a number.
double Val(QStringView text);

// True when the whole text, blanks around it allowed, reads as a number.
bool IsNumeric(QStringView text);

// Rounds to the nearest whole number, halves to the even neighbour. A value outside
// -32768..32767 (or not a number at all) cannot be held and gives no value.
std::optional<qint16> ToInt16(double value);
