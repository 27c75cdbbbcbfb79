/*
 * Turns everything kept between runs into one JSON text and back, and decides what start-up makes
 * of the file. load_state reads the bytes and read_state parses them; an existing file that cannot
 * be used gives the default state and is reported to the state file writer, which has to happen
 * before the first save. load_state_for_engine converts the key macros and then tells the writer
 * which text the file stands for. Saving runs the other way, through State::to_json to
 * write_state_file.
 */
#include "model/state.h"

#include "model/action_json.h"
#include "model/file_io.h"
#include "model/key_macros_json.h"
#include "model/record_json.h"
#include "model/settings_json.h"

#include <array>
#include <cerrno>
#include <system_error>

namespace pentilay {

// Readers found by the record readers of json_reader.h through argument lookup.
static Result<void> read_value(JsonValue value, Settings& out) { return assign_read(read_settings(value), out); }
static Result<void> read_value(JsonValue value, KeyMacros& out) { return assign_read(read_key_macros(value), out); }
static Result<void> read_value(JsonValue value, std::optional<KeyEdit>& out) {
    return assign_read(read_key_edit(value), out);
}

// No key is required here, so an empty object reads as the default state.
constexpr std::array<RecordField, 5> kStateFields{
    {{"settings"}, {"actions"}, {"file"}, {"key_macros"}, {"key_edit"}}};

Result<State> read_state(std::string_view text) {
    Result<JsonDocument> document = parse_json(skip_byte_order_marks(text));
    if (!document) return Failure{document.error()};
    State state;
    PENTILAY_TRY(read_record_fields(document->root(), kStateFields, state.settings, state.actions, state.file,
                                    state.key_macros, state.key_edit));
    return state;
}

// Room for the whole text at once: a large state is megabytes, and growing the text
// step by step would copy it again and again.
static std::size_t estimated_text_size(const State& state) {
    std::size_t actions = state.actions.size() + (state.key_edit ? state.key_edit->main_actions.size() : 0);
    for (const KeyMacro& macro : state.key_macros.list) {
        for (const NamedMacro& named : macro.macros) actions += named.actions.size();
    }
    // For 1000 actions this gives 4096 + 80000 = 84096 bytes. It is only an estimate: a longer
    // text still fits, because the string grows by itself.
    return 4096 + 80 * actions; // 80: a typical action's compact size
}

// Each failing step returns none at once and drops the partial `out`, so no caller sees half an
// object.
std::optional<std::string> State::to_json() const {
    std::string out;
    out.reserve(estimated_text_size(*this));
    JsonWriter json(out, JsonLayout::Compact);
    json.begin_object();
    json.key("settings");
    if (!write_settings(json, settings)) return std::nullopt;
    json.key("actions");
    write_actions(json, actions);
    json.key("file");
    if (!write_optional_path(json, file)) return std::nullopt;
    json.key("key_macros");
    write_key_macros(json, key_macros);
    if (key_edit) {
        json.key("key_edit");
        if (!write_key_edit(json, *key_edit)) return std::nullopt;
    }
    json.end_object();
    return out;
}

State snapshot_state(const Settings& settings, std::span<const Action> actions,
                     const std::optional<std::filesystem::path>& file, const KeyMacros& key_macros,
                     const std::optional<KeyEdit>& key_edit) {
    return State{settings, ActionList(actions.begin(), actions.end()), file, clone_key_macro_list(key_macros),
                 key_edit};
}

LoadedState load_state() {
    const std::filesystem::path file = state_file_path();
    Result<std::string> bytes = read_file_text(file);
    if (!bytes) {
        std::error_code error;
        // symlink_status looks at the name itself, so a link whose target is gone counts as an
        // existing file that could not be read, not as a first run.
        const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(file, error));
        if (missing) return LoadedState{};
        keep_refused_state_file(file);
        return LoadedState{State{}, true};
    }
    Result<State> state = read_state(bytes.value());
    if (!state) {
        keep_refused_state_file(file);
        return LoadedState{State{}, true};
    }
    return LoadedState{std::move(state).value(), false, true};
}

State load_state_for_engine() {
    LoadedState loaded = load_state();
    // Has to come before to_json below: the text given to the writer must be that of the converted
    // state, since later saves are compared with it. Text taken before the conversion could differ
    // from the first save and cause a rewrite although nothing was changed.
    convert_legacy_key_macros(loaded.state.key_macros.list);
    if (loaded.from_file) {
        if (std::optional<std::string> text = loaded.state.to_json()) state_file_holds(state_file_path(), std::move(*text));
    }
    return std::move(loaded.state);
}

void save_state(const State& state, SaveKind kind) {
    if (std::optional<std::string> text = state.to_json()) write_state_file(*text, kind);
}

} // namespace pentilay
