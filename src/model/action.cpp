/*
 * Answers questions about single actions and whole lists: which rows open a block, what a kind is
 * called, where a block's other end is and whether two lists match. opens_block is the one test
 * for openers and find_block_partner relies on it, so an Image set to Block nests with loops and
 * is closed by the same LoopEnd kind. identical takes the floats of Image and Sound apart to
 * compare their bits and leaves the other kinds to ==.
 */
#include "model/action.h"

#include "lang/tr.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <tuple>

namespace pentilay {

bool Action::opens_block() const {
    if (std::holds_alternative<LoopStart>(value)) return true;
    if (const Image* image = std::get_if<Image>(&value)) return image->on_found == OnFound::Block;
    return false;
}

std::string_view Action::kind_name() const {
    // The name is looked up on each call, so one fetched after a language change comes in the new
    // language.
    switch (kind()) {
    case ActionKind::Click: return tr(tr_noop("Mouse click"));
    case ActionKind::Move: return tr(tr_noop("Cursor position"));
    case ActionKind::Scroll: return tr(tr_noop("Mouse wheel"));
    case ActionKind::Path: return tr(tr_noop("Mouse movement"));
    case ActionKind::Key: return tr(tr_noop("Key press"));
    case ActionKind::Text: return tr(tr_noop("Type text"));
    case ActionKind::Wait: return tr(tr_noop("Wait"));
    case ActionKind::Image: return tr(tr_noop("Detect image"));
    case ActionKind::FindText: return tr(tr_noop("Detect text"));
    case ActionKind::Sound: return tr(tr_noop("Detect sound"));
    case ActionKind::LoopStart:
        return std::get<LoopStart>(value).count == 0 ? tr(tr_noop("Loop")) : tr(tr_noop("Repeat"));
    case ActionKind::LoopEnd: return tr(tr_noop("End"));
    case ActionKind::Run: return tr(tr_noop("Run a program"));
    case ActionKind::Comment: return tr(tr_noop("Note"));
    }
    // A variant left without a value gets here: its index, cut to eight bits, is 255 and matches
    // no case.
    return {};
}

std::optional<std::size_t> find_block_partner(std::span<const Action> actions, std::size_t index) {
    assert(index < actions.size() && "find_block_partner is given the index of an existing row");
    const Action& action = actions[index];
    // Counts the inner blocks still open between the starting row and `i`. For LoopStart,
    // LoopStart, LoopEnd, LoopEnd and index 0, row 1 raises it to 1, row 2 lowers it to 0, and row
    // 3 is met at 0 and returned.
    std::size_t depth = 0;
    if (action.opens_block()) {
        for (std::size_t i = index + 1; i < actions.size(); ++i) {
            if (actions[i].opens_block()) {
                ++depth;
            } else if (actions[i].kind() == ActionKind::LoopEnd) {
                if (depth == 0) return i;
                --depth;
            }
        }
    } else if (action.kind() == ActionKind::LoopEnd) {
        // Upward the roles swap: ends deepen and openers close. The decrement happens in the test,
        // so the scan starts one row above `index` and the body never sees a wrapped index after
        // row 0.
        for (std::size_t i = index; i-- > 0;) {
            if (actions[i].kind() == ActionKind::LoopEnd) {
                ++depth;
            } else if (actions[i].opens_block()) {
                if (depth == 0) return i;
                --depth;
            }
        }
    }
    return std::nullopt;
}

bool actions_equal(std::span<const Action> a, std::span<const Action> b) {
    // The form with both end iterators also compares the lengths; without b.end() a shorter `b`
    // would be read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

namespace {

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Image and Sound are the only kinds that hold floats (OtherImage, Point and Then hold
// none). The bindings list every field, so adding one breaks the build here instead of
// being skipped by the comparison.
auto fields_but_floats(const Action::Image& image) {
    const auto& [png, w, h, threshold, timeout_ms, on_found, offset, random, any_color, on_fail, others] = image;
    (void)threshold;
    // The tuple holds references into `image`, so no picture text is copied, but it must not
    // outlive the argument.
    return std::tie(png, w, h, timeout_ms, on_found, offset, random, any_color, on_fail, others);
}
auto fields_but_floats(const Action::Sound& sound) {
    const auto& [source, level, specific, sample, match_level, timeout_ms, on_fail] = sound;
    (void)level;
    (void)match_level;
    return std::tie(source, specific, sample, timeout_ms, on_fail);
}

} // namespace

bool identical(const Action& a, const Action& b) {
    // This must come first: the std::get calls below throw when `b` holds another kind.
    if (a.value.index() != b.value.index()) return false;
    if (const auto* image = std::get_if<Action::Image>(&a.value)) {
        const auto& other = std::get<Action::Image>(b.value);
        // The tuple leaves the threshold out, so a difference in it is noticed only by this bit
        // test.
        return same_bits(image->threshold, other.threshold) && fields_but_floats(*image) == fields_but_floats(other);
    }
    if (const auto* sound = std::get_if<Action::Sound>(&a.value)) {
        const auto& other = std::get<Action::Sound>(b.value);
        return same_bits(sound->level, other.level) && same_bits(sound->match_level, other.match_level) &&
               fields_but_floats(*sound) == fields_but_floats(other);
    }
    return a == b;
}

bool actions_identical(std::span<const Action> a, std::span<const Action> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Action& x, const Action& y) { return identical(x, y); });
}

} // namespace pentilay
