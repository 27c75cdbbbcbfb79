#include "vision/base64.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesWithPaddingToFourCharactersPerThreeBytes) {
    struct Row {
        std::string_view bytes, text;
    };
    const Row rows[] = {{"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},     {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
    for (const Row& row : rows) {
        const std::vector<std::uint8_t> bytes = bytes_of(row.bytes);
        EXPECT_EQ(encode_base64(bytes.data(), bytes.size()), row.text);
        const auto decoded = decode_base64(row.text);
        ASSERT_TRUE(decoded.has_value()) << row.text;
        EXPECT_EQ(*decoded, bytes) << row.text;
    }
}

TEST(Base64, RefusesEverythingButTheCanonicalForm) {
    const std::string_view rows[] = {
        "Zm9v\n",     // a line break
        "Zm9v YmFy",  // a space
        "Zg=",        // a missing "="
        "Zg",         // no padding
        "Zm8",        // no padding
        "Zh==",       // surplus bits of the last character not zero
        "Zm9=",       // likewise with one "="
        "Zg===",      // too much padding
        "====",       // padding only
        "Z===",       // three "="
        "Zg==Zm9v",   // padding in the middle
        "Zm=v",       // "=" before a digit
        "Zm9v-_==",   // the URL-safe alphabet
        "Zm9\xc3\xa9", // a byte outside ASCII
        std::string_view("Zm\0v", 4),
    };
    for (const std::string_view text : rows) EXPECT_FALSE(decode_base64(text).has_value()) << text;
}

} // namespace
} // namespace pentilay
