#pragma once
// The one command a ribbon click returns. The ribbon changes nothing itself (apart from
// the playback settings it edits in place); the frame carries the command out in the
// same frame, after the ribbon has released every lock it held (App::run_ribbon_command).

#include "app/editor_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pentilay {

struct RibbonCommand {
    enum class Kind : std::uint8_t {
        Play,         // Engine: play the main macro
        RecordToggle, // stop the recording (from the window) or start one
        Stop,         // stop the recording (from the window) or stop everything
        AddAction,    // open the editor for a new action at the insertion index, with `state`
        AddLoop,      // insert a LoopStart (endless) and its LoopEnd
        DeleteAll,    // clear the list after a question
        New,
        Open,
        Save,
        SaveAs,
        OpenRecent,   // `index` into the recent files
        RemoveRecent, // `index` into the recent files
        Undo,
        Redo,
        Install,
        Shortcuts,
        KeyMacros,
        Language,
        Settings,
        About,
    };

    Kind kind = Kind::Play;
    std::optional<EditorState> state; // AddAction
    std::size_t index = 0;            // OpenRecent, RemoveRecent
};

} // namespace pentilay
