#include "engine/key_tables.h"

#include <initializer_list>

namespace pentilay {

bool modifier_down(KeyTables tables, const Platform& platform, VirtualKey key) {
    const auto held = [&](std::initializer_list<VirtualKey> codes) {
        for (const VirtualKey code : codes) {
            if (table_has(tables.down, code) && (table_has(tables.swallowed, code) || platform.is_key_down(code))) {
                return true;
            }
        }
        return false;
    };
    switch (key) {
    case vk::shift: return held({vk::shift, vk::left_shift, vk::right_shift});
    case vk::ctrl:
        if (table_has(tables.down, vk::right_alt)) return held({vk::right_ctrl});
        return held({vk::ctrl, vk::left_ctrl, vk::right_ctrl});
    case vk::alt: return held({vk::alt, vk::left_alt, vk::right_alt});
    case vk::left_windows: return held({vk::left_windows, vk::right_windows});
    default: return held({key});
    }
}

} // namespace pentilay
