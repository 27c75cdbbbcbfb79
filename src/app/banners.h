#pragma once
// The banners under the ribbon, each a content-sized panel laid out left to right:
//
//   key-edit   "Macro of the key Ctrl + F1 — record it or add actions, then click
//              Apply."                         ...  [Apply] [Cancel]   (off while busy)
//   install    "Pentilay is not installed on this PC yet (...)." [Install now] [Later]
//
// Each draw function returns what was clicked; the frame acts on it after drawing.

#include "app/key_edit.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay {

// `keys_text` is the edited key set's text (key_list_text). Apply and Cancel stay
// disabled while a recording or a run is on.
std::optional<KeyEditEnd> draw_key_edit_banner(std::string_view keys_text, bool busy);

enum class InstallBannerChoice : std::uint8_t { InstallNow, Later };
std::optional<InstallBannerChoice> draw_install_banner();

} // namespace pentilay
