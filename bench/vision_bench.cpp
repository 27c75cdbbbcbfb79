// What one try of an image wait costs: the search itself (find_image, the capture
// excluded) on desktop-like screens, next to OpenCV's matchTemplate on the same images
// when OpenCV is installed (scripts/bench.sh installs it; nothing else needs it), and
// the preparation of a capture.
//
//   BM_FindImage/screen/needle/found   screen 0 = 1920x1080, 1 = 3840x2160;
//                                      needle 0 = 24x24, 1 = 64x64, 2 = 200x120
//   BM_OpenCvGray, BM_OpenCvColour     the same cases, TM_SQDIFF plus minMaxLoc
//   BM_FindImageWorkers/needle/workers found needles on 1920x1080 with 1 and 8 workers
//   BM_PrepareCapture                  to_gray_rgb of a 3840x2160 capture
//   BM_CopyCaptureFloor                a parallel copy of the same bytes (the memory floor)
//   BM_ThinNeedleOnFlatScreen          16x200 on a flat 1920x1080 screen (no early exit)

#include "vision/image_search.h"
#include "vision/search_image.h"
#include "vision/worker_threads.h"

#include <benchmark/benchmark.h>

#ifdef PENTILAY_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace pentilay {
namespace {

constexpr float threshold = 0.85f;

struct Bgrx {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;

    void fill(std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h, std::array<std::uint8_t, 3> rgb) {
        const std::int64_t x1 = std::min<std::int64_t>(x0 + w, width), y1 = std::min<std::int64_t>(y0 + h, height);
        for (std::int64_t y = std::max<std::int64_t>(y0, 0); y < y1; ++y)
            for (std::int64_t x = std::max<std::int64_t>(x0, 0); x < x1; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
                p[0] = rgb[2];
                p[1] = rgb[1];
                p[2] = rgb[0];
            }
    }
};

// A desktop: a soft wallpaper, overlapping windows with title bars, lines of text-like
// glyphs and icons, and a taskbar.
Bgrx desktop(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bgrx screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.resize(std::size_t{width} * height * 4, 255);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &screen.pixels[(std::size_t{y} * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(120 + 100 * y / height);
            p[1] = static_cast<std::uint8_t>(60 + 80 * x / width);
            p[2] = static_cast<std::uint8_t>(30 + (random() & 3));
        }
    const auto uniform = [&](int low, int high) { return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)); };
    const auto colour = [&] {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                           static_cast<std::uint8_t>(random())};
    };
    const int windows = static_cast<int>(width * height / 180000);
    for (int i = 0; i < windows; ++i) {
        const int w = uniform(300, static_cast<int>(width) / 2), h = uniform(200, static_cast<int>(height) / 2);
        const int x = uniform(-50, static_cast<int>(width) - 100), y = uniform(0, static_cast<int>(height) - 100);
        screen.fill(x, y, w, h, {243, 243, 243});
        screen.fill(x, y, w, 30, colour());
        for (int line = y + 45; line + 12 < y + h; line += 18) {
            for (int gx = x + 12; gx < x + w - 20;) {
                const int word = uniform(2, 9);
                for (int g = 0; g < word && gx < x + w - 20; ++g) {
                    const int gw = uniform(3, 7);
                    screen.fill(gx, line + uniform(0, 3), gw, uniform(7, 11), {30, 30, 30});
                    gx += gw + 2;
                }
                gx += 7;
            }
        }
        for (int icon = 0; icon < 3; ++icon) {
            const int ix = x + 10 + icon * 40;
            screen.fill(ix, y + h - 42, 32, 32, colour());
            screen.fill(ix + 8, y + h - 34, 16, 16, colour());
        }
    }
    screen.fill(0, static_cast<std::int64_t>(height) - 40, width, 40, {32, 32, 40});
    for (std::uint32_t x = 8; x + 40 < width / 3; x += 48) screen.fill(x, height - 36, 32, 32, colour());
    return screen;
}

struct Needle {
    std::uint32_t width, height;
};
constexpr Needle needles[] = {{24, 24}, {64, 64}, {200, 120}};
constexpr std::uint32_t screen_sizes[][2] = {{1920, 1080}, {3840, 2160}};

// An RGBA cut of a screen's area.
std::vector<std::uint8_t> cut(const Bgrx& screen, std::uint32_t x, std::uint32_t y, Needle size) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t row = 0; row < size.height; ++row)
        for (std::uint32_t col = 0; col < size.width; ++col) {
            const std::uint8_t* p = &screen.pixels[((std::size_t{y} + row) * screen.width + x + col) * 4];
            rgba.insert(rgba.end(), {p[2], p[1], p[0], 255});
        }
    return rgba;
}

struct Case {
    Bgrx screen;
    SearchImage screen_image;
    SearchImage needle;
    Bgrx needle_bgrx; // the needle for OpenCV
    std::int32_t x = 0, y = 0;
};

// Found needles are cut from a textured part of the screen; missing ones from a
// desktop of another seed, in inverted colours, which the screen does not contain.
const Case& search_case(int screen_index, int needle_index, bool found) {
    static std::map<int, Case> cases;
    const int key = screen_index * 100 + needle_index * 10 + (found ? 1 : 0);
    if (auto it = cases.find(key); it != cases.end()) return it->second;
    Case& c = cases[key];
    const std::uint32_t width = screen_sizes[screen_index][0], height = screen_sizes[screen_index][1];
    c.screen = desktop(width, height, 7);
    c.screen_image = to_gray_rgb(width, height, c.screen.pixels, 2, 0);
    const Needle size = needles[needle_index];
    const Bgrx source = found ? c.screen : desktop(width, height, 1234);
    // Pick the most textured of a few candidate areas, so the needle is not a flat patch.
    std::uint32_t best_x = 0, best_y = 0;
    double best_variance = -1;
    std::mt19937 random(99);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::uint32_t x = random() % (width - size.width), y = random() % (height - 40 - size.height);
        const SearchImage area = to_gray_rgb(size.width, size.height, cut(source, x, y, size), 0, 2);
        double sum = 0, squares = 0;
        for (std::uint8_t v : area.gray) sum += v, squares += double(v) * v;
        const double n = double(area.gray.size()), variance = squares / n - (sum / n) * (sum / n);
        if (variance > best_variance) best_variance = variance, best_x = x, best_y = y;
    }
    std::vector<std::uint8_t> rgba = cut(source, best_x, best_y, size);
    if (!found) // light glyphs on dark ground: nowhere on the screen, yet desktop-like
        for (std::size_t i = 0; i < rgba.size(); ++i)
            if (i % 4 != 3) rgba[i] = static_cast<std::uint8_t>(255 - rgba[i]);
    c.needle = to_gray_rgb(size.width, size.height, rgba, 0, 2);
    c.needle_bgrx.width = size.width;
    c.needle_bgrx.height = size.height;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        c.needle_bgrx.pixels.insert(c.needle_bgrx.pixels.end(), {rgba[i + 2], rgba[i + 1], rgba[i], 255});
    c.x = static_cast<std::int32_t>(best_x + size.width / 2);
    c.y = static_cast<std::int32_t>(best_y + size.height / 2);
    return c;
}

void search_arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"screen", "needle", "found"});
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n < 3; ++n)
            for (int f = 1; f >= 0; --f) b->Args({s, n, f});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_FindImage(benchmark::State& state) {
    const bool found = state.range(2) != 0;
    const Case& c = search_case(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), found);
    ImageMatch match = find_image(c.screen_image, c.needle, threshold);
    if (match.found != found || (found && (match.x != c.x || match.y != c.y)))
        state.SkipWithError("the search gave the wrong answer");
    for (auto _ : state) benchmark::DoNotOptimize(match = find_image(c.screen_image, c.needle, threshold));
}
BENCHMARK(BM_FindImage)->Apply(search_arguments);

// The goal machine has 8 cores; one worker shows the whole work of a search.
void BM_FindImageWorkers(benchmark::State& state) {
    const Case& c = search_case(0, static_cast<int>(state.range(0)), true);
    const auto workers = static_cast<unsigned>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(find_image(c.screen_image, c.needle, threshold, workers));
}
BENCHMARK(BM_FindImageWorkers)
    ->ArgNames({"needle", "workers"})
    ->ArgsProduct({{0, 1, 2}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PENTILAY_BENCH_OPENCV
void opencv_search(benchmark::State& state, bool colour) {
    const bool found = state.range(2) != 0;
    const Case& c = search_case(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), found);
    cv::Mat screen, needle;
    if (colour) {
        cv::cvtColor(cv::Mat(int(c.screen.height), int(c.screen.width), CV_8UC4, const_cast<std::uint8_t*>(c.screen.pixels.data())), screen, cv::COLOR_BGRA2BGR);
        cv::cvtColor(cv::Mat(int(c.needle_bgrx.height), int(c.needle_bgrx.width), CV_8UC4, const_cast<std::uint8_t*>(c.needle_bgrx.pixels.data())), needle, cv::COLOR_BGRA2BGR);
    } else {
        screen = cv::Mat(int(c.screen_image.height), int(c.screen_image.width), CV_8UC1, const_cast<std::uint8_t*>(c.screen_image.gray.data()));
        needle = cv::Mat(int(c.needle.height), int(c.needle.width), CV_8UC1, const_cast<std::uint8_t*>(c.needle.gray.data()));
    }
    cv::Mat result;
    state.SetLabel("OpenCV threads " + std::to_string(cv::getNumThreads()));
    for (auto _ : state) {
        cv::matchTemplate(screen, needle, result, cv::TM_SQDIFF);
        double low = 0;
        cv::Point at;
        cv::minMaxLoc(result, &low, nullptr, &at, nullptr);
        benchmark::DoNotOptimize(at);
    }
}
void BM_OpenCvGray(benchmark::State& state) { opencv_search(state, false); }
void BM_OpenCvColour(benchmark::State& state) { opencv_search(state, true); }
BENCHMARK(BM_OpenCvGray)->Apply(search_arguments);
BENCHMARK(BM_OpenCvColour)->Apply(search_arguments);
#endif

void BM_PrepareCapture(benchmark::State& state) {
    const Bgrx screen = desktop(3840, 2160, 3);
    for (auto _ : state) benchmark::DoNotOptimize(to_gray_rgb(3840, 2160, screen.pixels, 2, 0));
}
BENCHMARK(BM_PrepareCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory floor under the preparation: the same bytes read and written (33 MB each
// way) by a plain parallel copy into a new buffer.
void BM_CopyCaptureFloor(benchmark::State& state) {
    const Bgrx screen = desktop(3840, 2160, 3);
    const unsigned workers = search_worker_count();
    for (auto _ : state) {
        PixelPlane copy;
        copy.resize(screen.pixels.size());
        run_workers(workers, [&](unsigned j) {
            const WorkShare share = work_share(screen.pixels.size(), workers, j);
            std::memcpy(copy.data() + share.begin, screen.pixels.data() + share.begin, share.end - share.begin);
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyCaptureFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThinNeedleOnFlatScreen(benchmark::State& state) {
    SearchImage screen;
    screen.width = 1920;
    screen.height = 1080;
    screen.gray.assign(std::size_t{1920} * 1080, 128);
    screen.rgb.assign(std::size_t{1920} * 1080 * 3, 128);
    SearchImage needle;
    needle.width = 16;
    needle.height = 200;
    needle.gray.assign(16 * 200, 128);
    needle.rgb.assign(16 * 200 * 3, 128);
    for (auto _ : state) benchmark::DoNotOptimize(find_image(screen, needle, threshold));
}
BENCHMARK(BM_ThinNeedleOnFlatScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pentilay
