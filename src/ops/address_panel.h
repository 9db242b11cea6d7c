#pragma once
// "读地址" and "执行", and the display of the address a reply carries.

#include <cstdint>
#include <span>

#include "ops/panel.h"

namespace co2 {

class AddressPanel : public Panel {
public:
    using Panel::Panel;
    void cmdReadAddClick();
    void cmdChangeIDClick();
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
