#include "vision/search_image.h"

#include "vision/worker_threads.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PENTILAY_HAS_SSE2 1
#endif

namespace pentilay {
namespace {

// Below this many pixels (needles, small screens) threads cost more than they save.
constexpr std::uint64_t parallel_pixels = 1u << 18;

inline void convert_one(const std::uint8_t* pixels, unsigned red_offset, unsigned blue_offset, std::uint64_t i,
                        std::uint8_t* gray, std::uint8_t* rgb) {
    const std::uint8_t* pixel = pixels + i * 4;
    const unsigned red = pixel[red_offset], green = pixel[1], blue = pixel[blue_offset];
    gray[i] = static_cast<std::uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
    rgb[i * 3] = static_cast<std::uint8_t>(red);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(green);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(blue);
}

// A 4-byte store at a 4-aligned address; streamed past the caches where SSE2 has it,
// since a capture's planes are far larger than the caches and are read back later.
inline void store_word(std::uint8_t* target, std::uint32_t word) {
#ifdef PENTILAY_HAS_SSE2
    _mm_stream_si32(reinterpret_cast<int*>(target), static_cast<int>(word));
#else
    std::memcpy(target, &word, 4);
#endif
}

// Four pixels at a time as little-endian 32-bit words, as every Windows target has them
// (16 bytes in, 4 gray and 12 RGB bytes out), with the channel offsets fixed at compile
// time; the rest one by one.
template <unsigned RedOffset, unsigned BlueOffset>
void convert_pixels(const std::uint8_t* pixels, std::uint64_t begin, std::uint64_t end, std::uint8_t* gray,
                    std::uint8_t* rgb) {
    constexpr unsigned red_shift = RedOffset * 8, blue_shift = BlueOffset * 8;
    std::uint64_t i = begin;
    for (; i + 4 <= end; i += 4) {
        std::uint32_t in[4];
        std::memcpy(in, pixels + i * 4, 16);
        std::uint32_t channels[4];
        std::uint32_t grays = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t red = (in[k] >> red_shift) & 0xFF, green = (in[k] >> 8) & 0xFF,
                                blue = (in[k] >> blue_shift) & 0xFF;
            grays |= ((77 * red + 150 * green + 29 * blue) >> 8) << (8 * k);
            channels[k] = red | (green << 8) | (blue << 16);
        }
        const std::uint32_t out[3] = {channels[0] | (channels[1] << 24), (channels[1] >> 8) | (channels[2] << 16),
                                      (channels[2] >> 16) | (channels[3] << 8)};
        store_word(gray + i, grays);
        store_word(rgb + i * 3, out[0]);
        store_word(rgb + i * 3 + 4, out[1]);
        store_word(rgb + i * 3 + 8, out[2]);
    }
    for (; i < end; ++i) convert_one(pixels, RedOffset, BlueOffset, i, gray, rgb);
#ifdef PENTILAY_HAS_SSE2
    _mm_sfence(); // the streamed stores are visible before the worker reports done
#endif
}

void convert_pixels(const std::uint8_t* pixels, unsigned red_offset, unsigned blue_offset, std::uint64_t begin,
                    std::uint64_t end, std::uint8_t* gray, std::uint8_t* rgb) {
    if (red_offset == 2 && blue_offset == 0) return convert_pixels<2, 0>(pixels, begin, end, gray, rgb);
    if (red_offset == 0 && blue_offset == 2) return convert_pixels<0, 2>(pixels, begin, end, gray, rgb);
    for (std::uint64_t i = begin; i < end; ++i) convert_one(pixels, red_offset, blue_offset, i, gray, rgb);
}

// Output rows [row_begin, row_end) of the reduced image, written to `out` from its row
// `out_row`: sums of f x f blocks divided by f x f. F is a compile-time factor for 2 to 4
// so that the division becomes a multiplication; 0 takes `factor` at run time.
template <std::uint32_t F>
void downscale_rows(const SearchImage& image, std::uint32_t factor, SearchImage& out,
                    std::uint32_t row_begin, std::uint32_t row_end, std::uint32_t out_row) {
    const std::uint32_t f = F != 0 ? F : factor;
    const std::uint32_t area = f * f;
    std::vector<std::uint32_t> column_sums(static_cast<std::size_t>(out.width) * f);
    for (std::uint32_t y = row_begin; y < row_end; ++y, ++out_row) {
        const std::uint8_t* source = image.gray.data() + static_cast<std::size_t>(y) * f * image.width;
        const std::size_t used = column_sums.size();
        std::fill(column_sums.begin(), column_sums.end(), 0u);
        for (std::uint32_t row = 0; row < f; ++row, source += image.width)
            for (std::size_t x = 0; x < used; ++x) column_sums[x] += source[x];
        std::uint8_t* target = out.gray.data() + static_cast<std::size_t>(out_row) * out.width;
        for (std::uint32_t x = 0; x < out.width; ++x) {
            std::uint32_t sum = 0;
            for (std::uint32_t k = 0; k < f; ++k) sum += column_sums[x * f + k];
            target[x] = static_cast<std::uint8_t>(sum / (F != 0 ? F * F : area));
        }
    }
}

void downscale_rows_by(const SearchImage& image, std::uint32_t factor, SearchImage& out,
                       std::uint32_t row_begin, std::uint32_t row_end, std::uint32_t out_row) {
    switch (factor) {
    case 2: downscale_rows<2>(image, factor, out, row_begin, row_end, out_row); break;
    case 3: downscale_rows<3>(image, factor, out, row_begin, row_end, out_row); break;
    case 4: downscale_rows<4>(image, factor, out, row_begin, row_end, out_row); break;
    default: downscale_rows<0>(image, factor, out, row_begin, row_end, out_row); break;
    }
}

} // namespace

SearchImage to_gray_rgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels,
                        std::size_t byte_count, unsigned red_offset, unsigned blue_offset) {
    SearchImage image;
    image.width = width;
    image.height = height;
    const std::uint64_t count =
        std::min<std::uint64_t>(std::uint64_t{width} * height, byte_count / 4);
    image.gray.resize(count);
    image.rgb.resize(count * 3);
    if (red_offset > 3 || blue_offset > 3) return image; // programmer error: keep memory safe
    const unsigned workers = count >= parallel_pixels ? search_worker_count() : 1;
    // Shares in whole groups of 4 pixels keep every word store of a worker aligned.
    const std::uint64_t groups = (count + 3) / 4;
    run_workers(workers, [&](unsigned j) {
        const WorkShare group_share = work_share(groups, workers, j);
        const WorkShare share{group_share.begin * 4, std::min(count, group_share.end * 4)};
        convert_pixels(pixels, red_offset, blue_offset, share.begin, share.end, image.gray.data(),
                       image.rgb.data());
    });
    return image;
}

SearchImage max_channel(const SearchImage& image) {
    if (image.rgb.empty()) return image;
    SearchImage out;
    out.width = image.width;
    out.height = image.height;
    const std::size_t count = image.rgb.size() / 3;
    out.gray.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out.gray[i] = std::max({image.rgb[i * 3], image.rgb[i * 3 + 1], image.rgb[i * 3 + 2]});
    return out;
}

SearchImage downscale_gray(const SearchImage& image, std::uint32_t factor) {
    SearchImage out;
    if (factor == 0 || image.gray.size() < std::uint64_t{image.width} * image.height) return out;
    out.width = image.width / factor;
    out.height = image.height / factor;
    out.gray.resize(std::size_t{out.width} * out.height);
    if (out.gray.empty()) return out;
    const unsigned workers =
        std::uint64_t{image.width} * image.height >= parallel_pixels ? search_worker_count() : 1;
    run_workers(workers, [&](unsigned j) {
        const WorkShare share = work_share(out.height, workers, j);
        const auto begin = static_cast<std::uint32_t>(share.begin);
        downscale_rows_by(image, factor, out, begin, static_cast<std::uint32_t>(share.end), begin);
    });
    return out;
}

SearchImage downscale_gray_rows(const SearchImage& image, std::uint32_t factor, std::uint32_t row_begin,
                                std::uint32_t row_end) {
    SearchImage out;
    if (factor == 0 || image.gray.size() < std::uint64_t{image.width} * image.height) return out;
    row_end = std::min(row_end, image.height / factor);
    if (row_begin >= row_end) return out;
    out.width = image.width / factor;
    out.height = row_end - row_begin;
    out.gray.resize(std::size_t{out.width} * out.height);
    downscale_rows_by(image, factor, out, row_begin, row_end, 0);
    return out;
}

} // namespace pentilay
