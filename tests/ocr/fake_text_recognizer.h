#pragma once
// A recognizer for the native tests: hands out engines that return the word boxes a
// test gives them and remember the image they were asked to read.

#include "ocr/text_recognizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pentilay::testing {

struct FakeRecognition {
    bool available = true;                     // false: create_engine gives none
    std::optional<std::uint32_t> max_dimension = 4096;
    Result<RecognizedPage> page = RecognizedPage{};

    // What the last recognize call was given.
    int recognize_calls = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

class FakeTextRecognizer final : public TextRecognizer {
public:
    explicit FakeTextRecognizer(FakeRecognition& state) : state_(state) {}

    std::unique_ptr<TextRecognitionEngine> create_engine() override {
        if (!state_.available) return nullptr;
        return std::make_unique<Engine>(state_);
    }

private:
    class Engine final : public TextRecognitionEngine {
    public:
        explicit Engine(FakeRecognition& state) : state_(state) {}
        std::optional<std::uint32_t> max_image_dimension() override { return state_.max_dimension; }
        Result<RecognizedPage> recognize(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                         std::uint32_t height) override {
            ++state_.recognize_calls;
            state_.width = width;
            state_.height = height;
            state_.pixels.assign(pixels.begin(), pixels.end());
            return state_.page;
        }

    private:
        FakeRecognition& state_;
    };

    FakeRecognition& state_;
};

} // namespace pentilay::testing
