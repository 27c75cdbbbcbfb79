/*
 * Translates key macros and the key edit between their records and JSON. Each record has a table
 * of field names that the shared record helpers pair by position with the members passed to them,
 * and nested lists and optionals are reached through the read_value and write_value overloads
 * here. Reading fills a fresh local record and returns it only when all its fields were read.
 * Writing goes straight to the caller's JsonWriter, and only the key edit can fail there, because
 * of its path.
 */
#include "model/key_macros_json.h"

#include "model/record_json.h"

#include <array>
#include <string_view>

namespace pentilay {

// The order must match the enumerators of KeyMacroMode: reading casts an index in this array to
// the enum and writing indexes it by the enum's value, so "Random" at index 2 is
// KeyMacroMode::Random both ways.
constexpr std::array<std::string_view, 3> kKeyMacroModeNames{"Next", "All", "Random"};

// Readers found by the record readers of json_reader.h through argument lookup.

static Result<void> read_value(JsonValue value, KeyMacroMode& out) { return assign_read(read_key_macro_mode(value), out); }
static Result<void> read_value(JsonValue value, NamedMacro& out) { return assign_read(read_named_macro(value), out); }
static Result<void> read_value(JsonValue value, KeyMacro& out) { return assign_read(read_key_macro(value), out); }

// Null and a number are both valid for a slot. The number is read into a local first, so a failed
// read leaves `out` as it was.
static Result<void> read_value(JsonValue value, std::optional<std::uint64_t>& out) {
    if (value.is_null()) {
        out.reset();
        return {};
    }
    std::uint64_t number = 0;
    PENTILAY_TRY(read_value(value, number));
    out = number;
    return {};
}

// ---------------------------------------------------------------------------------
// Reading

Result<KeyMacroMode> read_key_macro_mode(JsonValue value) {
    Result<std::size_t> index = read_member_index(value, kKeyMacroModeNames, TaggedForm::Null);
    if (!index) return Failure{index.error()};
    return static_cast<KeyMacroMode>(index.value());
}

// The second value of an entry marks a key that must be present. Reordering the entries means
// reordering the arguments in both the reader and the writer, or a name would be paired with the
// wrong member.
constexpr std::array<RecordField, 2> kNamedMacroFields{{{"name"}, {"actions", true}}};

Result<NamedMacro> read_named_macro(JsonValue value) {
    NamedMacro macro;
    PENTILAY_TRY(read_record_fields(value, kNamedMacroFields, macro.name, macro.actions));
    return macro;
}

// The last three entries exist for reading older records. The writer does not use this table,
// since it would then have to write them too, so a renamed key must be changed there as well.
constexpr std::array<RecordField, 7> kKeyMacroFields{
    {{"keys"}, {"macros"}, {"mode"}, {"pass_through"}, {"vk"}, {"name"}, {"actions"}}};

Result<KeyMacro> read_key_macro(JsonValue value) {
    KeyMacro macro;
    PENTILAY_TRY(read_record_fields(value, kKeyMacroFields, macro.keys, macro.macros, macro.mode, macro.pass_through,
                                    macro.vk, macro.name, macro.actions));
    return macro;
}

constexpr std::array<RecordField, 2> kKeyMacrosFields{{{"enabled"}, {"list"}}};

Result<KeyMacros> read_key_macros(JsonValue value) {
    KeyMacros key_macros;
    PENTILAY_TRY(read_record_fields(value, kKeyMacrosFields, key_macros.enabled, key_macros.list));
    return key_macros;
}

constexpr std::array<RecordField, 4> kKeyEditFields{{{"keys", true}, {"slot"}, {"main_actions", true}, {"main_file"}}};

Result<std::optional<KeyEdit>> read_key_edit(JsonValue value) {
    // Null is a successful read of no edit, kept apart from a failure; any other value must be a
    // complete record.
    if (value.is_null()) return std::optional<KeyEdit>();
    KeyEdit edit;
    PENTILAY_TRY(read_record_fields(value, kKeyEditFields, edit.keys, edit.slot, edit.main_actions, edit.main_file));
    return std::optional<KeyEdit>(std::move(edit));
}

// ---------------------------------------------------------------------------------
// Writing

static void write_value(JsonWriter& json, const NamedMacro& macro) {
    json.begin_object();
    write_record_fields(json, kNamedMacroFields, macro.name, macro.actions);
    json.end_object();
}

static void write_value(JsonWriter& json, KeyMacroMode mode) {
    // There is no range check, so `mode` must be one of the three enumerators.
    json.string(kKeyMacroModeNames[static_cast<std::size_t>(mode)]);
}

// The current form only: the older-form fields and `turn` are never written.
static void write_value(JsonWriter& json, const KeyMacro& macro) {
    json.begin_object();
    write_member(json, "keys", macro.keys);
    write_member(json, "macros", macro.macros);
    write_member(json, "mode", macro.mode);
    write_member(json, "pass_through", macro.pass_through);
    json.end_object();
}

void write_key_macros(JsonWriter& json, const KeyMacros& key_macros) {
    json.begin_object();
    write_record_fields(json, kKeyMacrosFields, key_macros.enabled, key_macros.list);
    json.end_object();
}

Result<void> write_key_edit(JsonWriter& json, const KeyEdit& key_edit) {
    json.begin_object();
    write_member(json, "keys", key_edit.keys);
    json.key("slot");
    // This tests whether a slot is present, not its value: slot 0 is written as 0, while null
    // stands for a new macro and reads back as an empty optional.
    if (key_edit.slot) json.unsigned_integer(*key_edit.slot);
    else json.null_value();
    write_member(json, "main_actions", key_edit.main_actions);
    json.key("main_file");
    // A failure returns here with the object still open, so the caller must discard what the
    // writer has produced so far.
    PENTILAY_TRY(write_optional_path(json, key_edit.main_file));
    json.end_object();
    return {};
}

} // namespace pentilay
