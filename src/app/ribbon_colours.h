#pragma once
// The icon colours of the ribbon's buttons and menu rows (Play, Record and Install use
// success_green and danger_red of color.h; About the palette's accent).

#include "app/color.h"

namespace pentilay::ribbon_colours {

inline constexpr Color file_blue = Color::hex(0x3462B0);   // New, Save, Save as
inline constexpr Color orange = Color::hex(0xC46A1A);      // Open, Recent, Wait
inline constexpr Color stop_blue = Color::hex(0x427CC4);   // Stop
inline constexpr Color grey = Color::hex(0x767C86);        // Undo, Redo, Delete all, Settings, Note
inline constexpr Color teal = Color::hex(0x118080);        // Text/key, Shortcuts
inline constexpr Color purple = Color::hex(0x8E5BC9);      // Misc and its rows, Key macros
inline constexpr Color green = Color::hex(0x189654);       // Detect, Language
inline constexpr Color mouse_blue = Color::hex(0x3B6FD4);  // Mouse

} // namespace pentilay::ribbon_colours
