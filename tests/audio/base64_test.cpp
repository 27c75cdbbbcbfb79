#include "audio/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay::audio {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(AudioBase64, EncodesAndDecodesTheStandardVectors) {
    struct Row {
        const char* plain;
        const char* encoded;
    };
    const Row rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Row& row : rows) {
        EXPECT_EQ(encode_base64(bytes_of(row.plain)), row.encoded);
        EXPECT_EQ(decode_base64(row.encoded), bytes_of(row.plain)) << row.encoded;
    }
    const std::vector<std::uint8_t> all = {0x00, 0xFB, 0xFF, 0x3E, 0x3F};
    EXPECT_EQ(encode_base64(all), "APv/Pj8=");
    EXPECT_EQ(decode_base64("APv/Pj8="), all);
}

TEST(AudioBase64, RefusesEverythingButTheCanonicalForm) {
    const char* const refused[] = {
        "Zg",       // no padding
        "Zg=",      // length not a multiple of 4
        "Zh==",     // surplus bits set
        "Zm9=",     // surplus bits set
        "Z===",     // three pads
        "====",     // padding only
        "=Zm9",     // pad first
        "Zm=v",     // pad inside
        "Zm9v Zg==", "Zm9v\n", "Zm9-", "Zm9_", // white space, URL alphabet
        "Zg==Zg==", // pad before the end
    };
    for (const char* text : refused) EXPECT_FALSE(decode_base64(text)) << text;
}

} // namespace
} // namespace pentilay::audio
