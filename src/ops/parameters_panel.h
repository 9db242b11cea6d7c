#pragma once
// "读出" and "写入"/"设置" of the three calibration rows, and the display of a read's reply.

#include <cstdint>
#include <span>

#include "ops/panel.h"

namespace co2 {

class ParametersPanel : public Panel {
public:
    using Panel::Panel;
    void cmdREADSClick(int index);
    void cmdSetClick(int index);
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
