// Build-time tool: writes the executable's icon file from the drawn program icon
// (src/icon/app_icon.h), so that the resource and the running program's icons are
// the same drawing. Portable C++, compiled for the build machine.
//
//   write_app_icon OUTPUT.ico
//
// The sizes Windows picks from for the shell's views at the common display scales;
// the largest one is stored as PNG, as the system expects for 256 pixels.

#include "icon/app_icon.h"
#include "icon/icon_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

std::vector<std::uint8_t> png_file(std::uint32_t size, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> file;
    const auto append = [](void* context, void* data, int count) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        target->insert(target->end(), begin, begin + count);
    };
    const int side = static_cast<int>(size);
    if (!stbi_write_png_to_func(append, &file, side, side, 4, rgba.data(), side * 4)) file.clear();
    return file;
}

} // namespace

int main(int argc, char** argv) {
    using namespace pentilay;
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_app_icon OUTPUT.ico\n");
        return 2;
    }
    constexpr std::array<std::uint32_t, 8> sizes{16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<IconFileEntry> entries;
    for (const std::uint32_t size : sizes) {
        const std::vector<std::uint8_t> pixels = draw_app_icon(size);
        std::vector<std::uint8_t> data = size == 256 ? png_file(size, pixels) : icon_bitmap(size, pixels);
        if (data.empty()) {
            std::fprintf(stderr, "write_app_icon: no PNG for %u pixels\n", size);
            return 1;
        }
        entries.push_back({size, std::move(data)});
    }
    const std::vector<std::uint8_t> bytes = icon_file(entries);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
