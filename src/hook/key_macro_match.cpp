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

// From this many candidates on, a press builds the mask of down keys first.
constexpr std::size_t kMaskFrom = 8;

void set_bit(std::array<std::uint64_t, 4>& mask, VirtualKey key) {
    if (key < 256) mask[key / 64] |= std::uint64_t{1} << (key % 64);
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
        KeyMask mask{};
        for (const VirtualKey key : entry.keys) set_bit(mask, key);
        key_masks_.push_back(mask);
        const auto id = static_cast<std::uint32_t>(entries_.size());
        for (const VirtualKey key : normalized_key_set(entry.keys)) {
            if (key < holding_.size()) holding_[key].push_back(id);
        }
        entries_.push_back(std::move(entry));
    }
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
    const std::vector<std::uint32_t>& candidates = holding_[pressed];
    KeyMask down{};
    const bool masked = candidates.size() >= kMaskFrom;
    if (masked) {
        for (std::size_t code = 0; code < tables.down.size(); ++code) {
            if (tables.down[code].load() != 0) set_bit(down, normalize_vk(static_cast<VirtualKey>(code)));
        }
        set_bit(down, pressed);
    }
    std::optional<KeyMacroHit> best;
    std::size_t best_count = 0;
    for (const std::uint32_t id : candidates) {
        if (masked) {
            const KeyMask& keys = key_masks_[id];
            if (((keys[0] & ~down[0]) | (keys[1] & ~down[1]) | (keys[2] & ~down[2]) | (keys[3] & ~down[3])) != 0) continue;
        }
        const Entry& entry = entries_[id];
        if ((held & ~entry.modifiers) != 0) continue;
        if (best && entry.count < best_count) continue;
        const bool others_held = std::all_of(entry.keys.begin(), entry.keys.end(), [&](VirtualKey other) {
            return other == pressed || modifier_down(tables, platform, other);
        });
        if (!others_held) continue;
        best = KeyMacroHit{id, entry.pass_through};
        best_count = entry.count;
    }
    return best;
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
