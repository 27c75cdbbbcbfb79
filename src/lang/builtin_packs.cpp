#include "lang/builtin_packs.h"

#include "lang/utf8.h"

#include <cstdlib>
#include <limits>

// Only stb_image's inflater is used here; the static copy keeps its symbols private to
// this file, so other modules may embed stb_image as well.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace pentilay {

namespace {

// The inflated store is about half a megabyte; the inflater grows its buffer beyond this.
constexpr int initial_inflate_size = 265'000;

std::string inflate_raw(std::span<const unsigned char> stream) {
    if (stream.empty() || stream.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    int length = 0;
    char* inflated = stbi_zlib_decode_malloc_guesssize_headerflag(
        reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()), initial_inflate_size, &length,
        0 /* raw deflate: no zlib header */);
    if (inflated == nullptr) return {};
    std::string text(inflated, static_cast<std::size_t>(length));
    std::free(inflated);
    return text;
}

} // namespace

std::vector<std::string> load_builtin_language_packs(std::span<const unsigned char> stream) {
    const std::string text = replace_invalid_utf8(inflate_raw(stream));
    std::vector<std::string> packs;
    if (text.empty()) return packs;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\0', start);
        packs.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return packs;
}

const std::vector<std::string>& builtin_packs() {
    static const std::vector<std::string>& packs =
        *new std::vector<std::string>(load_builtin_language_packs(builtin_pack_stream()));
    return packs;
}

} // namespace pentilay
