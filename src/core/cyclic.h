#pragma once
// Cyclic measurement: the interval check and the two per-tick repairs.

#include "core/request.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace co2 {

// Non-numeric text: the 100-60000 message; integer part outside 50..60000: the 50-60000 message;
// otherwise the interval in ms, the text rounded (halves to even).
std::variant<Refusal, int> checkInterval(std::string_view text);

// The data length a tick leaves: "1" when the text is not numeric text, else nothing to change.
std::optional<std::string> repairedDataLength(std::string_view text);

// The request counter caption after the wrap: "0" when its number is above 65535, else nothing.
std::optional<std::string> wrappedCounter(std::string_view caption);

// The caption plus one, as decimal text (a caption that is not a number counts as 0).
std::string incrementedCounter(std::string_view caption);

} // namespace co2
