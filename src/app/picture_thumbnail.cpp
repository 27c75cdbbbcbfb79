/*
 * Computes a thumbnail's scale and derives its texture's cache key and name from the picture's
 * text.
 */
#include "app/picture_thumbnail.h"

#include <algorithm>
#include <functional>

namespace pentilay {

float thumbnail_scale(float available_width, float max_height, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return 0;
    const float fit_width = std::max(available_width - 4, 40.0f) / static_cast<float>(width);
    // A 400 x 200 picture with 204 available and a height limit of 140 gives 0.5 and 0.7, so 0.5
    // is used.
    const float fit_height = max_height / static_cast<float>(height);
    return std::min({fit_width, fit_height, 3.0f});
}

std::uint64_t picture_text_hash(std::string_view png) {
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "the cache key is 64 bits wide");
    return std::hash<std::string_view>{}(png);
}

std::string thumbnail_texture_name(std::uint64_t hash) { return "img" + std::to_string(hash); }

} // namespace pentilay
