#include "model/settings_json.h"


namespace pentilay {

// Readers of the settings' own value forms, found by the record readers of
// json_reader.h through argument lookup (the JsonValue argument).

static Result<void> read_value(JsonValue value, Hotkey& out) { return assign_read(read_hotkey(value), out); }
static Result<void> read_value(JsonValue value, Hotkeys& out) { return assign_read(read_hotkeys(value), out); }

template <typename T, std::size_t N> static Result<void> read_value(JsonValue value, std::array<T, N>& out) {
    return read_fixed_array(value, N, [&](std::size_t index, JsonValue element) { return read_value(element, out[index]); });
}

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

Result<Hotkey> read_hotkey(JsonValue value) {
    Hotkey hotkey;
    PENTILAY_TRY(read_record_fields(value, kHotkeyFields, hotkey.vk, hotkey.ctrl, hotkey.alt, hotkey.shift,
                                    hotkey.win, hotkey.enabled, hotkey.extra));
    return hotkey;
}

constexpr std::array<RecordField, 4> kHotkeysFields{{{"record"}, {"play"}, {"stop"}, {"capture"}}};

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

void write_hotkey(JsonWriter& json, const Hotkey& hotkey) {
    json.begin_object();
    json.key("vk");
    json.unsigned_integer(hotkey.vk);
    json.key("ctrl");
    json.boolean(hotkey.ctrl);
    json.key("alt");
    json.boolean(hotkey.alt);
    json.key("shift");
    json.boolean(hotkey.shift);
    json.key("win");
    json.boolean(hotkey.win);
    json.key("enabled");
    json.boolean(hotkey.enabled);
    json.key("extra");
    json.begin_array();
    for (const std::uint16_t key : hotkey.extra) json.unsigned_integer(key);
    json.end_array();
    json.end_object();
}

void write_rgb(JsonWriter& json, const Rgb& colour) {
    json.begin_array();
    for (const std::uint8_t channel : colour) json.unsigned_integer(channel);
    json.end_array();
}

Result<void> write_settings(JsonWriter& json, const Settings& s) {
    json.begin_object();
    json.key("repeat");
    json.unsigned_integer(s.repeat);
    json.key("speed");
    json.float32(s.speed);
    json.key("random_speed");
    json.boolean(s.random_speed);
    json.key("speed_max");
    json.float32(s.speed_max);
    json.key("hide_window");
    json.boolean(s.hide_window);
    json.key("close_to_tray");
    json.boolean(s.close_to_tray);
    json.key("hotkeys");
    json.begin_object();
    const std::pair<const char*, const Hotkey*> hotkeys[] = {
        {"record", &s.hotkeys.record}, {"play", &s.hotkeys.play}, {"stop", &s.hotkeys.stop},
        {"capture", &s.hotkeys.capture}};
    for (const auto& [name, hotkey] : hotkeys) {
        json.key(name);
        write_hotkey(json, *hotkey);
    }
    json.end_object();
    json.key("language");
    json.string(s.language);
    json.key("theme_bg");
    write_rgb(json, s.theme_bg);
    json.key("accent");
    write_rgb(json, s.accent);
    json.key("numpad_seen");
    json.boolean(s.numpad_seen);
    json.key("numpad");
    if (s.numpad) json.boolean(*s.numpad);
    else json.null_value();
    json.key("recent");
    json.begin_array();
    for (const std::filesystem::path& file : s.recent) PENTILAY_TRY(write_path(json, file));
    json.end_array();
    json.key("terms_accepted");
    json.unsigned_integer(s.terms_accepted);
    json.key("language_asked");
    json.boolean(s.language_asked);
    json.key("hide_hints");
    json.boolean(s.hide_hints);
    json.end_object();
    return {};
}

} // namespace pentilay
