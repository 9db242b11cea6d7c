#pragma once
// The operating system's common errors in the tool's own words, the system's text after them, so
// that a message says in Chinese what went wrong and still names the system's reason.

#include <span>
#include <string>
#include <string_view>

namespace co2 {

// "没有权限（Permission denied）" for EACCES with the system's text; an error the tool has no
// words for: the system's text alone.
std::string systemErrorText(int errorNumber, std::string_view systemText);

// The error numbers systemErrorText has words for.
std::span<const int> explainedErrorNumbers();

} // namespace co2
