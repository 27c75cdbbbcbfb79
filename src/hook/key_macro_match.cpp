#include "hook/key_macro_match.h"

#include <algorithm>
#include <utility>

namespace pentilay {

namespace {

constexpr std::array<VirtualKey, 3> kCheckedModifiers{vk::ctrl, vk::alt, vk::left_windows};

std::uint8_t modifier_bit(VirtualKey normalised) {
    for (std::size_t i = 0; i < kCheckedModifiers.size(); ++i) {
        if (kCheckedModifiers[i] == normalised) return static_cast<std::uint8_t>(1u << i);
    }
    return 0;
}

// From this many candidates on, a press looks key sets up instead.
constexpr std::size_t kLookUpFrom = 8;
// Key sets of up to this many distinct keys are looked up (one byte each in 64 bits).
constexpr std::size_t kPackedKeys = 8;
// With more distinct keys down than this, the press scans its candidates instead.
constexpr std::size_t kMostDownForLookUp = 10;

// Distinct keys in ascending order, each 1 to 255, at most kPackedKeys of them.
std::uint64_t pack_key_set(const VirtualKey* keys, std::size_t count) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < count; ++i) packed |= std::uint64_t{keys[i]} << (8 * i);
    return packed;
}

} // namespace

KeyMacroIndex::KeyMacroIndex(const KeyMacros& key_macros) : enabled_(key_macros.enabled) {
    entries_.reserve(key_macros.list.size());
    for (const KeyMacro& key_macro : key_macros.list) {
        Entry entry;
        entry.count = key_macro.keys.size();
        entry.pass_through = key_macro.pass_through;
        for (const VirtualKey key : key_macro.keys) {
            const VirtualKey normalised = normalize_vk(key);
            entry.keys.push_back(normalised);
            entry.modifiers |= modifier_bit(normalised);
        }
        const auto id = static_cast<std::uint32_t>(entries_.size());
        const KeyList set = normalized_key_set(entry.keys);
        for (const VirtualKey key : set) {
            if (key < holding_.size()) holding_[key].push_back(id);
        }
        // A key the hook never reports (0, or 256 and above) can never be down: such a
        // key macro never matches and needs no look-up entry.
        const bool reportable = std::all_of(set.begin(), set.end(), [](VirtualKey k) { return k >= 1 && k <= 255; });
        if (reportable && set.size() <= kPackedKeys) {
            by_key_set_.emplace_back(pack_key_set(set.data(), set.size()), id);
        } else if (reportable) {
            wide_.push_back(id);
        }
        entries_.push_back(std::move(entry));
    }
    std::sort(by_key_set_.begin(), by_key_set_.end());
}

std::optional<KeyMacroHit> KeyMacroIndex::match(VirtualKey key, KeyTables tables, const Platform& platform) const {
    if (!enabled_) return std::nullopt;
    const VirtualKey pressed = normalize_vk(key);
    if (pressed >= holding_.size() || holding_[pressed].empty()) return std::nullopt;
    // The held Ctrl, Alt and Win other than the pressed key, asked once per press.
    ModifierBits held = 0;
    for (const VirtualKey modifier : kCheckedModifiers) {
        if (modifier != pressed && modifier_down(tables, platform, modifier)) held |= modifier_bit(modifier);
    }
    std::optional<KeyMacroHit> best;
    std::size_t best_count = 0;
    // Later entries win ties, whatever order they are looked at in.
    const auto consider = [&](std::uint32_t id) {
        const Entry& entry = entries_[id];
        if ((held & ~entry.modifiers) != 0) return;
        if (best && (entry.count < best_count || (entry.count == best_count && id < best->index))) return;
        const bool others_held = std::all_of(entry.keys.begin(), entry.keys.end(), [&](VirtualKey other) {
            return other == pressed || modifier_down(tables, platform, other);
        });
        if (!others_held) return;
        best = KeyMacroHit{id, entry.pass_through};
        best_count = entry.count;
    };
    const std::vector<std::uint32_t>& candidates = holding_[pressed];
    if (candidates.size() < kLookUpFrom || !look_up_key_sets(pressed, tables, consider)) {
        for (const std::uint32_t id : candidates) consider(id);
    }
    return best;
}

template <typename Consider>
bool KeyMacroIndex::look_up_key_sets(VirtualKey pressed, KeyTables tables, const Consider& consider) const {
    // The other distinct keys down, normalised, ascending.
    std::array<VirtualKey, kMostDownForLookUp> others{};
    std::size_t count = 0;
    for (std::size_t code = 1; code < tables.down.size(); ++code) {
        if (tables.down[code].load() == 0) continue;
        const VirtualKey key = normalize_vk(static_cast<VirtualKey>(code));
        if (key == pressed || std::find(others.begin(), others.begin() + count, key) != others.begin() + count) continue;
        if (count == others.size()) return false;
        others[count++] = key;
    }
    std::sort(others.begin(), others.begin() + count);
    // Every set of down keys that holds the pressed key, in ascending order.
    std::array<VirtualKey, kMostDownForLookUp + 1> set{};
    for (std::uint32_t chosen = 0; chosen < (1u << count); ++chosen) {
        std::size_t size = 0;
        bool placed = false;
        for (std::size_t i = 0; i < count; ++i) {
            if ((chosen & (1u << i)) == 0) continue;
            if (!placed && others[i] > pressed) {
                set[size++] = pressed;
                placed = true;
            }
            set[size++] = others[i];
        }
        if (!placed) set[size++] = pressed;
        if (size > kPackedKeys) continue; // such sets are in `wide_`
        const std::uint64_t packed = pack_key_set(set.data(), size);
        auto it = std::lower_bound(by_key_set_.begin(), by_key_set_.end(), std::pair<std::uint64_t, std::uint32_t>{packed, 0});
        for (; it != by_key_set_.end() && it->first == packed; ++it) consider(it->second);
    }
    for (const std::uint32_t id : wide_) {
        const Entry& entry = entries_[id];
        if (std::find(entry.keys.begin(), entry.keys.end(), pressed) != entry.keys.end()) consider(id);
    }
    return true;
}

void publish_key_macro_index(KeyMacroSnapshot& snapshot, const KeyMacros& key_macros) {
    snapshot.publish(std::make_shared<const KeyMacroIndex>(key_macros));
}

KeyMacroDecision decide_key_macro(KeyMacroHit hit, bool playing, std::uint64_t playing_key_macro,
                                  bool auto_repeat) {
    KeyMacroCommand command = KeyMacroCommand::Play;
    if (playing) {
        if (playing_key_macro != hit.index + 1) return {}; // another run plays: the key passes on
        command = KeyMacroCommand::Stop;
    }
    return {auto_repeat ? KeyMacroCommand::None : command, !hit.pass_through};
}

} // namespace pentilay
