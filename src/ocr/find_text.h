#pragma once
// Text recognition on the screen: captures the whole virtual screen, has the system's
// engine read it and looks for a text in what was read, ignoring case, white space and
// a few accents (normalize_text). Runs on the calling thread and blocks it for the
// whole recognition (the player's thread, or the editor's test thread).
//
//   find_text
//     capture_screen                          none: "screen capture failed"
//     create_engine                           none: the "not available" text
//     max_image_dimension (4096 when unread)
//     choose_recognition_scale                too large: "screen too large for ..."
//     double_capture (when the scale is 2)
//     recognize                               failure: the system's text, as it comes
//     to_ocr_lines (normalise, boxes back to capture pixels)
//     search_lines                            the first line with a hit decides
//     + capture left and top                  screen coordinates

#include "ocr/text_recognizer.h"
#include "platform/input_record.h" // ScreenPoint
#include "platform/platform.h"
#include "platform/result.h"
#include "platform/screen_capture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// One recognised word, kept only during one call: its text after normalize_text, its
// box in capture pixels.
struct OcrWord {
    std::string text;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

using OcrLine = std::vector<OcrWord>;

// The screen point at the centre of the words that hold `text`; none when it is not
// on the screen (never for a text that normalises to nothing). A failure means that no
// recognition could be made.
Result<std::optional<ScreenPoint>> find_text(Platform& platform, TextRecognizer& recognizer, std::string_view text);

// --- The steps of find_text, for its tests -----------------------------------------

// The factor by which the capture is enlarged before recognition: 2 when twice its
// width and twice its height fit in `max_dimension`, else 1.
std::uint32_t choose_recognition_scale(std::uint32_t width, std::uint32_t height, std::uint32_t max_dimension);

// The capture enlarged twice: every 4-byte pixel fills a 2 x 2 block.
std::vector<std::uint8_t> double_capture(const ScreenCapture& capture);

// The page with normalised texts and boxes divided by `scale`.
std::vector<OcrLine> to_ocr_lines(const RecognizedPage& page, float scale);

// The centre, in capture pixels, of the words that hold `query` (normalised here) on
// the first line that holds it; none without a hit or when the query normalises to
// nothing.
std::optional<ScreenPoint> search_lines(const std::vector<OcrLine>& lines, std::string_view query);

} // namespace pentilay
