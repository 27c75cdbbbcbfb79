/*
 * Checks how the settings record travels to and from JSON. Reading starts from the defaults and
 * replaces what the text names, checking types and shapes but not whether a value makes sense, and
 * one bad value fails the whole record. Writing produces the full record and fails if a recent
 * path cannot be turned into Unicode text. Two helpers run parser and reader, or the writer, in
 * one call.
 */
#include "model/settings_json.h"

#include "default_settings_text.h"
#include "invalid_path.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

using testing::kDefaultSettingsText;

Result<Settings> settings_from(std::string_view text) {
    Result<JsonDocument> document = parse_json(text);
    if (!document) return Failure{document.error()};
    return read_settings(document->root());
}

std::string settings_text(const Settings& settings) {
    std::string out;
    JsonWriter json(out, JsonLayout::Compact);
    // An EXPECT does not stop the test, so after a failed write the callers still get whatever
    // text was produced up to then.
    EXPECT_TRUE(write_settings(json, settings));
    return out;
}

TEST(SettingsJson, TheDefaultsAreWrittenExactlyAndReadBackEqual) {
    EXPECT_EQ(settings_text(Settings{}), kDefaultSettingsText);
    Result<Settings> read = settings_from(kDefaultSettingsText);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), Settings{});
}

TEST(SettingsJson, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreSkipped) {
    Result<Settings> empty = settings_from("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), Settings{});

    Result<Settings> ctrl_p =
        settings_from(R"({"hotkeys":{"play":{"vk":80,"ctrl":true,"enabled":true}},"from_a_later_version":[1,{}]})");
    ASSERT_TRUE(ctrl_p) << ctrl_p.error();
    Settings expected;
    // The text gives only vk, ctrl and enabled, so the other flags must read as false and the
    // extra keys as zeros. The other shortcuts keep their defaults.
    expected.hotkeys.play = Hotkey{80, true, false, false, false, true, {0, 0, 0}};
    EXPECT_EQ(ctrl_p.value(), expected);
    // Unknown keys are not carried along: reading and writing again drops them.
    EXPECT_EQ(settings_text(ctrl_p.value()).find("from_a_later_version"), std::string::npos);
}

TEST(SettingsJson, ValuesReadAsWrittenWithoutRangeChecks) {
    Result<Settings> read = settings_from(
        R"({"repeat":4000000000,"speed":3,"speed_max":0,"numpad":false,"language":"xx-not-checked",)"
        R"("recent":["1","2","3","4","5","6","7","8","9","10","11","12"],"terms_accepted":2})");
    ASSERT_TRUE(read) << read.error();
    // This value is above 2147483647, so a signed field of 32 bits could not hold it.
    EXPECT_EQ(read->repeat, 4000000000u);
    EXPECT_EQ(read->speed, 3.0f);
    EXPECT_EQ(read->speed_max, 0.0f);
    // Three states have to stay apart here: false is a stored choice, while null reads as no
    // value.
    EXPECT_EQ(read->numpad, std::optional<bool>(false));
    EXPECT_EQ(read->language, "xx-not-checked");
    EXPECT_EQ(read->recent.size(), 12u); // the limit of 8 is add_recent's
    const std::string written = settings_text(read.value());
    // The text said 3, but a float is written with its decimal part.
    EXPECT_NE(written.find(R"("speed":3.0,)"), std::string::npos);
    EXPECT_NE(written.find(R"("numpad":false,)"), std::string::npos);

    Result<Settings> null_numpad = settings_from(R"({"numpad":null})");
    ASSERT_TRUE(null_numpad);
    EXPECT_EQ(null_numpad->numpad, std::nullopt);
}

TEST(SettingsJson, TheFirstBadValueFailsTheWholeRecord) {
    // A shortcut that is present must have both vk and enabled, and extra must hold exactly three
    // codes. A colour part of 256 does not fit in a byte. Numbers and booleans do not stand in for
    // each other, so "random_speed":1 and "numpad":0 fail. Null is refused for language although
    // numpad takes it.
    const char* rows[] = {
        R"({"hotkeys":{"stop":{"vk":121}}})",                           // a shortcut without "enabled"
        R"({"hotkeys":{"stop":{"enabled":true}}})",                     // without "vk"
        R"({"hotkeys":{"stop":{"vk":121,"enabled":true,"extra":[0,0]}}})",
        R"({"hotkeys":{"stop":{"vk":121,"enabled":true,"extra":[0,0,70000]}}})",
        R"({"hotkeys":{"stop":{"vk":121,"enabled":true,"enabled":true}}})",
        R"({"hotkeys":{"play":{"vk":80,"enabled":true},"play":{"vk":80,"enabled":true}}})",
        R"({"hotkeys":[]})",
        R"({"theme_bg":[256,0,0]})",
        R"({"accent":[0,103]})",
        R"({"repeat":-1})",
        R"({"repeat":1.5})",
        R"({"repeat":1,"repeat":1})",
        R"({"speed":"1.0"})",
        R"({"random_speed":1})",
        R"({"numpad":0})",
        R"({"recent":["a",3]})",
        R"({"recent":"a"})",
        R"({"language":null})",
        R"([])",
    };
    for (const char* row : rows) EXPECT_FALSE(settings_from(row)) << row;
}

TEST(SettingsJson, ARecentPathThatIsNotUnicodeFailsTheWrite) {
    Settings settings;
    // The good path comes first, to show that one bad entry is enough to fail the write.
    settings.recent = {"fine.ptl", testing::invalid_unicode_path()};
    std::string out;
    JsonWriter json(out, JsonLayout::Compact);
    Result<void> written = write_settings(json, settings);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "path contains invalid UTF-8 characters");
}

TEST(SettingsJson, RecentPathsKeepTheirNonAsciiNames) {
    Settings settings;
    // The u8 literal makes the path from UTF-8 whatever the narrow encoding of the system is.
    settings.recent = {std::filesystem::path(u8"C:\\Makros\\\u00e9t\u00e9 \U0001F600.ptl")};
    const std::string text = settings_text(settings);
    EXPECT_NE(text.find("\"C:\\\\Makros\\\\\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80.ptl\""), std::string::npos) << text;
    Result<Settings> read = settings_from(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), settings);
}

} // namespace
} // namespace pentilay
