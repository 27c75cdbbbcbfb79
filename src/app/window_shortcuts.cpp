/*
 * Turns one frame's key presses into commands without touching the application: a blocker check
 * comes first, then a table of tests is run over the presses, and the resulting commands are
 * sorted for the caller to carry out. Tests and presses share one set of flags, so a press spent
 * on one test is invisible to the later ones. The selection helpers work on row numbers alone and
 * leave storing the result to the caller.
 */
#include "app/window_shortcuts.h"

#include <algorithm>
#include <array>

namespace pentilay {
namespace {

namespace key {
constexpr VirtualKey enter = 13;
constexpr VirtualKey up = 38;
constexpr VirtualKey down = 40;
constexpr VirtualKey del = 46;
constexpr VirtualKey d = 'D';
constexpr VirtualKey n = 'N';
constexpr VirtualKey o = 'O';
constexpr VirtualKey s = 'S';
constexpr VirtualKey y = 'Y';
constexpr VirtualKey z = 'Z';
} // namespace key

enum class Held : std::uint8_t {
    NoCtrl,    // Ctrl must be up; Shift and Alt do not matter
    Ctrl,      // Ctrl must be down; Shift and Alt do not matter
    CtrlShift, // Ctrl and Shift must be down; Alt does not matter
};

struct Test {
    VirtualKey key;
    Held held;
    WindowCommand command;
};

// In the order the presses are taken.
constexpr std::array kTests{
    Test{key::s, Held::CtrlShift, WindowCommand::SaveAs},
    Test{key::z, Held::CtrlShift, WindowCommand::Redo},
    Test{key::z, Held::Ctrl, WindowCommand::Undo},
    Test{key::y, Held::Ctrl, WindowCommand::Redo},
    Test{key::del, Held::NoCtrl, WindowCommand::DeleteSelected},
    Test{key::up, Held::NoCtrl, WindowCommand::SelectUp},
    Test{key::down, Held::NoCtrl, WindowCommand::SelectDown},
    Test{key::d, Held::Ctrl, WindowCommand::DuplicateSelected},
    Test{key::s, Held::Ctrl, WindowCommand::Save},
    Test{key::o, Held::Ctrl, WindowCommand::Open},
    Test{key::n, Held::Ctrl, WindowCommand::NewMacro},
    Test{key::enter, Held::NoCtrl, WindowCommand::EditSelected},
};

bool matches(const Test& test, const KeyPress& press) {
    if (press.key != test.key) return false;
    switch (test.held) {
    case Held::NoCtrl: return !press.ctrl;
    case Held::Ctrl: return press.ctrl;
    case Held::CtrlShift: return press.ctrl && press.shift;
    }
    return false;
}

// Each key in kTests must be here too, since the frame gathers presses of these keys only. The
// array size has to match the list: a larger one would be filled up with key 0.
constexpr std::array<VirtualKey, 10> kKeys{key::z, key::y, key::s, key::d, key::o, key::n, key::del,
                                           key::up, key::down, key::enter};

} // namespace

std::span<const VirtualKey> window_shortcut_keys() { return kKeys; }

bool window_shortcuts_on(const ShortcutBlockers& blockers) {
    return !blockers.recording && !blockers.playing && !blockers.text_focus && !blockers.editor_open &&
           !blockers.window_open && !blockers.notice_shown && !blockers.gate_due;
}

std::vector<WindowCommand> route_window_shortcuts(std::span<const KeyPress> presses,
                                                  const ShortcutBlockers& blockers) {
    if (!window_shortcuts_on(blockers)) return {};
    std::vector<bool> taken(presses.size(), false);
    std::vector<WindowCommand> asked;
    for (const Test& test : kTests) {
        for (std::size_t i = 0; i < presses.size(); ++i) {
            // The press is marked even when its command was already asked for, so a repeat cannot
            // slip through to a later test.
            if (taken[i] || !matches(test, presses[i])) continue;
            taken[i] = true;
            if (std::find(asked.begin(), asked.end(), test.command) == asked.end()) asked.push_back(test.command);
        }
    }
    // Taking order and carrying-out order differ; the enumerators are in the latter.
    std::sort(asked.begin(), asked.end());
    // For example, Down and Enter in one frame are taken as SelectDown, EditSelected but returned
    // as EditSelected, SelectDown: the row edited is the one selected before the move.
    return asked;
}

std::optional<std::size_t> selection_after_up(std::optional<std::size_t> selected, std::size_t length) {
    if (length == 0) return selected;
    if (!selected) return 0;
    return *selected == 0 ? 0 : *selected - 1;
}

std::optional<std::size_t> selection_after_down(std::optional<std::size_t> selected, std::size_t length) {
    if (length == 0) return selected;
    if (!selected) return 0;
    // The last row stays selected: row 2 of 3 gives min(3, 2) = 2. The empty list has returned
    // above, so length - 1 cannot wrap around.
    return std::min(*selected + 1, length - 1);
}

} // namespace pentilay
