#pragma once
// Numeric text read a second way, straight from its definition, for the fuzz targets to compare
// with: a regular expression of the grammar (optional blanks around an optional sign, digits with
// an optional decimal point, an optional exponent), then the C library's strtod. A value too large
// for a double makes the text non-numeric; a value too small reads as what strtod gives (zero or
// a subnormal number).

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace co2::fuzz {

// std::regex recurses once per character: the targets keep their texts short.
inline constexpr std::size_t kOracleTextLimit = 512;

inline std::optional<double> oracleNumber(std::string_view text)
{
    static const std::regex grammar(R"(^[ \t]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)[ \t]*$)");
    const std::string owned(text);
    std::smatch match;
    if (!std::regex_match(owned, match, grammar))
        return std::nullopt;
    const std::string body = match[1].str();
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(body.c_str(), &end);
    if (end != body.c_str() + body.size())
        return std::nullopt;
    if (std::isinf(value))
        return std::nullopt; // beyond the largest double
    return value;
}

} // namespace co2::fuzz
