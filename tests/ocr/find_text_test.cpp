/*
 * Checks the search for a text on the screen, from single steps up to the full find_text call. The
 * first tests feed hand-made word boxes through to_ocr_lines into search_lines, and others try the
 * scale choice and the pixel doubling alone. The FindText tests then run the whole path with a
 * fake screen and a fake recognizer: capture, size check, recognition, search, and the way back
 * from image pixels to screen coordinates. The fake records the image it was given, so the tests
 * can check both what went in and what point came out.
 */
#include "ocr/find_text.h"

#include "fake_text_recognizer.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {

// GoogleTest finds this through the namespace of its argument, so it must stay outside the unnamed
// namespace below. Failures then show a point as "(70, 7)".
void PrintTo(const ScreenPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

namespace {

using testing::FakePlatform;
using testing::FakeRecognition;
using testing::FakeTextRecognizer;

const std::string not_available = "Windows text recognition is not available (add a language with optical "
                                  "character recognition in the Windows settings)";

// Makes a capture of four bytes per pixel, so 10 x 10 gives 400 bytes. The product starts as
// std::size_t so that it is not worked out in 32 bits. The left and top values are the capture's
// origin in screen coordinates and may be negative.
ScreenCapture screen(std::uint32_t width, std::uint32_t height, std::int32_t left = 0, std::int32_t top = 0) {
    ScreenCapture capture;
    capture.width = width;
    capture.height = height;
    capture.left = left;
    capture.top = top;
    capture.pixels.assign(std::size_t{width} * height * 4, 0x80);
    return capture;
}

RecognizedWord word(const char* text, float x, float y, float width, float height) {
    return RecognizedWord{text, x, y, width, height};
}

// --- The line search ------------------------------------------------------------

std::vector<OcrLine> lines_of(const RecognizedPage& page) { return to_ocr_lines(page, 1.0f); }

TEST(SearchLines, FindsTheCentreOfTheWordsThatHoldTheText) {
    // The first line normalises to "filesaveaspdf", which is why a query may start and end inside
    // words. The second line also holds "Save As", centred on (30, 105), so the first rows show
    // that the earlier line is taken.
    const RecognizedPage page = {
        {word("File", 0, 0, 30, 10), word("Save", 40, 2, 30, 10), word("as", 80, 0, 20, 14), word("PDF", 110, 0, 30, 10)},
        {word("Save", 0, 100, 30, 10), word("As", 40, 100, 20, 10)},
    };
    struct Row {
        const char* query;
        std::optional<ScreenPoint> expected;
    };
    const Row rows[] = {
        {"Save As", ScreenPoint{70, 7}},   // box 40..100 x 0..14 around both words
        {"SAVEAS", ScreenPoint{70, 7}},    // white space never matters
        {"veasP", ScreenPoint{90, 7}},     // mid-word to mid-word: the three whole words, 40..140
        {"file", ScreenPoint{15, 5}},
        {"pdf", ScreenPoint{125, 5}},
        {"Save", ScreenPoint{55, 7}},      // on both lines: the first line listed wins
        {"   ", std::nullopt},             // normalises to nothing: never found
        {"", std::nullopt},
        {"Save As PDF!", std::nullopt},
        {"Open", std::nullopt},
    };
    const std::vector<OcrLine> lines = lines_of(page);
    for (const Row& row : rows) EXPECT_EQ(search_lines(lines, row.query), row.expected) << row.query;
}

TEST(SearchLines, TakesTheLeftmostOccurrenceOnALine) {
    // The right-hand "ok" would give (105, 5).
    const RecognizedPage page = {{word("ok", 0, 0, 10, 10), word("cancel", 20, 0, 40, 10), word("ok", 100, 0, 10, 10)}};
    EXPECT_EQ(search_lines(lines_of(page), "ok"), (ScreenPoint{5, 5}));
}

TEST(SearchLines, ComparesNormalisedTexts) {
    struct Row {
        const char* recognized;
        const char* query;
        bool found;
    };
    const Row rows[] = {
        {"CAFE", "café", true}, {"Cafè", "café", true}, {"naive", "naïve", true}, {"n", "ñ", false},
        {"l'été", "L’ETE", true}, {"Ærø", "aero", false},
    };
    for (const Row& row : rows) {
        // Both the recognized word and the query are normalised: "l'été" and "L’ETE" both become
        // "l'ete". The tilde of "ñ" is kept, so a plain "n" does not match it, and "æ" is not
        // split into two letters.
        const RecognizedPage page = {{word(row.recognized, 0, 0, 10, 10)}};
        EXPECT_EQ(search_lines(lines_of(page), row.query).has_value(), row.found) << row.recognized << " / " << row.query;
    }
}

TEST(SearchLines, NeverSpansTwoLines) {
    // Joined together, the two lines would read "saveas" and match, so this fails if lines are
    // ever merged.
    const RecognizedPage page = {{word("Save", 0, 0, 30, 10)}, {word("As", 0, 20, 20, 10)}};
    EXPECT_EQ(search_lines(lines_of(page), "Save As"), std::nullopt);
}

TEST(SearchLines, TruncatesTheCentreTowardZeroAndSaturates) {
    // Lies beyond the 32-bit range, whose largest value is 2147483647. In C++ a plain cast of such
    // a float, or of a NaN, is undefined, so the search must clamp the first and turn the second
    // into 0.
    const float huge = 3e9f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        RecognizedWord recognized;
        ScreenPoint expected;
    };
    // A box without width or height has its centre at its corner, which lets a row test the
    // conversion of a single number directly.
    const Row rows[] = {
        {word("a", 1, 1, 2, 2), {2, 2}},
        {word("a", 0, 0, 3, 5), {1, 2}},           // 1.5 and 2.5 truncate down
        {word("a", -3, -5, 0, 0), {-3, -5}},
        {word("a", -2, -2, 1, 1), {-1, -1}},       // -1.5 truncates toward zero
        {word("a", huge, -huge, 0, 0), {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}},
        {word("a", nan, 4, 0, 2), {0, 5}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(search_lines(lines_of({{row.recognized}}), "a"), row.expected)
            << row.recognized.x << "," << row.recognized.y;
    }
}

// --- Scaling --------------------------------------------------------------------

TEST(ChooseRecognitionScale, DoublesOnlyWhenBothDoubledSidesFit) {
    struct Row {
        std::uint32_t width, height, max_dimension, expected;
    };
    // Doubling 2048 gives exactly 4096, which still fits, while 2049 gives 4098. In 1000 x 2100
    // only the height is too large. In the last row, doubling in 32 bits would wrap to 0xFFFFFFFE
    // and seem to fit. A side that is too large even undoubled still gives 1 here; refusing it is
    // left to find_text.
    const Row rows[] = {
        {1920, 1080, 4096, 2}, {2048, 1024, 4096, 2}, {2049, 1024, 4096, 1}, {2560, 1440, 4096, 1},
        {5120, 1440, 4096, 1}, {1000, 2100, 4096, 1}, {0xFFFFFFFF, 1, 0xFFFFFFFF, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(choose_recognition_scale(row.width, row.height, row.max_dimension), row.expected)
            << row.width << " x " << row.height << " max " << row.max_dimension;
    }
}

TEST(DoubleCapture, FillsATwoByTwoBlockWithEachPixel) {
    ScreenCapture capture = screen(2, 2);
    // Gives the 16 bytes the values 0 to 15, so a swapped pixel or a swapped byte within a pixel
    // shows up.
    for (std::size_t i = 0; i < capture.pixels.size(); ++i) capture.pixels[i] = static_cast<std::uint8_t>(i);
    const std::vector<std::uint8_t> doubled = double_capture(capture);
    ASSERT_EQ(doubled.size(), 4u * 4u * 4u);
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 4; ++x) {
            for (std::size_t b = 0; b < 4; ++b) {
                // Halving x and y with integer division leads back to the source pixel. For x = 3,
                // y = 2, b = 1, byte 45 of the doubled image must equal byte 13 of the capture.
                EXPECT_EQ(doubled[(y * 4 + x) * 4 + b], capture.pixels[((y / 2) * 2 + x / 2) * 4 + b]) << x << "," << y;
            }
        }
    }
}

// --- find_text ------------------------------------------------------------------

class FindText : public ::testing::Test {
protected:
    FakePlatform platform;
    FakeRecognition recognition;
    // Keeps a reference to recognition, which must therefore be declared before it. A test can
    // change recognition at any time and the next find_text call sees it.
    FakeTextRecognizer recognizer{recognition};
};

TEST_F(FindText, FailsWithoutACapture) {
    // No screen has been set on the platform, so there is nothing to capture.
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "x");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "screen capture failed");
    EXPECT_EQ(recognition.recognize_calls, 0);

    ScreenCapture short_of_pixels = screen(10, 10);
    // Leaves 399 of the 400 bytes that 10 x 10 pixels need. A capture whose buffer is too short
    // for its size counts as a failed one.
    short_of_pixels.pixels.pop_back();
    platform.set_screen(short_of_pixels);
    found = find_text(platform, recognizer, "x");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "screen capture failed");
}

TEST_F(FindText, FailsWhenNoEngineCanBeMade) {
    platform.set_screen(screen(10, 10));
    // Makes create_engine return a null pointer.
    recognition.available = false;
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "x");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), not_available);
}

TEST_F(FindText, RecognisesAFullHdScreenDoubledAndHalvesTheBoxesBack) {
    platform.set_screen(screen(1920, 1080, 0, 0));
    recognition.max_dimension = 4096;
    // The boxes are given in pixels of the doubled image. Together they span 200..340 x 100..120
    // with the centre (270, 110), which halves to (135, 55).
    recognition.page = RecognizedPage{{word("Save", 200, 100, 80, 20), word("As", 300, 100, 40, 20)}};
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "save as");
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(recognition.width, 3840u);
    EXPECT_EQ(recognition.height, 2160u);
    EXPECT_EQ(recognition.pixels.size(), 3840u * 2160u * 4u);
    EXPECT_EQ(found.value(), (ScreenPoint{135, 55})); // box 100..170 x 50..60 in capture pixels
}

TEST_F(FindText, PicksTheImageSizeFromTheEnginesMaximum) {
    struct Row {
        std::uint32_t width, height;
        std::optional<std::uint32_t> max_dimension;
        std::uint32_t recognized_width, recognized_height; // 0: too large
    };
    // The maximum applies to both sides of the image. A capture is doubled if that fits, used as
    // it is if only that fits, and refused otherwise: with a maximum of 100, a width of 40 becomes
    // 80, 60 stays 60 and 101 fails.
    const Row rows[] = {
        {40, 20, 100, 80, 40},      // doubled
        {60, 20, 100, 60, 20},      // at its own size
        {100, 100, 100, 100, 100},  // exactly the maximum
        {101, 20, 100, 0, 0},       // too large
        {2560, 1440, 4096, 2560, 1440},
        {5120, 1440, 4096, 0, 0},
        {2048, 100, std::nullopt, 4096, 200}, // unreadable maximum: 4096
        {4097, 100, std::nullopt, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.width << " x " << row.height);
        // Sets the call count back to 0, which the check in the refused rows relies on after
        // earlier rows have recognized something. The page is empty again too, so the other rows
        // find nothing.
        recognition = FakeRecognition{};
        recognition.max_dimension = row.max_dimension;
        platform.set_screen(screen(row.width, row.height));
        Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "x");
        if (row.recognized_width == 0) {
            ASSERT_FALSE(found);
            EXPECT_EQ(found.error(), "screen too large for text recognition");
            // The size is checked before the engine is given an image.
            EXPECT_EQ(recognition.recognize_calls, 0);
        } else {
            ASSERT_TRUE(found) << found.error();
            // A text that is not on the screen is a success without a point, not an error.
            EXPECT_EQ(found.value(), std::nullopt);
            EXPECT_EQ(recognition.width, row.recognized_width);
            EXPECT_EQ(recognition.height, row.recognized_height);
            EXPECT_EQ(recognition.pixels.size(), std::size_t{row.recognized_width} * row.recognized_height * 4);
        }
    }
}

TEST_F(FindText, AddsTheCaptureOriginIncludingANegativeOne) {
    platform.set_screen(screen(60, 30, -1920, -200)); // 60 > 100 / 2: recognised at its own size
    recognition.max_dimension = 100;
    // The centre is (20, 15) in the capture. Adding the origin (-1920, -200) gives (-1900, -185).
    recognition.page = RecognizedPage{{word("OK", 10, 10, 20, 10)}};
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "ok");
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found.value(), (ScreenPoint{-1900, -185}));
}

TEST_F(FindText, PassesTheEnginesErrorTextOnAsItComes) {
    platform.set_screen(screen(10, 10));
    // Puts an error in the place of the page, which the fake engine then returns from recognize.
    recognition.page = Failure{"Catastrophic failure"};
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "x");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "Catastrophic failure");
}

TEST_F(FindText, RecognisesEvenForATextOfSpacesButNeverFindsIt) {
    platform.set_screen(screen(10, 10));
    // The word on the page is a space as well, so query and line both normalise to nothing, and
    // this must not count as a match.
    recognition.page = RecognizedPage{{word(" ", 0, 0, 5, 5)}};
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "  \t ");
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found.value(), std::nullopt);
    // The image is still recognized once: an empty query does not cut the call short.
    EXPECT_EQ(recognition.recognize_calls, 1);
}

} // namespace
} // namespace pentilay
