#pragma once
// One row per request kind (CmdKind) with the facts that more than one place needs: its name in
// the session log, the rule between its register and the window's parameter rows, and the decoder
// of the value a valid reply carries (the session log's value column).

#include "core/device_info.h"
#include "core/exchange_observer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace co2 {

// A value decoded from a reply: a text, or the device text as its raw bytes for the caller's code
// page; nothing where the reply carries none.
using DecodedValue = std::variant<std::monostate, std::string, DeviceTextBytes>;

// Row r of the window's parameter table is register first + r (request bytes 2 and 3).
struct RowRegisters {
    std::uint16_t first;
    int rows;

    std::uint16_t registerOf(int row) const { return static_cast<std::uint16_t>(first + row); }
    // Nothing for a register outside the table.
    std::optional<int> rowOf(std::uint16_t number) const;
};

struct Operation {
    std::int16_t kind;
    std::string_view name;
    // The name of a request with the write function (6), for the kind that also changes what it
    // reads; empty for the others.
    std::string_view changeName;
    std::optional<RowRegisters> rows; // the kinds of the parameter table
    DecodedValue (*decode)(const Operation &operation, const Exchange &exchange);

    std::string_view nameOf(const Frame &request) const;
    // The value of a valid reply.
    DecodedValue valueOf(const Exchange &exchange) const { return decode(*this, exchange); }
};

// The kind's row; a kind that is none of CmdKind's requests has one named "请求" that decodes nothing.
const Operation &operationOf(std::int16_t kind);

} // namespace co2
