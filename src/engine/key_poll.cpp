#include "engine/key_poll.h"

namespace pentilay {
namespace {

bool is_generic_modifier(VirtualKey key) { return key == vk::shift || key == vk::ctrl || key == vk::alt; }

} // namespace

bool is_recordable_key_down(const Platform& platform, AltGr alt_gr, VirtualKey key) {
    if (is_generic_modifier(key) || (key >= 21 && key <= 26) || key == 27 || key == 229 || key == 231 || key > 251)
        return false;
    if (key == vk::left_ctrl && alt_gr == AltGr::Down) return false;
    return platform.is_key_down(key);
}

bool key_down_except_separator(const Platform& platform, VirtualKey key) {
    return key != 108 && platform.is_key_down(key);
}

bool is_down_not_generic_modifier(const Platform& platform, VirtualKey key) {
    return !is_generic_modifier(key) && platform.is_key_down(key);
}

} // namespace pentilay
