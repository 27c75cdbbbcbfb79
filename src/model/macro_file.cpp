/*
 * Turns an action list into macro-file text and back, and runs the save command from choosing a
 * target to reporting the result. Reading a file adds file access and one translated message on
 * top of the text reader. Saving picks the path first, then copies the actions, writes them and
 * fills the outcome; it changes no program state itself and leaves that to the caller.
 */
#include "model/macro_file.h"

#include "lang/tr.h"
#include "model/action_json.h"
#include "model/file_io.h"
#include "model/path_text.h"
#include "model/record_json.h"

#include <array>

namespace pentilay {

namespace {

constexpr std::array<RecordField, 3> kMacroFileFields{{{"app", true}, {"version", true}, {"actions", true}}};

} // namespace

std::string macro_file_text(std::span<const Action> actions) {
    std::string out;
    JsonWriter json(out, JsonLayout::Indented);
    json.begin_object();
    json.key("app");
    json.string("Pentilay");
    json.key("version");
    json.unsigned_integer(1);
    json.key("actions");
    write_actions(json, actions);
    json.end_object();
    return out;
}

Result<ActionList> read_macro_text(std::string_view text) {
    Result<JsonDocument> document = parse_json(skip_byte_order_marks(text));
    if (!document) return Failure{document.error()};
    const JsonValue root = document->root();
    // The bare array has to be recognised before the record reader, which expects the three named
    // fields.
    if (root.is_array()) return read_action_list(root);
    // These two are read only so that a missing or mistyped field fails; their values are then
    // dropped.
    std::string app;
    std::uint32_t version = 0;
    ActionList actions;
    PENTILAY_TRY(read_record_fields(root, kMacroFileFields, app, version, actions));
    return actions;
}

Result<ActionList> read_macro_file(const std::filesystem::path& file) {
    Result<std::string> text = read_file_text(file);
    if (!text) return Failure{text.error()};
    Result<ActionList> actions = read_macro_text(text.value());
    // The detailed parse error is replaced here, while a failure to read the file keeps its own
    // text above.
    if (!actions) return Failure{std::string(tr("this file is not a Pentilay macro"))};
    return actions;
}

std::filesystem::path with_macro_extension(std::filesystem::path file) {
    // "macro" becomes "macro.ptl" and "macro.v2" stays, as ".v2" counts as an extension. A name
    // whose only dot comes first has none, so ".macro" becomes ".macro.ptl".
    if (!file.has_extension()) file += ".ptl";
    return file;
}

SaveMacroOutcome save_macro(const std::optional<std::filesystem::path>& current_file, SaveMode mode,
                            const SaveDialog& dialog, const std::function<ActionList()>& copy_actions) {
    std::filesystem::path target;
    if (!current_file || mode == SaveMode::SaveAs) {
        SaveDialogRequest request{tr("Save the macro"), tr("Pentilay macro"), "ptl", std::nullopt};
        // A current file without a folder part leaves the start folder unset, so the dialog uses
        // its default.
        if (current_file && current_file->has_parent_path()) request.start_folder = current_file->parent_path();
        std::optional<std::filesystem::path> chosen = dialog(request);
        if (!chosen) return SaveMacroOutcome{};
        target = with_macro_extension(std::move(*chosen));
    } else {
        target = *current_file;
    }

    SaveMacroOutcome outcome;
    // This one copy supplies both the file text and `saved_actions`, so the list reported as saved
    // matches the file even if the live list changes meanwhile.
    ActionList actions = copy_actions();
    Result<void> written = replace_file_contents(target, macro_file_text(actions));
    if (!written) {
        outcome.kind = SaveMacroOutcome::Kind::Failed;
        outcome.notice = trf("Could not save:\n{}", {written.error()});
        return outcome;
    }
    outcome.kind = SaveMacroOutcome::Kind::Saved;
    outcome.saved_actions = std::move(actions);
    // Built before `target` is moved into the outcome below. A path without a file name is shown
    // whole.
    outcome.status = trf("Saved: {}", {path_to_utf8_lossy(target.has_filename() ? target.filename() : target)});
    outcome.file = std::move(target);
    return outcome;
}

} // namespace pentilay
