#pragma once
// The seam between text search and the system's recognition engine.
//
//   find_text (portable)  --create_engine-->  TextRecognizer
//                         <--engine or none--
//                         --max_image_dimension, recognize(pixels)-->  TextRecognitionEngine
//                         <--lines of word boxes, or the system's error text--
//
// WinRtTextRecognizer (src/win) is the real one; the native tests feed word boxes
// through a fake. Neither normalises texts or scales boxes: find_text does both.

#include "platform/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pentilay {

// One word as the engine read it: its text untouched, its box in the pixels of the
// image that was recognised.
struct RecognizedWord {
    std::string text;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Lines in the engine's order, each a list of words in the line's order.
using RecognizedPage = std::vector<std::vector<RecognizedWord>>;

// One engine, made for one find_text call and dropped at its end.
class TextRecognitionEngine {
public:
    virtual ~TextRecognitionEngine() = default;

    // The largest width or height the engine accepts; none when it cannot be read.
    virtual std::optional<std::uint32_t> max_image_dimension() = 0;

    // Reads the text of a picture of `width` x `height` pixels, 4 bytes each (blue,
    // green, red, a byte that is ignored), rows top-down. Blocks until the engine is
    // done. A failure carries the system's own description, untranslated.
    virtual Result<RecognizedPage> recognize(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                             std::uint32_t height) = 0;
};

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // A new engine for the user's languages, on the calling thread; none when the
    // system has no recognition or none for those languages.
    virtual std::unique_ptr<TextRecognitionEngine> create_engine() = 0;
};

// Stands in where no recognizer was given: find_text then reports what a system
// without recognition would.
class NoTextRecognizer final : public TextRecognizer {
public:
    std::unique_ptr<TextRecognitionEngine> create_engine() override { return nullptr; }
};

} // namespace pentilay
