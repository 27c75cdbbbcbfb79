#pragma once
// The default settings exactly as the state file holds them, written out by hand so
// that the tests of the settings and of the whole state compare against text rather
// than against the writer they check.

#include <string_view>

namespace pentilay::testing {

inline constexpr std::string_view kDefaultSettingsText =
    R"({"repeat":1,"speed":1.0,"random_speed":false,"speed_max":2.0,"hide_window":false,"close_to_tray":true,)"
    R"("hotkeys":{"record":{"vk":119,"ctrl":false,"alt":false,"shift":false,"win":false,"enabled":true,"extra":[0,0,0]},)"
    R"("play":{"vk":120,"ctrl":false,"alt":false,"shift":false,"win":false,"enabled":true,"extra":[0,0,0]},)"
    R"("stop":{"vk":121,"ctrl":false,"alt":false,"shift":false,"win":false,"enabled":true,"extra":[0,0,0]},)"
    R"("capture":{"vk":67,"ctrl":false,"alt":true,"shift":false,"win":false,"enabled":true,"extra":[0,0,0]}},)"
    R"("language":"en","theme_bg":[243,244,246],"accent":[0,103,192],"numpad_seen":false,"numpad":null,)"
    R"("recent":[],"terms_accepted":0,"language_asked":false,"hide_hints":false})";

} // namespace pentilay::testing
