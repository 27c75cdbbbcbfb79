#pragma once
// The JSON form of Settings, Hotkeys and Hotkey, inside the state file's "settings".
//
// Reading follows the record rules of json_reader.h: every key of Settings and Hotkeys
// is optional (an absent one keeps its default), a Hotkey needs "vk" and "enabled",
// unknown keys are skipped, and a repeated key or a value of the wrong type or range
// fails the whole record. Nothing is range-checked beyond its type: a speed of 0 reads
// as it is. Writing puts every key, in field order; only a recent path that is not
// valid Unicode makes it fail. The default settings are written as
//   {"repeat":1,"speed":1.0,"random_speed":false,"speed_max":2.0,"hide_window":false,
//    "close_to_tray":true,"hotkeys":{"record":{"vk":119,"ctrl":false,"alt":false,
//    "shift":false,"win":false,"enabled":true,"extra":[0,0,0]},"play":{...},"stop":{...},
//    "capture":{...}},"language":"en","theme_bg":[243,244,246],"accent":[0,103,192],
//    "numpad_seen":false,"numpad":null,"recent":[],"terms_accepted":0,
//    "language_asked":false,"hide_hints":false}

#include "model/record_json.h"
#include "model/settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pentilay {

Result<Settings> read_settings(JsonValue value);
Result<Hotkeys> read_hotkeys(JsonValue value);
Result<Hotkey> read_hotkey(JsonValue value);
// An array of exactly three integers from 0 to 255.
Result<Rgb> read_rgb(JsonValue value);
// An array of exactly three integers from 0 to 65535.
Result<std::array<std::uint16_t, 3>> read_extra_keys(JsonValue value);
// An array of strings, each a path, in order; no limit, no check that they exist.
Result<std::vector<std::filesystem::path>> read_recent(JsonValue value);

Result<void> write_settings(JsonWriter& json, const Settings& settings);
void write_hotkey(JsonWriter& json, const Hotkey& hotkey);
void write_rgb(JsonWriter& json, const Rgb& colour);

} // namespace pentilay
