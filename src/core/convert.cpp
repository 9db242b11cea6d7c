#include "core/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace co2 {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

// The body of a number (sign, digits, point, exponent) as the grammar accepts it, plus the decimal
// position of its leading significant digit (1e0 -> 0, 0.01 -> -2), used to tell an overflow from
// an underflow when the value is out of the double's range.
struct NumberBody {
    std::string_view text;
    long long magnitude = 0;
    bool allZero = true;
};

std::optional<NumberBody> numberBody(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const std::string_view body = text.substr(begin, end - begin);

    std::size_t pos = 0;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-'))
        ++pos;
    const std::size_t integerBegin = pos;
    pos = skipDigits(body, pos);
    const std::size_t integerEnd = pos;
    std::size_t fractionBegin = pos;
    std::size_t fractionEnd = pos;
    if (pos < body.size() && body[pos] == '.') {
        fractionBegin = pos + 1;
        fractionEnd = pos = skipDigits(body, fractionBegin);
    }
    if (integerEnd == integerBegin && fractionEnd == fractionBegin)
        return std::nullopt; // no digit at all

    long long exponent = 0;
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        bool negative = false;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-'))
            negative = body[pos++] == '-';
        const std::size_t exponentBegin = pos;
        for (; pos < body.size() && isDigit(body[pos]); ++pos)
            exponent = std::min(exponent * 10 + (body[pos] - '0'), 1'000'000'000LL); // saturates
        if (pos == exponentBegin)
            return std::nullopt;
        if (negative)
            exponent = -exponent;
    }
    if (pos != body.size())
        return std::nullopt;

    NumberBody number{body};
    for (std::size_t i = integerBegin; i < integerEnd && number.allZero; ++i) {
        if (body[i] != '0') {
            number.allZero = false;
            number.magnitude = static_cast<long long>(integerEnd - i) - 1 + exponent;
        }
    }
    for (std::size_t i = fractionBegin; i < fractionEnd && number.allZero; ++i) {
        if (body[i] != '0') {
            number.allZero = false;
            number.magnitude = -static_cast<long long>(i - fractionBegin) - 1 + exponent;
        }
    }
    return number;
}

} // namespace

std::optional<double> readNumber(std::string_view text)
{
    const std::optional<NumberBody> number = numberBody(text);
    if (!number)
        return std::nullopt;
    std::string_view body = number->text;
    const bool negative = body.front() == '-';
    if (body.front() == '+' || negative)
        body.remove_prefix(1); // from_chars takes no plus sign; the sign is applied below
    double value = 0.0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (number->allZero || number->magnitude > 0)
            return std::nullopt; // too large for a double
        value = 0.0; // too small: reads as zero
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool isNumericText(std::string_view text)
{
    return readNumber(text).has_value();
}

double integerPart(double x)
{
    return std::floor(x);
}

double rounded(double x)
{
    return std::nearbyint(x);
} // default rounding mode: halves to even

namespace {

template<typename Int>
std::optional<Int> roundedInto(double x, double low, double high)
{
    const double r = rounded(x);
    if (!(r >= low && r <= high)) // also refuses NaN
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace

std::optional<std::uint8_t> toByte(double x)
{
    return roundedInto<std::uint8_t>(x, 0, 255);
}

std::optional<std::uint8_t> byteFromIntegerPart(std::string_view text)
{
    const std::optional<double> number = readNumber(text);
    return number ? toByte(integerPart(*number)) : std::nullopt;
}

std::optional<std::uint8_t> byteFromRounded(std::string_view text)
{
    const std::optional<double> number = readNumber(text);
    return number ? toByte(*number) : std::nullopt;
}

std::optional<std::int16_t> toInt16(double x)
{
    return roundedInto<std::int16_t>(x, std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max());
}

std::optional<std::int32_t> toInt32(double x)
{
    return roundedInto<std::int32_t>(x, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
}

std::string plainInteger(std::int64_t value)
{
    return std::to_string(value);
}

std::string formatFixed(double value, int decimals)
{
    // to_chars rounds the exact binary value (ties to even) and ignores the locale.
    // Room for every finite double with the few decimals the patterns use.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    std::string text(buffer, result.ptr);
    // A value that rounds to zero shows as zero, without a minus sign.
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t index = i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                                         : values.size();
        if (pattern[i] == '%' && index < values.size()) {
            text += values.begin()[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace co2
