#include "model/path_text.h"

#include "model/file_io.h"

#include <cstdint>

namespace pentilay {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

#ifdef _WIN32
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
#endif

// Converts the path's own text; `lossy` replaces what is not Unicode, otherwise the
// conversion stops there and fails.
bool convert(const std::filesystem::path& path, bool lossy, std::string& out) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t unit = static_cast<std::uint16_t>(wide[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
            const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (!lossy) return false;
            out += replacement;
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
    // Byte by byte: each byte that does not start a valid sequence becomes U+FFFD.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        const std::string_view piece = std::string_view(bytes).substr(i, length);
        if (piece.size() == length && is_valid_utf8(piece)) {
            out += piece;
            i += length;
        } else {
            out += replacement;
            ++i;
        }
    }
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
    convert(path, true, text);
    return text;
}

std::filesystem::path path_from_utf8(std::string_view text) {
    // A path made from char8_t text takes it as UTF-8 on every system.
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

} // namespace pentilay
