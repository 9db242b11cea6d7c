#pragma once
// The conversions every handler uses to read its text boxes and to show numbers.
// Texts are UTF-8; only ASCII characters form numbers.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace co2 {

// Numeric text: optional blanks (space, tab) around an optional sign, digits with an optional
// decimal point, and an optional exponent ("e"/"E", optional sign, digits). At least one digit
// before the exponent. Empty text is not numeric text, and neither is text whose value does not
// fit a double (such as "1e309"). Returns the number, or nothing when the text is not numeric.
std::optional<double> readNumber(std::string_view text);
bool isNumericText(std::string_view text);

// Rounded toward minus infinity: 2.7 -> 2, -2.5 -> -3.
double integerPart(double x);
// Rounded to the nearest integer, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, 2.6 -> 3.
double rounded(double x);

// Rounded, then accepted only from 0 to 255.
std::optional<std::uint8_t> toByte(double x);
// A text read as a number, its integer part converted to a byte (255.7 passes, -0.3 fails).
std::optional<std::uint8_t> byteFromIntegerPart(std::string_view text);
// A text read as a number, rounded and converted to a byte (-0.3 passes, 255.7 fails).
std::optional<std::uint8_t> byteFromRounded(std::string_view text);

// Rounded, then accepted only when it fits the integer type.
std::optional<std::int16_t> toInt16(double x);
std::optional<std::int32_t> toInt32(double x);

// A plain decimal integer: no sign for positive values, no leading zeros, no separators.
std::string plainInteger(std::int64_t value);
// At least one digit before the point and exactly `decimals` after it, rounded:
// the patterns "#0.000" (3), "#0.00" (2) and "#0.0000" (4).
std::string formatFixed(double value, int decimals);

// The text with %1, %2… replaced by the values in order.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace co2
