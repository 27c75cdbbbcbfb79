#pragma once
// Macro files: one action list in a UTF-8 JSON file with the extension "ptl", written
// in the indented layout, without a byte order mark or a final line break:
//   {
//     "app": "Pentilay",
//     "version": 1,
//     "actions": [ ... ]
//   }
// A bare JSON array of actions is read as a macro file too; it is never written.
//
// The save command (App::save_macro) is built here from plain inputs, so that it can
// be tested without the window: the window hands over the current file, a way to copy
// the action list and the native save dialog, and then carries out the outcome.

#include "model/action.h"
#include "platform/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// The macro-file text of `actions`.
std::string macro_file_text(std::span<const Action> actions);

// The actions of a macro file's text, after any number of U+FEFF at its start: a
// MacroFile object ("app", "version" and "actions" required, any app text and version
// accepted) or a bare array of actions, followed by nothing but white space. The
// failure's text says what was wrong, for tests and developers only.
Result<ActionList> read_macro_text(std::string_view text);

// The actions of the macro file at `file`. Fails with the read error's text (the file
// cannot be read, or is not UTF-8) or with "this file is not a Pentilay macro",
// translated; callers show it after "Could not open this file:".
Result<ActionList> read_macro_file(const std::filesystem::path& file);

// `file` with ".ptl" appended when its name has no extension; a name with any extension
// (macro.json, macro.txt) is kept as it is.
std::filesystem::path with_macro_extension(std::filesystem::path file);

// ---------------------------------------------------------------------------------
// Saving

// What the save dialog is asked to show; it proposes no file name.
struct SaveDialogRequest {
    std::string_view title;        // "Save the macro", translated
    std::string_view filter_name;  // "Pentilay macro", translated
    std::string_view extension;    // "ptl"
    std::optional<std::filesystem::path> start_folder; // none: the dialog's own default
};
// The native save dialog: the chosen path, or none when the user cancelled or the dialog
// could not be shown. Runs on the UI thread and blocks it.
using SaveDialog = std::function<std::optional<std::filesystem::path>(const SaveDialogRequest&)>;

enum class SaveMode { Save, SaveAs };

struct SaveMacroOutcome {
    enum class Kind {
        Cancelled, // the dialog gave no path: nothing changes, nothing is reported
        Failed,    // show `notice`; nothing else changes
        Saved,     // carry out the four steps below, in order
    };
    Kind kind = Kind::Cancelled;
    // Failed: "Could not save:\n<the platform's error text>", translated.
    std::string notice;
    // Saved, in order: `saved_actions` becomes the App's saved list; the Engine's
    // current file becomes `file` (under its lock); Settings::add_recent(file) under the
    // settings lock; the status line becomes `status` ("Saved: macro.ptl").
    ActionList saved_actions;
    std::filesystem::path file;
    std::string status;
};

// The save command. `current_file` is the Engine's current file, copied under its lock.
// With no current file, or with SaveAs, the dialog asks for the target (starting in the
// current file's folder) and ".ptl" is added to a name without an extension; otherwise
// the current file is the target. `copy_actions` is then called once, after the dialog,
// to copy the Engine's action list under its lock. The file is replaced through a
// temporary file beside it, so a failed save never damages the old file.
SaveMacroOutcome save_macro(const std::optional<std::filesystem::path>& current_file, SaveMode mode,
                            const SaveDialog& dialog, const std::function<ActionList()>& copy_actions);

} // namespace pentilay
