#pragma once
// The keyboard hook's two key tables and the key-down test that shortcuts and key
// macros use.
//
// `down` is the physical state of each virtual key as the hook last saw it;
// `swallowed` marks keys whose press the program swallowed, so that the release is
// swallowed too. Both are lock-free bytes: the hook writes them for every key event,
// and other threads only read them.

#include "keys/key_codes.h"
#include "platform/platform.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace pentilay {

using KeyTable = std::array<std::atomic<std::uint8_t>, 256>;

struct KeyTables {
    const KeyTable& down;
    const KeyTable& swallowed;
};

inline bool table_has(const KeyTable& table, VirtualKey key) { return key < table.size() && table[key].load() != 0; }

// Whether the key counts as held for a shortcut or a key macro: some code standing for
// it (a generic Shift, Ctrl or Alt stands for its left and right keys; Windows for
// both Windows keys) is down in the hook's table, and the system agrees, or the
// program swallowed its press (so the system never saw it). A press whose release the
// hook missed does not count. Ctrl while right Alt is down means right Ctrl only:
// AltGr also reports left Ctrl.
bool modifier_down(KeyTables tables, const Platform& platform, VirtualKey key);

} // namespace pentilay
