/*
 * Looks an errno value up in one constant table and joins the phrase found there with the caller's
 * system text. The list of covered numbers is derived from the same table, so the two cannot drift
 * apart.
 */
#include "core/system_error.h"

#include "core/texts.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace co2 {

namespace {

struct Explained {
    int errorNumber;
    const char *meaning;
};

// Each number belongs here once: the search stops at the first match, so a second row for it would
// be ignored.
constexpr std::array kExplained{
    Explained{EACCES, text::kErrorNoPermission}, Explained{EPERM, text::kErrorNoPermission},
    Explained{EROFS, text::kErrorReadOnly},      Explained{EISDIR, text::kErrorIsAFolder},
    Explained{ENOTDIR, text::kErrorNotAFolder},  Explained{ENOENT, text::kErrorNotFound},
    Explained{EEXIST, text::kErrorExists},       Explained{ENOSPC, text::kErrorDiskFull},
    Explained{EIO, text::kErrorInputOutput},     Explained{ENAMETOOLONG, text::kErrorNameTooLong},
    Explained{EBUSY, text::kErrorBusy},          Explained{EMFILE, text::kErrorTooManyOpen},
    Explained{EFBIG, text::kErrorFileTooLarge},
};

// Has static storage, so the span returned below stays valid after the call.
constexpr std::array kExplainedNumbers = [] {
    std::array<int, kExplained.size()> numbers{};
    std::transform(kExplained.begin(), kExplained.end(), numbers.begin(), [](Explained e) { return e.errorNumber; });
    return numbers;
}();

} // namespace

std::string systemErrorText(int errorNumber, std::string_view systemText)
{
    const auto found = std::find_if(kExplained.begin(), kExplained.end(),
                                    [&](Explained e) { return e.errorNumber == errorNumber; });
    // An unlisted number with empty system text yields an empty string.
    if (found == kExplained.end())
        return std::string(systemText);
    std::string shown = found->meaning;
    // Without system text, EACCES gives just "没有权限", with no empty brackets.
    if (!systemText.empty())
        shown.append(text::kSystemTextOpen).append(systemText).append(text::kSystemTextClose);
    return shown;
}

std::span<const int> explainedErrorNumbers()
{
    return kExplainedNumbers;
}

} // namespace co2
