/*
 * Translates settings and shortcuts to and from JSON by matching key names with record fields. The
 * record readers start from a default-constructed record and hand its fields to
 * read_record_fields, which reads each through a read_value overload; for nested records those
 * overloads call the record readers again, so a failure deep inside travels up through
 * PENTILAY_TRY. The shortcut tables serve both directions, but write_settings spells out its own
 * keys, so a new setting has to be added there as well as in kSettingsFields and read_settings.
 */
#include "model/settings_json.h"


namespace pentilay {

// Readers of the settings' own value forms, found by the record readers of
// json_reader.h through argument lookup (the JsonValue argument).

static Result<void> read_value(JsonValue value, Hotkey& out) { return assign_read(read_hotkey(value), out); }
static Result<void> read_value(JsonValue value, Hotkeys& out) { return assign_read(read_hotkeys(value), out); }

// Serves both the colours and the extra keys: N fixes the number of elements and T decides their
// range. Elements are stored one by one, so a failure can leave `out` partly filled; the callers
// read into a local record that is dropped on failure.
template <typename T, std::size_t N> static Result<void> read_value(JsonValue value, std::array<T, N>& out) {
    return read_fixed_array(value, N, [&](std::size_t index, JsonValue element) { return read_value(element, out[index]); });
}

// Null and false are different answers: null gives none, while false is stored as a choice.
static Result<void> read_value(JsonValue value, std::optional<bool>& out) {
    if (value.is_null()) {
        out.reset();
        return {};
    }
    bool flag = false;
    PENTILAY_TRY(read_value(value, flag));
    out = flag;
    return {};
}

// ---------------------------------------------------------------------------------
// Reading

constexpr std::array<RecordField, 7> kHotkeyFields{
    {{"vk", true}, {"ctrl"}, {"alt"}, {"shift"}, {"win"}, {"enabled", true}, {"extra"}}};

// The arguments match kHotkeyFields by position. The four modifiers are all bool, so swapping two
// of them would still compile and would read one key into the other's field.
Result<Hotkey> read_hotkey(JsonValue value) {
    Hotkey hotkey;
    PENTILAY_TRY(read_record_fields(value, kHotkeyFields, hotkey.vk, hotkey.ctrl, hotkey.alt, hotkey.shift,
                                    hotkey.win, hotkey.enabled, hotkey.extra));
    return hotkey;
}

constexpr std::array<RecordField, 4> kHotkeysFields{{{"record"}, {"play"}, {"stop"}, {"capture"}}};

// A shortcut that is left out keeps its default, but one that is present is read from an empty
// Hotkey, not from that default: "capture" as {"vk":67,"enabled":true} gives plain C, without the
// Alt of the default.
Result<Hotkeys> read_hotkeys(JsonValue value) {
    Hotkeys hotkeys;
    PENTILAY_TRY(read_record_fields(value, kHotkeysFields, hotkeys.record, hotkeys.play, hotkeys.stop, hotkeys.capture));
    return hotkeys;
}

Result<Rgb> read_rgb(JsonValue value) {
    Rgb colour{};
    PENTILAY_TRY(read_value(value, colour));
    return colour;
}

Result<std::array<std::uint16_t, 3>> read_extra_keys(JsonValue value) {
    std::array<std::uint16_t, 3> keys{};
    PENTILAY_TRY(read_value(value, keys));
    return keys;
}

Result<std::vector<std::filesystem::path>> read_recent(JsonValue value) {
    std::vector<std::filesystem::path> recent;
    PENTILAY_TRY(read_value(value, recent));
    return recent;
}

// Position ties a name to its field: the fourth name, "speed_max", fills the fourth field passed
// in read_settings. Both lists have to change together.
constexpr std::array<RecordField, 16> kSettingsFields{
    {{"repeat"}, {"speed"}, {"random_speed"}, {"speed_max"}, {"hide_window"}, {"close_to_tray"}, {"hotkeys"},
     {"language"}, {"theme_bg"}, {"accent"}, {"numpad_seen"}, {"numpad"}, {"recent"}, {"terms_accepted"},
     {"language_asked"}, {"hide_hints"}}};

Result<Settings> read_settings(JsonValue value) {
    Settings s;
    PENTILAY_TRY(read_record_fields(value, kSettingsFields, s.repeat, s.speed, s.random_speed, s.speed_max,
                                    s.hide_window, s.close_to_tray, s.hotkeys, s.language, s.theme_bg, s.accent,
                                    s.numpad_seen, s.numpad, s.recent, s.terms_accepted, s.language_asked,
                                    s.hide_hints));
    return s;
}

// ---------------------------------------------------------------------------------
// Writing

template <typename T, std::size_t N> static void write_value(JsonWriter& json, const std::array<T, N>& values) {
    json.begin_array();
    for (const T& value : values) write_value(json, value);
    json.end_array();
}

// Lets write_record_fields write each of the four shortcuts as an object of its own.
static void write_value(JsonWriter& json, const Hotkey& hotkey) { write_hotkey(json, hotkey); }

void write_hotkey(JsonWriter& json, const Hotkey& hotkey) {
    json.begin_object();
    // "extra" is always all three codes, zeros included.
    write_record_fields(json, kHotkeyFields, hotkey.vk, hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win,
                        hotkey.enabled, hotkey.extra);
    json.end_object();
}

void write_rgb(JsonWriter& json, const Rgb& colour) { write_value(json, colour); }

// A failure returns from inside the open array and object, so the text written so far is
// incomplete and the caller has to discard it, as State::to_json does.
Result<void> write_settings(JsonWriter& json, const Settings& s) {
    json.begin_object();
    write_member(json, "repeat", s.repeat);
    write_member(json, "speed", s.speed);
    write_member(json, "random_speed", s.random_speed);
    write_member(json, "speed_max", s.speed_max);
    write_member(json, "hide_window", s.hide_window);
    write_member(json, "close_to_tray", s.close_to_tray);
    json.key("hotkeys");
    json.begin_object();
    write_record_fields(json, kHotkeysFields, s.hotkeys.record, s.hotkeys.play, s.hotkeys.stop, s.hotkeys.capture);
    json.end_object();
    write_member(json, "language", std::string_view(s.language));
    write_member(json, "theme_bg", s.theme_bg);
    write_member(json, "accent", s.accent);
    write_member(json, "numpad_seen", s.numpad_seen);
    // No choice is written as null, which the optional reader turns back into none.
    json.key("numpad");
    if (s.numpad) json.boolean(*s.numpad);
    else json.null_value();
    json.key("recent");
    json.begin_array();
    for (const std::filesystem::path& file : s.recent) PENTILAY_TRY(write_path(json, file));
    json.end_array();
    write_member(json, "terms_accepted", s.terms_accepted);
    write_member(json, "language_asked", s.language_asked);
    write_member(json, "hide_hints", s.hide_hints);
    json.end_object();
    return {};
}

} // namespace pentilay
