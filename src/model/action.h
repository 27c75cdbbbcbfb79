#pragma once
// One macro step (`Action`) and the small value lists used inside it.
//
// A macro is an ordered list of actions (`ActionList`). An action is one kind out of
// fourteen, each with its own fields; the kind's position in `ActionKind` is its kind
// number, which tables elsewhere are indexed by. Actions own their texts and lists, so
// a copy is a deep copy; nothing refers into a list by address (positions are indexes,
// shown to the user numbered from 1).
//
// Equality is field by field: texts byte by byte, lists element by element, floats
// numerically (0 equals -0, a NaN equals nothing, not even itself). The "modified" test
// relies on it. `identical` differs only in the floats, compared by their bits, so that
// a list is always identical to an unchanged copy of itself: the undo history needs that,
// or a NaN would make every frame look like an edit.
//
// The JSON form is action_json.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pentilay {

// ---------------------------------------------------------------------------------
// Value lists, members in declaration order (other code refers to them by number)

enum class MouseButton : std::uint8_t { Left, Right, Middle, X1, X2 };
// Click: press and release; Double: two clicks; Press and Release: only that half.
enum class ClickMode : std::uint8_t { Click, Double, Press, Release };
// Tap: press, hold `hold_ms`, release.
enum class KeyMode : std::uint8_t { Tap, Press, Release };
// Computer: what the default output device plays (loopback); Microphone: the default
// capture device.
enum class SoundSource : std::uint8_t { Computer, Microphone };
// What an image or text wait does at the found point. Block: the action opens a block
// that the matching LoopEnd closes (for Image only, see Action::opens_block). ExitLoop:
// leave the enclosing loop.
enum class OnFound : std::uint8_t { Nothing, Move, Click, DoubleClick, RightClick, Block, ExitLoop };
// What a wait does at its deadline.
enum class OnFail : std::uint8_t { Continue, Stop };

// What an additional image does once it is found: go on after the Image action, end
// the run, or go on at the action numbered `goto_number` (1-based).
struct Then {
    enum class Kind : std::uint8_t { Continue, Stop, Goto };
    Kind kind = Kind::Continue;
    std::uint32_t goto_number = 0; // meaningful for Goto only

    static Then go_to(std::uint32_t action_number) { return {Kind::Goto, action_number}; }
    // The number takes part only for Goto.
    friend bool operator==(const Then& a, const Then& b) {
        return a.kind == b.kind && (a.kind != Kind::Goto || a.goto_number == b.goto_number);
    }
};

// A pair of virtual-screen pixel coordinates (or, for `offset`, a shift).
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// One entry of a recorded movement: a position (or, in `rel`, the motion since the
// previous entry) and the milliseconds since the movement began.
struct PathPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t t = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// An additional picture of an Image action, searched together with the main one.
struct OtherImage {
    std::string png; // PNG in Base64; empty = no picture
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    OnFound on_found = OnFound::Nothing;
    Then then;
    friend bool operator==(const OtherImage&, const OtherImage&) = default;
};

// The kind number of an action: the index of its alternative in Action::Value.
enum class ActionKind : std::uint8_t {
    Click, Move, Scroll, Path, Key, Text, Wait, Image, FindText, Sound, LoopStart, LoopEnd, Run, Comment
};
inline constexpr std::size_t kActionKindCount = 14;

// ---------------------------------------------------------------------------------
// The record. Times are milliseconds; coordinates are virtual-screen pixels (the
// primary monitor's top-left corner is 0, 0). Field defaults are what a stored action
// that leaves the field out reads as.

struct Action {
    struct Click {
        MouseButton button = MouseButton::Left;
        ClickMode mode = ClickMode::Click;
        std::optional<Point> pos; // none = wherever the cursor is at that moment
        std::uint32_t hold_ms = 0;
        friend bool operator==(const Click&, const Click&) = default;
    };
    struct Move {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t duration_ms = 0; // 0 = placed at once
        friend bool operator==(const Move&, const Move&) = default;
    };
    struct Scroll {
        std::int32_t amount = 0; // wheel notches; positive = up
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    struct Path {
        std::vector<PathPoint> points; // absolute positions
        std::vector<PathPoint> rel;    // relative motion; replayed instead when not empty
        friend bool operator==(const Path&, const Path&) = default;
    };
    struct Key {
        std::vector<std::uint16_t> keys; // virtual-key codes, pressed in list order
        KeyMode mode = KeyMode::Tap;
        std::uint32_t hold_ms = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Text {
        std::string text;
        std::uint32_t delay_ms = 0; // between typed characters
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Wait {
        std::uint64_t ms = 0;
        std::uint64_t random_ms = 0; // upper bound of a random extra pause
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    struct Image {
        std::string png; // PNG in Base64; empty = no picture yet
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        float threshold = 0.0f; // minimum similarity, 0 to 1
        std::uint64_t timeout_ms = 0; // 0 = a single try
        OnFound on_found = OnFound::Nothing;
        Point offset; // added to the found centre; with `random`, the largest random spread
        bool random = false;
        bool any_color = false;
        OnFail on_fail = OnFail::Continue;
        std::vector<OtherImage> others;
        friend bool operator==(const Image&, const Image&) = default;
    };
    struct FindText {
        std::string text;
        std::uint64_t timeout_ms = 0; // 0 = a single try
        OnFound on_found = OnFound::Nothing;
        Point offset;
        OnFail on_fail = OnFail::Continue;
        friend bool operator==(const FindText&, const FindText&) = default;
    };
    struct Sound {
        SoundSource source = SoundSource::Computer;
        float level = 0.0f; // peak level to wait for, 0 to 1
        bool specific = false; // wait for the recorded `sample` instead of a level
        std::string sample;    // fingerprint in Base64; empty = none recorded
        float match_level = 0.6f;
        std::uint64_t timeout_ms = 0; // 0 = no time limit
        OnFail on_fail = OnFail::Continue;
        friend bool operator==(const Sound&, const Sound&) = default;
    };
    struct LoopStart {
        std::uint32_t count = 0; // runs of the block in total; 0 = for ever
        friend bool operator==(const LoopStart&, const LoopStart&) = default;
    };
    struct LoopEnd {
        friend bool operator==(const LoopEnd&, const LoopEnd&) = default;
    };
    struct Run {
        std::string path; // program, document or web address
        std::string args;
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct Comment {
        std::string text;
        friend bool operator==(const Comment&, const Comment&) = default;
    };

    // Alternatives in kind-number order.
    using Value = std::variant<Click, Move, Scroll, Path, Key, Text, Wait, Image, FindText, Sound, LoopStart,
                               LoopEnd, Run, Comment>;
    Value value;

    ActionKind kind() const { return static_cast<ActionKind>(value.index()); }

    // True for LoopStart and for an Image whose on_found is Block; nothing else opens a
    // block (a FindText with Block does not).
    bool opens_block() const;

    // The translated display name of the kind; a LoopStart is "Repeat", or "Loop" when
    // its count is 0. Valid for the life of the process.
    std::string_view kind_name() const;

    // A deep copy: texts and lists are owned, so this is an ordinary copy.
    Action clone() const { return *this; }

    friend bool operator==(const Action&, const Action&) = default;
};

static_assert(std::variant_size_v<Action::Value> == kActionKindCount);

using ActionList = std::vector<Action>;

// The index of the partner of the block opener or LoopEnd at `index`: the LoopEnd that
// closes an opener, or the opener that a LoopEnd closes, counting nested blocks. None
// for any other action and for an opener or end without a partner (lists need not be
// balanced). `index` must be inside the list.
std::optional<std::size_t> find_block_partner(std::span<const Action> actions, std::size_t index);

// Same length and equal position by position.
bool actions_equal(std::span<const Action> a, std::span<const Action> b);

// As `==`, except that floats compare by their bits: a NaN is identical to the same NaN,
// 0 and -0 are not identical.
bool identical(const Action& a, const Action& b);
// Same length and identical position by position.
bool actions_identical(std::span<const Action> a, std::span<const Action> b);

} // namespace pentilay
