/*
 * Checks the filters that decide which held keys count when the keyboard is polled. The fixture
 * holds down keys 1 to 255, so a false answer for one of them comes from the filter itself; a
 * separate test releases a key to show that the real key state still matters.
 */
#include "engine/key_poll.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

class KeyPoll : public ::testing::Test {
protected:
    void SetUp() override {
        platform.reset();
        for (int key = 1; key < 256; ++key) platform.set_key_down(static_cast<VirtualKey>(key), true);
    }
    testing::FakePlatform platform; // every key is held down
};

TEST_F(KeyPoll, RecordableKeysLeaveOutGenericModifiersImeKeysEscapeAndAltGrsCtrl) {
    // Runs past 255 to cover values that are no key. Codes 252 to 255 are held down in the
    // fixture, so only the filter can reject them.
    for (int code = 0; code <= 300; ++code) {
        const auto key = static_cast<VirtualKey>(code);
        const bool left_out = code == 0 || code == 16 || code == 17 || code == 18 || (code >= 21 && code <= 27) ||
                              code == 229 || code == 231 || code > 251;
        EXPECT_EQ(is_recordable_key_down(platform, AltGr::Up, key), !left_out) << code;
        // With AltGr down, left Ctrl (162) is left out as well, because AltGr itself brings that
        // press.
        EXPECT_EQ(is_recordable_key_down(platform, AltGr::Down, key), !left_out && code != 162) << code;
    }
}

TEST_F(KeyPoll, FiltersStillAskTheKeyState) {
    platform.set_key_down(65, false);
    EXPECT_FALSE(is_recordable_key_down(platform, AltGr::Up, 65));
    EXPECT_FALSE(key_down_except_separator(platform, 65));
    EXPECT_FALSE(is_down_not_generic_modifier(platform, 65));
    EXPECT_TRUE(is_recordable_key_down(platform, AltGr::Up, 66));
}

TEST_F(KeyPoll, SeparatorAndGenericModifiersAreLeftOut) {
    EXPECT_FALSE(key_down_except_separator(platform, 108));
    EXPECT_TRUE(key_down_except_separator(platform, 107));
    for (VirtualKey key : KeyList{16, 17, 18}) EXPECT_FALSE(is_down_not_generic_modifier(platform, key)) << key;
    // The sided keys pass where their generic forms fail, so one modifier press is not counted
    // twice.
    for (VirtualKey key : KeyList{160, 163, 165, 91}) EXPECT_TRUE(is_down_not_generic_modifier(platform, key)) << key;
}

} // namespace
} // namespace pentilay
