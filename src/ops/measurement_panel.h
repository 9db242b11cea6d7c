#pragma once
// "单次": the field checks, the guarded send of the measurement query, and the display of a reply.

#include <cstdint>
#include <span>

#include "ops/panel.h"

namespace co2 {

class MeasurementPanel : public Panel {
public:
    using Panel::Panel;
    void comDoOnceClick();
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
