#include "vision/image_search.h"

#include "vision/worker_threads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(_M_X64) // SSE2 is part of every x86-64 processor
#include <emmintrin.h>
#define PENTILAY_HAS_SSE2 1
#endif

namespace pentilay {
namespace {

constexpr std::size_t coarse_kept = 32;      // candidates that go on to the fine pass
constexpr std::size_t band_list_cut = 97;    // a band's list is cut back to 32 at this size
constexpr std::size_t fine_kept = 12;        // positions scored
constexpr std::size_t fine_list_cut = 24;    // the fine list is cut back to 12 at this size
constexpr float score_tolerance = 0.0001f;

// Saturating float to unsigned 64-bit: negative and NaN give 0.
std::uint64_t saturate_to_u64(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// The needle's gray sum of absolute differences at (x, y), row by row; stops as soon as
// the running sum exceeds `limit` and then returns a value above it. Each row is taken
// 16 bytes at a time, then 8, then byte by byte, so nothing past either row is read.
inline std::uint64_t position_sad(const SearchImage& screen, const SearchImage& needle,
                                  std::uint32_t x, std::uint32_t y, std::uint64_t limit) {
    const std::uint8_t* screen_row = screen.gray.data() + std::size_t{y} * screen.width + x;
    const std::uint8_t* needle_row = needle.gray.data();
    const std::uint32_t width = needle.width;
    std::uint64_t bytewise = 0;
#ifdef PENTILAY_HAS_SSE2
    __m128i total = _mm_setzero_si128();
#endif
    for (std::uint32_t row = 0; row < needle.height; ++row) {
        std::uint32_t k = 0;
#ifdef PENTILAY_HAS_SSE2
        for (; k + 16 <= width; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(screen_row + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(needle_row + k));
            total = _mm_add_epi64(total, _mm_sad_epu8(a, b));
        }
        if (k + 8 <= width) {
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(screen_row + k));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(needle_row + k));
            total = _mm_add_epi64(total, _mm_sad_epu8(a, b));
            k += 8;
        }
#endif
        for (; k < width; ++k)
            bytewise += static_cast<std::uint64_t>(screen_row[k] > needle_row[k] ? screen_row[k] - needle_row[k]
                                                                                  : needle_row[k] - screen_row[k]);
        std::uint64_t sum = bytewise;
#ifdef PENTILAY_HAS_SSE2
        sum += static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_add_epi64(total, _mm_unpackhi_epi64(total, total))));
#endif
        if (sum > limit) return sum;
        if (row + 1 == needle.height) return sum;
        screen_row += screen.width;
        needle_row += width;
    }
    return 0; // a needle without rows
}

// Cuts a candidate list to its best `keep` and returns the sum a new position must not
// exceed to have a chance of joining them (positions above it can never be among them).
std::uint64_t cut_to_best(std::vector<MatchCandidate>& list, std::size_t keep, std::uint64_t limit) {
    std::sort(list.begin(), list.end());
    if (list.size() > keep) list.resize(keep);
    return list.size() == keep ? std::min(limit, list.back().sum) : limit;
}

bool planes_complete(const SearchImage& image) {
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    return image.gray.size() >= pixels && (image.rgb.empty() || image.rgb.size() >= pixels * 3);
}

std::vector<MatchCandidate> fine_search(const SearchImage& screen, const SearchImage& needle,
                                        const std::vector<MatchCandidate>& coarse,
                                        std::uint32_t factor, std::uint64_t limit) {
    const std::uint32_t max_x = screen.width - needle.width;
    const std::uint32_t max_y = screen.height - needle.height;
    const std::uint32_t reach = factor + 1;
    // Positions in overlapping windows are measured once: a second measurement would give
    // the same sum, and the list takes every position at most once.
    struct Window {
        std::uint64_t x_begin, x_end, y_begin, y_end; // inclusive
    };
    std::vector<Window> earlier;
    std::vector<MatchCandidate> list;
    for (const MatchCandidate& candidate : coarse) {
        const std::uint64_t centre_x = std::uint64_t{candidate.x} * factor;
        const std::uint64_t centre_y = std::uint64_t{candidate.y} * factor;
        const std::uint64_t y_begin = centre_y > reach ? centre_y - reach : 0;
        const std::uint64_t y_end = std::min<std::uint64_t>(max_y, centre_y + reach);
        const std::uint64_t x_begin = centre_x > reach ? centre_x - reach : 0;
        const std::uint64_t x_end = std::min<std::uint64_t>(max_x, centre_x + reach);
        for (std::uint64_t y = y_begin; y <= y_end; ++y) {
            for (std::uint64_t x = x_begin; x <= x_end; ++x) {
                const bool measured = std::any_of(earlier.begin(), earlier.end(), [&](const Window& window) {
                    return x >= window.x_begin && x <= window.x_end && y >= window.y_begin && y <= window.y_end;
                });
                if (measured) continue;
                const auto px = static_cast<std::uint32_t>(x);
                const auto py = static_cast<std::uint32_t>(y);
                const std::uint64_t sum = position_sad(screen, needle, px, py, limit);
                if (sum > limit) continue;
                list.push_back({sum, px, py});
                // Cut often: the tighter limit makes the next positions end sooner.
                if (list.size() == fine_list_cut) limit = cut_to_best(list, fine_kept, limit);
            }
        }
        earlier.push_back({x_begin, x_end, y_begin, y_end});
    }
    cut_to_best(list, fine_kept, limit);
    return list;
}

} // namespace

std::uint64_t coarse_limit(float threshold, std::uint64_t needle_pixels) {
    return saturate_to_u64((1.0f - std::fmax(threshold - 0.1f, 0.4f)) * 255.0f *
                           static_cast<float>(needle_pixels));
}

std::uint64_t fine_limit(float threshold, std::uint64_t needle_pixels) {
    return saturate_to_u64((1.0f - std::fmax(threshold - 0.05f, 0.3f)) * 255.0f *
                           static_cast<float>(needle_pixels));
}

bool score_accepted(float score, float threshold) { return score + score_tolerance >= threshold; }

float score_match(const SearchImage& screen, const SearchImage& needle, std::uint32_t x,
                  std::uint32_t y) {
    const std::uint64_t n = std::uint64_t{needle.width} * needle.height;
    if (n == 0 || !planes_complete(screen) || !planes_complete(needle) ||
        std::uint64_t{x} + needle.width > screen.width || std::uint64_t{y} + needle.height > screen.height)
        return 0.0f;
    const bool colours = !screen.rgb.empty() && !needle.rgb.empty();
    // Integer sums are exact, and so is their conversion to double below 2^53.
    std::uint64_t colour_difference = 0;
    std::uint64_t sum_s = 0, sum_p = 0, sum_ss = 0, sum_pp = 0, sum_sp = 0;
    for (std::uint32_t row = 0; row < needle.height; ++row) {
        const std::size_t screen_start = std::size_t{y + row} * screen.width + x;
        const std::size_t needle_start = std::size_t{row} * needle.width;
        for (std::uint32_t col = 0; col < needle.width; ++col) {
            const std::uint64_t s = screen.gray[screen_start + col];
            const std::uint64_t p = needle.gray[needle_start + col];
            sum_s += s;
            sum_p += p;
            sum_ss += s * s;
            sum_pp += p * p;
            sum_sp += s * p;
            if (colours) {
                const std::uint8_t* a = &screen.rgb[(screen_start + col) * 3];
                const std::uint8_t* b = &needle.rgb[(needle_start + col) * 3];
                for (int c = 0; c < 3; ++c) colour_difference += static_cast<std::uint64_t>(std::abs(a[c] - b[c]));
            }
        }
    }
    if (colours && colour_difference == 0) return 1.0f;
    const double count = static_cast<double>(n);
    const double s = static_cast<double>(sum_s), p = static_cast<double>(sum_p);
    const double closeness = colours ? 1.0 - static_cast<double>(colour_difference) / (765.0 * count)
                                     : 1.0 - std::fabs(s - p) / (255.0 * count);
    const double needle_spread = static_cast<double>(sum_pp) - p * p / count;
    const double screen_spread = static_cast<double>(sum_ss) - s * s / count;
    double correlation;
    if (needle_spread / count < 25.0) {
        correlation = 1.0; // a nearly flat needle: brightness alone decides
    } else if (screen_spread / count < 1.0) {
        correlation = 0.0; // a flat window under a textured needle
    } else {
        const double r = (static_cast<double>(sum_sp) - s * p / count) / std::sqrt(needle_spread * screen_spread);
        correlation = std::isnan(r) ? 0.0 : std::max(0.0, r);
    }
    const double shape = 1.0 - 0.5 * (1.0 - correlation);
    const double score = std::isnan(shape) ? closeness : std::min(closeness, shape);
    return static_cast<float>(score);
}

std::vector<MatchCandidate> coarse_search_band(const SearchImage& screen, const SearchImage& needle,
                                               std::uint32_t row_begin, std::uint32_t row_end,
                                               std::uint64_t limit,
                                               std::atomic<std::uint64_t>* shared_limit) {
    std::vector<MatchCandidate> list;
    if (needle.width == 0 || needle.height == 0 || screen.width < needle.width ||
        screen.height < needle.height || !planes_complete(screen) || !planes_complete(needle))
        return list;
    row_end = std::min(row_end, screen.height - needle.height + 1);
    const std::uint32_t last_column = screen.width - needle.width;
    list.reserve(band_list_cut);
    for (std::uint32_t y = row_begin; y < row_end; ++y) {
        if (shared_limit != nullptr) limit = std::min(limit, shared_limit->load(std::memory_order_relaxed));
        for (std::uint32_t x = 0; x <= last_column; ++x) {
            const std::uint64_t sum = position_sad(screen, needle, x, y, limit);
            if (sum > limit) continue;
            list.push_back({sum, x, y});
            // Once 32 are kept, a position above the 32nd can never be among the best 32.
            if (list.size() == band_list_cut) {
                limit = cut_to_best(list, coarse_kept, limit);
                if (shared_limit != nullptr) {
                    std::uint64_t published = shared_limit->load(std::memory_order_relaxed);
                    while (limit < published &&
                           !shared_limit->compare_exchange_weak(published, limit, std::memory_order_relaxed)) {
                    }
                    limit = std::min(limit, published);
                }
            }
        }
    }
    return list;
}

ImageMatch find_image(const SearchImage& screen, const SearchImage& needle, float threshold) {
    return find_image(screen, needle, threshold, search_worker_count());
}

ImageMatch find_image(const SearchImage& screen, const SearchImage& needle, float threshold,
                      unsigned workers) {
    const std::uint32_t w = needle.width, h = needle.height;
    if (w == 0 || h == 0 || screen.width < w || screen.height < h) return {};
    if (!planes_complete(screen) || !planes_complete(needle)) return {};
    workers = std::max(workers, 1u);

    // One round of workers does the coarse pass: with f > 1 each reduces the strip of
    // screen rows its band covers (its band plus the needle's height), so no worker
    // waits for another; a band's candidates are then moved back by its first row,
    // which keeps their order within the band.
    const std::uint32_t factor = std::clamp<std::uint32_t>(std::min(w, h) / 16, 1, 4);
    const SearchImage coarse_needle = factor > 1 ? downscale_gray(needle, factor) : SearchImage{};
    const SearchImage& searched_needle = factor > 1 ? coarse_needle : needle;
    const std::uint32_t coarse_height = screen.height / factor;
    const std::uint64_t limit =
        coarse_limit(threshold, std::uint64_t{searched_needle.width} * searched_needle.height);
    const std::uint32_t rows = coarse_height - searched_needle.height + 1;
    std::vector<std::vector<MatchCandidate>> bands(workers);
    std::atomic<std::uint64_t> shared_limit{limit};
    run_workers(workers, [&](unsigned j) {
        const WorkShare share = work_share(rows, workers, j);
        const auto begin = static_cast<std::uint32_t>(share.begin), end = static_cast<std::uint32_t>(share.end);
        if (begin >= end) return;
        if (factor == 1) {
            bands[j] = coarse_search_band(screen, needle, begin, end, limit, &shared_limit);
            return;
        }
        const SearchImage strip =
            downscale_gray_rows(screen, factor, begin, end - 1 + searched_needle.height);
        bands[j] = coarse_search_band(strip, searched_needle, 0, end - begin, limit, &shared_limit);
        for (MatchCandidate& candidate : bands[j]) candidate.y += begin;
    });
    std::vector<MatchCandidate> coarse;
    for (const std::vector<MatchCandidate>& band : bands) coarse.insert(coarse.end(), band.begin(), band.end());
    std::sort(coarse.begin(), coarse.end());
    if (coarse.size() > coarse_kept) coarse.resize(coarse_kept);

    const std::vector<MatchCandidate> fine =
        fine_search(screen, needle, coarse, factor, fine_limit(threshold, std::uint64_t{w} * h));

    ImageMatch best;
    for (const MatchCandidate& candidate : fine) {
        const float score = score_match(screen, needle, candidate.x, candidate.y);
        if (!score_accepted(score, threshold)) continue;
        if (best.found && score < best.score) continue; // equal scores: the later one wins
        best.found = true;
        best.x = static_cast<std::int32_t>(candidate.x + w / 2);
        best.y = static_cast<std::int32_t>(candidate.y + h / 2);
        best.score = score;
    }
    return best;
}

} // namespace pentilay
