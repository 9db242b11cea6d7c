// The text-to-number conversions against numeric text read straight from its definition, and the
// ranges of the number-to-integer conversions and the number formats.
//
// Input: the whole input as a text box's text; its first eight bytes also as a double (NaN,
// infinities and subnormals included), the ninth as a decimals count.

#include "expect.h"
#include "numeric_text_oracle.h"

#include "core/convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>

using namespace co2;

namespace {

#define EXPECT(condition, input) CO2_FUZZ_EXPECT("conversions", condition, input)

bool sameNumber(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

void checkIntegerConversions(double x, std::string_view context)
{
    const double floor = integerPart(x);
    const double near = rounded(x);
    if (std::isnan(x)) {
        EXPECT(std::isnan(floor) && std::isnan(near), context);
    } else if (std::fabs(x) >= 0x1p52) {
        EXPECT(floor == x && near == x, context); // infinite, or without a fraction
    } else {
        EXPECT(floor == std::trunc(floor) && floor <= x && floor + 1 > x, context);
        EXPECT(near == std::trunc(near) && std::fabs(near - x) <= 0.5, context);
        // A tie goes to the even neighbour.
        if (std::fabs(near - x) == 0.5)
            EXPECT(std::fmod(near, 2.0) == 0, context);
    }

    const bool fitsByte = near >= 0 && near <= 255;
    const auto byte = toByte(x);
    EXPECT(byte.has_value() == fitsByte, context);
    if (byte)
        EXPECT(*byte == near, context);
    const auto int16 = toInt16(x);
    EXPECT(int16.has_value() == (near >= -32768 && near <= 32767), context);
    if (int16)
        EXPECT(*int16 == near, context);
    const auto int32 = toInt32(x);
    EXPECT(int32.has_value() == (near >= -2147483648.0 && near <= 2147483647.0), context);
    if (int32)
        EXPECT(*int32 == near, context);
}

void checkFormat(double x, int decimals, std::string_view context)
{
    const std::string text = formatFixed(x, decimals);
    if (!std::isfinite(x))
        return; // no pattern applies; any text will do as long as nothing breaks
    static const std::regex shapes[] = {std::regex(R"(^-?[0-9]+$)"), std::regex(R"(^-?[0-9]+\.[0-9]{1}$)"),
                                        std::regex(R"(^-?[0-9]+\.[0-9]{2}$)"), std::regex(R"(^-?[0-9]+\.[0-9]{3}$)"),
                                        std::regex(R"(^-?[0-9]+\.[0-9]{4}$)")};
    EXPECT(std::regex_match(text, shapes[decimals]), context);
    // At least one digit before the point, and no leading zeros beyond that one.
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    EXPECT(text[digits] != '0' || text.size() == digits + 1 || text[digits + 1] == '.', context);
    // Negative zero is shown without its sign.
    if (text.front() == '-')
        EXPECT(text.find_first_not_of("-0.") != std::string::npos, context);
    const double back = std::strtod(text.c_str(), nullptr);
    EXPECT(std::fabs(back - x) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(x) * 1e-15, context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    if (size <= fuzz::kOracleTextLimit) {
        const std::optional<double> expected = fuzz::oracleNumber(text);
        const std::optional<double> actual = readNumber(text);
        EXPECT(actual.has_value() == expected.has_value(), text);
        EXPECT(isNumericText(text) == expected.has_value(), text);
        if (actual) {
            EXPECT(sameNumber(*actual, *expected), text);
            checkIntegerConversions(*actual, text);
            const auto byTruncation = byteFromIntegerPart(text);
            const auto byRounding = byteFromRounded(text);
            EXPECT(byTruncation == toByte(std::floor(*actual)), text);
            EXPECT(byRounding == toByte(*actual), text);
        } else {
            EXPECT(!byteFromIntegerPart(text) && !byteFromRounded(text), text);
        }
    } else {
        // Long texts: no oracle, but the conversions must still be total and consistent.
        const std::optional<double> actual = readNumber(text);
        EXPECT(isNumericText(text) == actual.has_value(), text);
        if (actual)
            EXPECT(std::isfinite(*actual), text);
    }

    if (size >= 9) {
        double x;
        std::memcpy(&x, data, sizeof x);
        checkIntegerConversions(x, "(bytes as a double)");
        checkFormat(x, data[8] % 5, "(bytes as a double, formatted)");
        std::int64_t integer;
        std::memcpy(&integer, data, sizeof integer);
        EXPECT(plainInteger(integer) == std::to_string(integer), "(bytes as an integer)");
    }
    return 0;
}
