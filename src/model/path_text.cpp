/*
 * Converts paths to UTF-8 text and back. Both outgoing functions share one converter and differ
 * only in how they treat text that is not valid Unicode: the strict one fails, the lossy one
 * substitutes and always gives a result.
 */
#include "model/path_text.h"

#include "lang/utf8.h"

#include <cstdint>

namespace pentilay {

namespace {

// Converts the path's own text; `lossy` replaces what is not Unicode, otherwise the
// conversion stops there and fails.
bool convert(const std::filesystem::path& path, bool lossy, std::string& out) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t unit = static_cast<std::uint16_t>(wide[i]);
        // A high surrogate in the last position has no partner to read, so it falls through to the
        // lone-surrogate case below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
            const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of `i` then skips the low half.
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // `out` may already hold the text before this point; path_to_utf8 discards it on
            // failure.
            if (!lossy) return false;
            append_utf8(out, replacement_character);
            continue;
        }
        append_utf8(out, unit);
    }
    return true;
#else
    const std::string& bytes = path.native();
    if (is_valid_utf8(bytes)) {
        out = bytes;
        return true;
    }
    if (!lossy) return false;
    out = replace_invalid_utf8(bytes);
    return true;
#endif
}

} // namespace

Result<std::string> path_to_utf8(const std::filesystem::path& path) {
    std::string text;
    if (!convert(path, false, text)) return Failure{"path contains invalid UTF-8 characters"};
    return text;
}

std::string path_to_utf8_lossy(const std::filesystem::path& path) {
    std::string text;
    // The result can be ignored because the conversion returns false only when `lossy` is off.
    convert(path, true, text);
    return text;
}

std::filesystem::path path_from_utf8(std::string_view text) {
    // A path made from char8_t text takes it as UTF-8 on every system.
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

} // namespace pentilay
