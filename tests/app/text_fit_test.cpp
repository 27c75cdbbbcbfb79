/*
 * Pins down how text is prepared for a single line of limited width: line breaks turn into spaces,
 * and text that is too wide is cut and given an ellipsis. A made-up measure of ten points per
 * character keeps the widths easy to work out, and counting its calls puts a bound on the work for
 * long text.
 */
#include "app/text_fit.h"

#include "lang/utf8.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

// Ten points per character, whatever its byte length.
float measure(std::string_view text) { return 10.0f * static_cast<float>(utf8_length(text)); }

TEST(SingleLine, EveryLineBreakBecomesOneSpace) {
    struct Row {
        std::string_view text;
        std::string line;
    };
    // A "\r\n" pair is one break and gives one space, but "\n\n" is two breaks and gives two, so
    // "c\n\nd" becomes "c  d".
    const Row rows[] = {
        {"Ready", "Ready"},
        {"Playback interrupted: a\nb", "Playback interrupted: a b"},
        {"a\r\nb\rc\n\nd", "a b c  d"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(single_line(row.text), row.line);
}

TEST(FitToWidth, CutsBetweenCharactersAndEndsWithAnEllipsis) {
    struct Row {
        const char* why;
        std::string_view text;
        float width;
        std::string fitted;
    };
    // The ellipsis counts as a character of 10 points. At width 49, "hell…" would need 50, so the
    // cut falls back to "hel…" at 40. An ellipsis wider than the space is still returned, while
    // empty text stays empty.
    const Row rows[] = {
        {"fits", "hello", 50, "hello"},
        {"one point short", "hello", 49, "hel\u2026"},
        {"wide characters", "\u4E2D\u6587\u5B57\u7B26", 30, "\u4E2D\u6587\u2026"},
        {"only the ellipsis", "hello", 12, "\u2026"},
        {"not even that", "hello", 5, "\u2026"},
        {"empty", "", 0, ""},
    };
    for (const Row& row : rows) EXPECT_EQ(fit_to_width(row.text, row.width, measure), row.fitted) << row.why;
}

TEST(FitToWidth, MeasuresOnlyAFewBeginningsOfALongText) {
    const std::string text(100'000, 'x');
    int measured = 0;
    const std::string fitted = fit_to_width(text, 205, [&](std::string_view part) {
        ++measured;
        return measure(part);
    });
    // 205 points hold 20 whole characters, one of which is the ellipsis, so 19 remain. Halving
    // 100,000 candidates takes about 17 measurements; the limit of 20 leaves a little room but
    // rules out a character-by-character walk.
    EXPECT_EQ(fitted, std::string(19, 'x') + "\u2026");
    EXPECT_LE(measured, 20);
}

} // namespace
} // namespace pentilay
