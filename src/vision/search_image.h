#pragma once
// Images prepared for matching: a gray plane and, when colours count, an RGB plane.
//
//   ScreenCapture (B, G, R, x) ──to_gray_rgb(…, 2, 0)──┐
//   PixelImage    (R, G, B, A) ──to_gray_rgb(…, 0, 2)──┴─> SearchImage ──max_channel──> gray only
//                                                             └──downscale_gray(f)──> gray only, 1/f
//
// find_image (image_search.h) compares colours only when both images carry an RGB plane.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace pentilay {

// Leaves new bytes of a resized plane uninitialised: every plane is written in full
// right after it is sized, and zeroing 33 MB of a 4K capture first would cost more
// than converting it.
template <typename T> struct UninitializedAllocator {
    using value_type = T;
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>{}.deallocate(block, count); }
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const UninitializedAllocator&, const UninitializedAllocator&) { return true; }
};

// One plane of an image: a byte list.
using PixelPlane = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

struct SearchImage {
    PixelPlane gray; // one byte per pixel, row-major, stride = width
    PixelPlane rgb;  // red, green, blue per pixel; empty when colours are ignored
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Both planes from 4-byte pixels: red at `red_offset`, green at 1, blue at `blue_offset`;
// gray = (77 R + 150 G + 29 B) >> 8. Converts as many pixels as both width x height and
// the whole 4-byte groups of `pixels` allow (the planes are shorter when the input is).
// Large images are converted on several threads; the result does not depend on it.
SearchImage to_gray_rgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels,
                        std::size_t byte_count, unsigned red_offset, unsigned blue_offset);
inline SearchImage to_gray_rgb(std::uint32_t width, std::uint32_t height,
                               const std::vector<std::uint8_t>& pixels, unsigned red_offset,
                               unsigned blue_offset) {
    return to_gray_rgb(width, height, pixels.data(), pixels.size(), red_offset, blue_offset);
}

// Gray becomes the per-pixel maximum of red, green and blue, and the RGB plane is
// dropped ("Ignore colors"). An image without an RGB plane comes back unchanged.
SearchImage max_channel(const SearchImage& image);

// Reduced by the whole factor f (f >= 1): each pixel is the truncated mean of its f x f
// block; remainder rows and columns are dropped; no RGB plane.
SearchImage downscale_gray(const SearchImage& image, std::uint32_t factor);

// Rows [row_begin, row_end) of downscale_gray(image, factor) alone, as an image of
// their own (the search's workers each reduce the strip they search).
SearchImage downscale_gray_rows(const SearchImage& image, std::uint32_t factor, std::uint32_t row_begin,
                                std::uint32_t row_end);

} // namespace pentilay
