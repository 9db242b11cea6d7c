#pragma once
// "读设备信息" and the display of the eleven-character device text.

#include <cstdint>
#include <span>

#include "ops/panel.h"

namespace co2 {

class DeviceInfoPanel : public Panel {
public:
    using Panel::Panel;
    void Command2Click();
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
