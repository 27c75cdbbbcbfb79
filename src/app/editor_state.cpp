/*
 * Builds the working copies that the action editor opens with, either from defaults for a new
 * action or from an action already in the list. Both routes end in the same variant: clicks, moves
 * and waits are converted into their form records, while the other editable kinds are held as a
 * whole Action. An empty result means that there is nothing to edit. The functions keep no state
 * between calls and leave the action list untouched.
 */
#include "app/editor_state.h"

#include <string>

namespace pentilay {

namespace {

// The position of `button` in the click form, none for X1 and X2.
std::optional<std::size_t> click_editor_position(MouseButton button) {
    for (std::size_t i = 0; i < click_editor_buttons.size(); ++i) {
        if (click_editor_buttons[i] == button) return i;
    }
    return std::nullopt;
}

std::optional<EditorState> click_state(const Action::Click& click) {
    const std::optional<std::size_t> position = click_editor_position(click.button);
    // Must come before the position is used as an index below: X1 and X2 have no slot in the
    // arrays.
    if (!position) return std::nullopt;
    ClickEditor editor;
    // The mode becomes two ticks: Press gives pressed only, Release gives released only, and
    // Double ticks both and sets its own flag.
    editor.pressed[*position] = click.mode != ClickMode::Release;
    editor.released[*position] = click.mode != ClickMode::Press;
    editor.double_click = click.mode == ClickMode::Double;
    editor.pos = click.pos;
    editor.hold_ms = click.hold_ms;
    return editor;
}

MoveEditor move_state(const Action::Move& move) {
    MoveEditor editor;
    editor.x = std::to_string(move.x);
    editor.y = std::to_string(move.y);
    editor.direct = move.duration_ms == 0;
    editor.duration_ms = move.duration_ms == 0 ? 500 : move.duration_ms;
    return editor;
}

} // namespace

EditorState new_action_state(NewActionRow row) {
    switch (row) {
    case NewActionRow::Click: {
        ClickEditor editor;
        editor.pressed[0] = true;
        editor.released[0] = true;
        return editor;
    }
    // Starts direct, with empty coordinate texts and 500 ms in reserve.
    case NewActionRow::Move: return MoveEditor{};
    case NewActionRow::Wheel: return Action{Action::Scroll{0}};
    case NewActionRow::TypeText: return Action{Action::Text{"", 10}};
    case NewActionRow::KeyPress: return Action{Action::Key{{}, KeyMode::Tap, 0}};
    case NewActionRow::Wait: return split_wait_duration(1000, 0);
    case NewActionRow::DetectImage: {
        Action::Image image;
        image.threshold = 1.0f;
        image.on_found = OnFound::Click;
        return Action{image};
    }
    case NewActionRow::DetectText: {
        Action::FindText find;
        find.on_found = OnFound::Click;
        return Action{find};
    }
    case NewActionRow::DetectSound: {
        Action::Sound sound;
        sound.source = SoundSource::Computer;
        sound.specific = true;
        sound.level = 0.1f;
        sound.match_level = 0.6f;
        return Action{sound};
    }
    // Starts at 2 because a count of 0 is an endless loop, which editor_state_for declines to
    // open.
    case NewActionRow::Repeat: return Action{Action::LoopStart{2}};
    case NewActionRow::RunProgram: return Action{Action::Run{}};
    case NewActionRow::Note: return Action{Action::Comment{}};
    }
    return Action{Action::Comment{}};
}

std::optional<EditorState> editor_state_for(const Action& action) {
    switch (action.kind()) {
    case ActionKind::Click: return click_state(std::get<Action::Click>(action.value));
    case ActionKind::Move: return move_state(std::get<Action::Move>(action.value));
    case ActionKind::Wait: {
        const auto& wait = std::get<Action::Wait>(action.value);
        return split_wait_duration(wait.ms, wait.random_ms);
    }
    case ActionKind::Path:
    case ActionKind::LoopEnd: return std::nullopt;
    case ActionKind::LoopStart:
        if (std::get<Action::LoopStart>(action.value).count == 0) return std::nullopt;
        // The variant receives a copy, so changes in the editor don't reach the list's action by
        // themselves.
        return action;
    case ActionKind::Scroll:
    case ActionKind::Key:
    case ActionKind::Text:
    case ActionKind::Image:
    case ActionKind::FindText:
    case ActionKind::Sound:
    case ActionKind::Run:
    case ActionKind::Comment: return action;
    }
    return std::nullopt;
}

std::optional<EditorState> editor_state_at(std::span<const Action> actions, std::size_t index) {
    if (index >= actions.size()) return std::nullopt;
    return editor_state_for(actions[index]);
}

WaitEditor split_wait_duration(std::uint64_t ms, std::uint64_t random_ms) {
    WaitEditor editor;
    editor.hours = std::to_string(ms / 3'600'000);
    // The remainder is taken before the division, as both operators have equal precedence and
    // group from the left. For 5,025,250 ms the texts are "1", "23", "45" and "250".
    editor.minutes = std::to_string(ms % 3'600'000 / 60'000);
    editor.seconds = std::to_string(ms % 60'000 / 1'000);
    editor.milliseconds = std::to_string(ms % 1'000);
    editor.random_ms = random_ms;
    return editor;
}

} // namespace pentilay
