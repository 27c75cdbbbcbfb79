#pragma once
// Finding a stored picture (the needle) in a screen image: a two-pass template match.
//
//   find_image(screen, needle, t)
//     ├─ f = min(w, h) / 16, clamped to 1..4; downscale both gray planes by f
//     ├─ coarse pass: T workers, one band of rows each (coarse_search_band), sums of
//     │  absolute gray differences abandoned above coarse_limit(t, w' h')
//     ├─ merge: the best 32 coarse candidates of all bands
//     ├─ fine pass at full size in a (2f + 3)-square around each of them, abandoned
//     │  above fine_limit(t, w h); the best 12 positions go on
//     └─ score_match of those 12; accepted when score_accepted(score, t); the best wins
//
// Stateless: every call works on the images it is given. The result does not depend
// on the number of workers.

#include "vision/search_image.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace pentilay {

// One position of the search; ordered by sum, then x, then y (a total order).
struct MatchCandidate {
    std::uint64_t sum = 0; // sum of absolute gray differences
    std::uint32_t x = 0;   // the needle's top-left corner in the searched image
    std::uint32_t y = 0;
    friend bool operator<(const MatchCandidate& a, const MatchCandidate& b) {
        if (a.sum != b.sum) return a.sum < b.sum;
        if (a.x != b.x) return a.x < b.x;
        return a.y < b.y;
    }
    friend bool operator==(const MatchCandidate&, const MatchCandidate&) = default;
};

struct ImageMatch {
    bool found = false;
    std::int32_t x = 0; // centre of the found needle in the screen image's pixels
    std::int32_t y = 0;
    float score = 0.0f;
};

// The abandonment limits, in 32-bit floats as stored thresholds are, converted with
// saturation (negative and NaN give 0): (1 - max(t - 0.1, 0.4)) x 255 x pixels and
// (1 - max(t - 0.05, 0.3)) x 255 x pixels.
std::uint64_t coarse_limit(float threshold, std::uint64_t needle_pixels);
std::uint64_t fine_limit(float threshold, std::uint64_t needle_pixels);

// Whether a score reaches the threshold, with a tolerance of 0.0001; NaN never does.
bool score_accepted(float score, float threshold);

// Similarity (0 to 1) of the needle with its top-left corner at (x, y) of the screen,
// which the caller keeps inside the screen. Colours count when both images have an
// RGB plane; otherwise only the mean brightness and the correlation of the gray planes.
float score_match(const SearchImage& screen, const SearchImage& needle, std::uint32_t x,
                  std::uint32_t y);

// One coarse worker: every position in rows [row_begin, row_end) and columns 0 to
// screen.width - needle.width whose sum stays within `limit`. Returns at most 96
// candidates, unsorted, among them the band's best 32 in candidate order.
//
// `shared_limit`, when given, is a bound that the workers of one search lower together:
// each publishes the 32nd-best sum it holds, and a position above any worker's 32nd
// best cannot be among the 32 best of all bands, so every worker may abandon it. The
// merged best 32 are therefore the same however the workers' timing falls.
std::vector<MatchCandidate> coarse_search_band(const SearchImage& screen, const SearchImage& needle,
                                               std::uint32_t row_begin, std::uint32_t row_end,
                                               std::uint64_t limit,
                                               std::atomic<std::uint64_t>* shared_limit = nullptr);

// The search with search_worker_count() workers, or with `workers` (at least 1).
ImageMatch find_image(const SearchImage& screen, const SearchImage& needle, float threshold);
ImageMatch find_image(const SearchImage& screen, const SearchImage& needle, float threshold,
                      unsigned workers);

} // namespace pentilay
