#include "win/clipboard_watch.h"

#include "clipboard_fill.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using testing::put_on_clipboard;
using testing::put_text_on_clipboard;

// What the screen-area capture relies on: every change moves the sequence, and only
// a picture reads as one.
TEST(Win32ClipboardWatch, SeesEachChangeAndReadsOnlyPictures) {
    Win32ClipboardWatch clipboard;
    const std::uint32_t before = clipboard.sequence_number();
    put_text_on_clipboard("copied text");
    const std::uint32_t after_text = clipboard.sequence_number();
    EXPECT_NE(after_text, before);
    EXPECT_FALSE(clipboard.read_picture());

    // A 1 x 1 bottom-up 24-bit bitmap: blue, green, red and a padding byte.
    std::vector<std::uint8_t> dib(40 + 4, 0);
    dib[0] = 40, dib[4] = 1, dib[8] = 1, dib[12] = 1, dib[14] = 24;
    dib[40] = 30, dib[41] = 20, dib[42] = 10;
    put_on_clipboard(CF_DIB, dib);
    EXPECT_NE(clipboard.sequence_number(), after_text);
    const std::optional<PixelImage> picture = clipboard.read_picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, (std::vector<std::uint8_t>{10, 20, 30, 255}));
    put_on_clipboard({});
}

} // namespace
} // namespace pentilay
