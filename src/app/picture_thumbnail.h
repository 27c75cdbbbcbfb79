#pragma once
// What a picture slot of the Image form decides before it draws: the thumbnail's scale
// and the key under which the window caches a picture's texture.

#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pentilay {

// s = min(max(available width - 4, 40) / width, maximum height / height, 3): the
// thumbnail fits the width (at least 40 px wide), stays under the height limit (140
// for the main picture, 70 for an additional one) and is enlarged at most three times.
// 0 for a picture without pixels.
float thumbnail_scale(float available_width, float max_height, std::uint32_t width, std::uint32_t height);

// The 64-bit hash of a picture's `png` text: two slots showing the same text share
// one texture, and a new picture gets a texture of its own on the next frame.
std::uint64_t picture_text_hash(std::string_view png);

// A picture's texture as the window keeps it for the rest of the run, with the size
// of the decoded picture; a text that does not decode is kept with no texture, so it
// is decoded once.
struct Thumbnail {
    ImTextureID texture = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// By picture_text_hash of the picture's text; entries are never removed.
using ThumbnailCache = std::unordered_map<std::uint64_t, Thumbnail>;

// The texture's name: "img" and the hash in decimal.
std::string thumbnail_texture_name(std::uint64_t hash);

} // namespace pentilay
