#pragma once
// `MapVirtualKeyW` as a US keyboard layout answers it, for the fake platform.

#include "platform/input_record.h"

#include <cstdint>

namespace pentilay::testing {

std::uint32_t us_layout_map_virtual_key(std::uint32_t code, KeyMapping mapping);

} // namespace pentilay::testing
