#pragma once
// Everything kept between runs, and the state file that keeps it.
//
// The state file is one compact JSON object, UTF-8 without a byte order mark:
//   {"settings":{...},"actions":[...],"file":null,"key_macros":{"enabled":true,"list":[]}}
// with "key_edit" after "key_macros" only while a key macro is being edited. Reading is
// all or nothing: a file that fails anywhere (not UTF-8, not JSON, a wrong type, a
// repeated key, a missing required key deep inside, trailing text) gives the default
// state as a whole, keeping nothing of it. No failure is ever shown to the user.
//
// Start-up (who calls what):
//   load_state                      language only
//   load_state_for_engine           again, for the Engine
//     -> convert_legacy_key_macros  on its key macros (key_macros.h)
// Saving:
//   Engine::quit, closing, installing   snapshot_state -> save_state
//   autosave                            snapshot_state -> State::to_json, and
//                                       write_state_file only when the text changed

#include "model/action.h"
#include "model/key_macros.h"
#include "model/settings.h"
#include "model/state_file.h"
#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// A default-constructed State is the default state: default settings, no actions, no
// file, key macros on with an empty list, no key edit.
struct State {
    Settings settings;
    ActionList actions;
    std::optional<std::filesystem::path> file; // the current macro file, the one Save writes to
    KeyMacros key_macros;
    std::optional<KeyEdit> key_edit;

    // The compact JSON text; none when a path in the state (the current file, a recent
    // file, the key edit's put-aside file) is not valid Unicode.
    std::optional<std::string> to_json() const;

    friend bool operator==(const State&, const State&) = default;
};

// The State of the live values, copied. Engine::snapshot calls it while it holds the
// five locks (settings, actions, current file, key macros, key edit, in that order) and
// copies nothing itself; the JSON text is built after the locks are released.
State snapshot_state(const Settings& settings, std::span<const Action> actions,
                     const std::optional<std::filesystem::path>& file, const KeyMacros& key_macros,
                     const std::optional<KeyEdit>& key_edit);

// The state in a state file's text, after any number of U+FEFF at its start; a
// failure's text says what was wrong, for tests and developers only.
Result<State> read_state(std::string_view text);

struct LoadedState {
    State state;
    // The file exists but could not be used, and `state` is the default state. A
    // missing file is not a fall-back.
    bool fell_back = false;
    // `state` is what the file holds.
    bool from_file = false;
};

// Reads state_file_path(). On a fall-back the file is also reported to the state file
// writer (keep_refused_state_file), so that the first save keeps its bytes as
// "state.json.bad" before it replaces it.
LoadedState load_state();

// The start-up's load for the Engine: load_state, then convert_legacy_key_macros. When
// the state came from the file, the state file writer is told that the file holds it
// (state_file_holds), so a run that changes nothing leaves the file's bytes alone:
// byte order marks and the older key-macro form stay until something else changes.
State load_state_for_engine();

// State::to_json, then write_state_file; nothing is written when there is no text.
void save_state(const State& state, SaveKind kind = SaveKind::Ordinary);

} // namespace pentilay
