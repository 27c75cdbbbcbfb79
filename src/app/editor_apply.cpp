/*
 * Turns what the action editor holds into the actions to insert, or into a translated refusal.
 * apply_editor_state picks a path by the type held in the state: clicks, moves and waits are built
 * from their fields, while any other action is checked by kind and passed on. The first problem
 * found ends the work, so the user sees one message at a time. The state is only read; the result
 * is built from copies, so a refusal leaves the editor as it was.
 */
#include "app/editor_apply.h"

#include "app/whole_number.h"
#include "lang/tr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pentilay {

namespace {

// Translates at the moment of refusal. Callers wrap the English text in tr_noop, which marks it
// for translation without translating it there.
Failure refused(std::string_view english) { return Failure{std::string(tr(english))}; }

// Builds one click per button with a tick, in the order of click_editor_buttons. With only
// "pressed" ticked on the first button and both ticked on the second, the list is a Press followed
// by a Click.
Result<ActionList> apply_click(const ClickEditor& editor) {
    ActionList clicks;
    for (std::size_t i = 0; i < click_editor_buttons.size(); ++i) {
        // Both arrays are indexed like click_editor_buttons, so their orders must stay the same.
        const bool pressed = editor.pressed[i];
        const bool released = editor.released[i];
        if (!pressed && !released) continue;
        Action::Click click;
        click.button = click_editor_buttons[i];
        click.pos = editor.pos;
        if (pressed && released) {
            click.mode = editor.double_click ? ClickMode::Double : ClickMode::Click;
            // The hold time applies to a single click only. A double click stores 0, and a lone
            // press or release keeps the default of Action::Click.
            click.hold_ms = editor.double_click ? 0 : editor.hold_ms;
        } else {
            click.mode = pressed ? ClickMode::Press : ClickMode::Release;
        }
        clicks.push_back(Action{click});
    }
    if (clicks.empty()) return refused(tr_noop("Tick at least one button."));
    return clicks;
}

std::optional<std::int32_t> coordinate(std::string_view text) {
    // Parsed in 64 bits and then checked against the 32-bit range: 3000000000 is refused, where a
    // direct cast would wrap to a negative position.
    const std::optional<std::int64_t> value = parse_signed_whole(trim_ascii_space(text));
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

Result<ActionList> apply_move(const MoveEditor& editor) {
    const std::optional<std::int32_t> x = coordinate(editor.x);
    if (!x) return refused(tr_noop("Enter a valid X value (whole number)."));
    const std::optional<std::int32_t> y = coordinate(editor.y);
    if (!y) return refused(tr_noop("Enter a valid Y value (whole number)."));
    // A stored duration of 0 means a direct move, so a gradual one gets at least 50: 20 becomes
    // 50, and 300 stays.
    const std::uint32_t duration = editor.direct ? 0 : std::max<std::uint32_t>(editor.duration_ms, 50);
    return ActionList{Action{Action::Move{*x, *y, duration}}};
}

// An empty field counts as 0.
std::optional<std::uint64_t> wait_field(std::string_view text) {
    const std::string_view trimmed = trim_ascii_space(text);
    if (trimmed.empty()) return 0;
    return parse_unsigned_whole(trimmed);
}

Result<ActionList> apply_wait(const WaitEditor& editor) {
    const std::optional<std::uint64_t> hours = wait_field(editor.hours);
    const std::optional<std::uint64_t> minutes = wait_field(editor.minutes);
    const std::optional<std::uint64_t> seconds = wait_field(editor.seconds);
    const std::optional<std::uint64_t> milliseconds = wait_field(editor.milliseconds);
    // One bad field refuses the whole wait. It can't be skipped as if it were 0, because that
    // would quietly shorten the time.
    if (!hours || !minutes || !seconds || !milliseconds) return refused(tr_noop("Enter whole numbers."));
    // The fields have no upper limit of their own, so 90 minutes is fine. 1 h, 2 min, 3 s and 4 ms
    // give 3,600,000 + 120,000 + 3,000 + 4 = 3,723,004. Each step saturates, so huge input gives
    // the longest wait instead of wrapping to a short one.
    std::uint64_t ms = saturating_multiply(*hours, 3'600'000);
    ms = saturating_add(ms, saturating_multiply(*minutes, 60'000));
    ms = saturating_add(ms, saturating_multiply(*seconds, 1'000));
    ms = saturating_add(ms, *milliseconds);
    return ActionList{Action{Action::Wait{ms, editor.random_ms}}};
}

bool blank(std::string_view text) { return trim_ascii_space(text).empty(); }

// Takes the action by value, so it can be cleaned up and moved into the result without touching
// the editor's copy.
Result<ActionList> apply_action(Action action) {
    switch (action.kind()) {
    case ActionKind::Key:
        if (std::get<Action::Key>(action.value).keys.empty()) return refused(tr_noop("Choose a key."));
        break;
    case ActionKind::Text:
        if (std::get<Action::Text>(action.value).text.empty()) return refused(tr_noop("Write the text to type."));
        break;
    case ActionKind::Image: {
        auto& image = std::get<Action::Image>(action.value);
        if (image.png.empty()) return refused(tr_noop("Capture, paste or import an image first."));
        // Additional images still without a picture are dropped silently; only a missing main
        // picture is a reason to refuse.
        std::erase_if(image.others, [](const OtherImage& other) { return other.png.empty(); });
        break;
    }
    case ActionKind::FindText:
        if (blank(std::get<Action::FindText>(action.value).text))
            return refused(tr_noop("Write the text to look for."));
        break;
    case ActionKind::Sound: {
        const auto& sound = std::get<Action::Sound>(action.value);
        // Waiting for any loud sound works without a sample, so only the specific choice demands
        // one.
        if (sound.specific && sound.sample.empty()) return refused(tr_noop("Record the sound first."));
        break;
    }
    case ActionKind::Run:
        if (blank(std::get<Action::Run>(action.value).path))
            return refused(tr_noop("Enter the program, file or website to open."));
        break;
    // These kinds pass unchecked. Listing them instead of using a default lets a compiler warning
    // point here when a kind is added.
    case ActionKind::Click:
    case ActionKind::Move:
    case ActionKind::Scroll:
    case ActionKind::Path:
    case ActionKind::Wait:
    case ActionKind::LoopStart:
    case ActionKind::LoopEnd:
    case ActionKind::Comment: break;
    }
    return ActionList{std::move(action)};
}

} // namespace

Result<ActionList> apply_editor_state(const EditorState& state) {
    if (const auto* click = std::get_if<ClickEditor>(&state)) return apply_click(*click);
    if (const auto* move = std::get_if<MoveEditor>(&state)) return apply_move(*move);
    if (const auto* wait = std::get_if<WaitEditor>(&state)) return apply_wait(*wait);
    // Whatever is left must be an Action, as std::get throws otherwise. A new editor type needs
    // its own branch above this line.
    return apply_action(std::get<Action>(state));
}

} // namespace pentilay
