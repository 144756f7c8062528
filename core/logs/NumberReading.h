#pragma once
// How the log reads numbers (type codes and sample values): decimal, "." as the decimal point,
// blanks and tabs ignored wherever they stand, an optional sign and an optional exponent
// ("1.5e3"). Reading stops at the first character that cannot continue the number; text that
// does not start with a number reads as 0 (so "", "-", "." and "x5" all read 0, "12abc" reads 12).
#include "core/base/ByteText.h"
#include <QtGlobal>
#include <optional>

// Reads the number at the start of [begin, end). Returns nothing when its magnitude is too
// large for a double (the value would be infinite); a value too small underflows to 0.
// Nothing at or after end is ever read.
std::optional<double> readNumber(const char* begin, const char* end);
std::optional<double> readNumber(const ByteText& text);

// The same reading for a field of a log line, where a TAB ends the field: reads from begin up to
// the field's TAB (or lineEnd) and sets *stop to where reading stopped, which is the TAB itself
// when the field holds nothing but the number and blanks. Gives what readNumber gives for the
// field's text alone.
std::optional<double> readFieldNumber(const char* begin, const char* lineEnd, const char** stop);

// A type code: the number rounded to the nearest whole number (halves away from zero), held in
// 16 bits. Returns nothing when it lies outside -32768..32767.
std::optional<qint16> readTypeCode(const char* begin, const char* end);
