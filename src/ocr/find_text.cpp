/*
 * Finds a text on the screen and gives the centre of the words that contain it, in screen
 * coordinates. find_text captures the screen, doubles the picture when the engine's size limit
 * allows it and has it recognized; to_ocr_lines then scales the word boxes back down, search_lines
 * looks for the query in them, and the capture's own position is added last. A text that is not
 * there is a success holding none; a failure means that a step could not be carried out.
 */
#include "ocr/find_text.h"

#include "lang/tr.h"
#include "lang/utf8.h"
#include "ocr/text_normalize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace pentilay {
namespace {

// Used when the engine does not say how large an image it takes.
constexpr std::uint32_t default_max_image_dimension = 4096;

// Truncates toward zero; saturates beyond the range; not a number gives 0.
std::int32_t to_int32(float value) {
    // All three tests have to come before the cast, which is undefined for a value that is not a
    // number or does not fit. The upper limit is written as 2147483648, one past the largest
    // result, because 2147483647 has no exact float.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, where two 32-bit values cannot overflow: 2147483000 + 1000 is then cut to
    // 2147483647 instead of wrapping.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

Failure translated(std::string_view english) { return Failure{std::string(tr(english))}; }

} // namespace

std::uint32_t choose_recognition_scale(std::uint32_t width, std::uint32_t height, std::uint32_t max_dimension) {
    // Widened to 64 bits so that doubling cannot wrap. With a limit of 4096, 1920 x 1080 becomes
    // 3840 x 2160 and is doubled, while 2560 x 1440 would be 5120 wide and stays as it is.
    const bool doubled_fits = std::uint64_t{width} * 2 <= max_dimension && std::uint64_t{height} * 2 <= max_dimension;
    return doubled_fits ? 2 : 1;
}

std::vector<std::uint8_t> double_capture(const ScreenCapture& capture) {
    const std::size_t row_bytes = std::size_t{capture.width} * 4;
    // Twice the width and twice the height make four times the bytes: a capture of 2 x 1 pixels
    // has a row of 8 bytes and gives 32. The rows are taken as packed, four bytes a pixel, and
    // `pixels` must hold all of them; find_text checks that beforehand.
    std::vector<std::uint8_t> doubled(row_bytes * 4 * capture.height);
    std::uint8_t* out = doubled.data();
    for (std::uint32_t y = 0; y < capture.height; ++y) {
        const std::uint8_t* row = capture.pixels.data() + row_bytes * y;
        std::uint8_t* first = out;
        for (std::uint32_t x = 0; x < capture.width; ++x) {
            std::memcpy(out, row + std::size_t{x} * 4, 4);
            std::memcpy(out + 4, row + std::size_t{x} * 4, 4);
            out += 8;
        }
        std::memcpy(out, first, row_bytes * 2); // the same row once more
        out += row_bytes * 2;
    }
    return doubled;
}

std::vector<OcrLine> to_ocr_lines(const RecognizedPage& page, float scale) {
    std::vector<OcrLine> lines;
    lines.reserve(page.size());
    for (const auto& recognized_line : page) {
        OcrLine& line = lines.emplace_back();
        line.reserve(recognized_line.size());
        for (const RecognizedWord& word : recognized_line) {
            // The text is normalized just as search_lines normalizes the query, so that the two
            // can be compared. Dividing by the scale returns to capture pixels: x = 300 in a
            // doubled picture is 150.
            line.push_back(OcrWord{normalize_text(word.text), word.x / scale, word.y / scale, word.width / scale,
                                   word.height / scale});
        }
    }
    return lines;
}

// Gives the first match in the order of the lines, and within a line the earliest one. Each line
// is searched by itself, so a query that runs over a line break is not found.
std::optional<ScreenPoint> search_lines(const std::vector<OcrLine>& lines, std::string_view query) {
    const std::vector<char32_t> wanted = decode_utf8(normalize_text(query));
    // An empty query would match at offset 0, and `offset + wanted.size() - 1` would then wrap to
    // a huge index.
    if (wanted.empty()) return std::nullopt;
    for (const OcrLine& line : lines) {
        // The line's words run together (their white space is gone), each character
        // remembering the word it came from, so that a query can span several words.
        std::vector<char32_t> chars;
        std::vector<std::size_t> word_of_char;
        for (std::size_t w = 0; w < line.size(); ++w) {
            for (char32_t c : decode_utf8(line[w].text)) {
                chars.push_back(c);
                word_of_char.push_back(w);
            }
        }
        if (chars.size() < wanted.size()) continue;
        for (std::size_t offset = 0; offset + wanted.size() <= chars.size(); ++offset) {
            if (!chars_equal_at(chars, wanted, offset)) continue;
            // For the words "save" and "as" and the query "eas", the match starts at offset 3, in
            // word 0, and ends at 5, in word 1. The box below covers both words whole, even where
            // the match takes only part of them.
            const std::size_t first_word = word_of_char[offset];
            const std::size_t last_word = word_of_char[offset + wanted.size() - 1];
            float left = line[first_word].x;
            float top = line[first_word].y;
            float right = line[first_word].x + line[first_word].width;
            float bottom = line[first_word].y + line[first_word].height;
            for (std::size_t w = first_word + 1; w <= last_word; ++w) {
                left = std::min(left, line[w].x);
                top = std::min(top, line[w].y);
                right = std::max(right, line[w].x + line[w].width);
                bottom = std::max(bottom, line[w].y + line[w].height);
            }
            return ScreenPoint{to_int32((left + right) * 0.5f), to_int32((top + bottom) * 0.5f)};
        }
    }
    return std::nullopt;
}

Result<std::optional<ScreenPoint>> find_text(Platform& platform, TextRecognizer& recognizer, std::string_view text) {
    std::optional<ScreenCapture> capture = platform.capture_screen();
    // A capture that does not hold its pixels is no picture of the screen either.
    if (!capture || capture->pixels.size() < std::size_t{capture->width} * capture->height * 4) {
        return translated(tr_noop("screen capture failed"));
    }

    std::unique_ptr<TextRecognitionEngine> engine = recognizer.create_engine();
    if (!engine) {
        return translated(tr_noop("Windows text recognition is not available (add a language with optical "
                                  "character recognition in the Windows settings)"));
    }
    // The engine is created before the scale is chosen because it supplies the limit.
    const std::uint32_t max_dimension = engine->max_image_dimension().value_or(default_max_image_dimension);

    const std::uint32_t scale = choose_recognition_scale(capture->width, capture->height, max_dimension);
    const std::uint32_t width = capture->width * scale;
    const std::uint32_t height = capture->height * scale;
    // Only an undoubled picture can fail here, since a scale of 2 is chosen only when both doubled
    // sides fit. For the same reason the products above cannot wrap.
    if (width > max_dimension || height > max_dimension) return translated(tr_noop("screen too large for text recognition"));

    Result<RecognizedPage> page = [&] {
        // The capture is passed on without a copy, cut to exactly the bytes that the size calls
        // for, as it may hold more.
        if (scale == 1) {
            return engine->recognize(std::span(capture->pixels).first(std::size_t{width} * height * 4), width, height);
        }
        const std::vector<std::uint8_t> doubled = double_capture(*capture);
        return engine->recognize(doubled, width, height);
    }();
    if (!page) return Failure{page.error()};

    const std::optional<ScreenPoint> centre = search_lines(to_ocr_lines(page.value(), static_cast<float>(scale)), text);
    if (!centre) return std::optional<ScreenPoint>{};
    // `left` and `top` may be negative, as for a monitor to the left of the main one: -1920 + 500
    // gives -1420.
    return std::optional<ScreenPoint>{
        ScreenPoint{saturating_add(capture->left, centre->x), saturating_add(capture->top, centre->y)}};
}

} // namespace pentilay
