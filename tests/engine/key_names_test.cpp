#include "engine/key_names.h"

#include "lang/utf8.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

class KeyNames : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }
    testing::FakePlatform platform; // a US layout
};

TEST_F(KeyNames, EachKindOfKeyIsNamedByItsRule) {
    struct Row {
        VirtualKey key;
        const char* name;
    };
    const Row rows[] = {
        {65, "A"},           {90, "Z"},          {48, "0"},           {57, "9"},
        {96, "Num 0"},       {98, "Num 2"},      {105, "Num 9"},      {112, "F1"},
        {123, "F12"},        {135, "F24"},       {13, "Enter"},       {46, "Del"},
        {165, "Alt Gr"},     {92, "Right Windows"}, {179, "Play/Pause"}, {110, "Num ."},
        {0xBA, ";"},         {0xDE, "'"},        {0xC0, "`"},         {0xDC, "\\"},
        {0xE8, "Key 0xE8"},  {0, "Key 0x00"},    {0x0A, "Key 0x0A"},  {0x70 + 24, "Key 0x88"},
        {0x1E8, "Key 0x1E8"}, // not a real key, but its name must not pass for 0xE8
    };
    for (const Row& row : rows) EXPECT_EQ(key_name(platform, row.key), row.name) << row.key;
}

TEST_F(KeyNames, LayoutCharactersAreShownInUpperCase) {
    // Keys of other layouts: the layout gives the unshifted (lower-case) character.
    struct Row {
        VirtualKey key;
        std::uint32_t layout_char;
        std::string name;
    };
    const Row rows[] = {
        {0xDE, 0x00E4, utf8_of(0x00C4)},              // ä -> Ä (German)
        {0xBF, 0x00E9, utf8_of(0x00C9)},              // é -> É (French)
        {0xBA, 0x80000000u | 0x00E8, utf8_of(0x00C8)}, // a dead key: its bit is dropped
        {0xDB, 0x0444, utf8_of(0x0424)},              // ф -> Ф (Russian)
        {0xDD, 0x03C2, utf8_of(0x03A3)},              // ς -> Σ (Greek)
        {0xDC, 0x01B0, utf8_of(0x01AF)},              // ư -> Ư (Vietnamese)
        {0xBA, 0x0219, utf8_of(0x0218)},              // ș -> Ș (Romanian Standard)
        {0xDE, 0x021B, utf8_of(0x021A)},              // ț -> Ț
        {0xDB, 0x0259, utf8_of(0x018F)},              // ə -> Ə (Azerbaijani)
        {0xDD, 0x0561, utf8_of(0x0531)},              // ա -> Ա (Armenian)
        {0xBF, 0x0587, utf8_of(0x0535) + utf8_of(0x0552)}, // և -> ԵՒ, two characters
        {0xBD, 0x00DF, utf8_of(0x00DF)},              // ß stays (its upper case is SS)
        {0xBB, 0x00B5, utf8_of(0x00B5)},              // µ stays (its upper case is Greek)
        {0xC0, 0x0149, utf8_of(0x02BC) + "N"},        // ŉ becomes two characters
        {0xE2, 0x003C, "<"},                          // no case
        {0xE2, 0x80000000u | 0x0020, "Key 0xE2"},     // a dead space is no character
    };
    for (const Row& row : rows) {
        platform.set_layout_char(row.key, row.layout_char);
        EXPECT_EQ(key_name(platform, row.key), row.name) << row.key;
    }
}

TEST_F(KeyNames, HotkeyTextJoinsModifiersExtrasAndMainKey) {
    struct Row {
        HotkeyModifiers modifiers;
        KeyList extra;
        VirtualKey main_key;
        const char* text;
    };
    const Row rows[] = {
        {{.ctrl = true, .shift = true}, {65}, 116, "Ctrl + Shift + A + F5"},
        {{.win = true}, {}, 69, "Win + E"},
        {{.ctrl = true, .alt = true, .shift = true, .win = true}, {}, 120, "Ctrl + Alt + Shift + Win + F9"},
        {{}, {0, 66, 0, 65}, 67, "B + A + C"}, // zero extras are empty places
        {{}, {}, 123, "F12"},
    };
    for (const Row& row : rows) EXPECT_EQ(hotkey_display_text(platform, row.main_key, row.modifiers, row.extra), row.text);
}

TEST_F(KeyNames, KeyListTextPutsModifiersFirstInTheirOwnOrder) {
    EXPECT_EQ(key_list_text(platform, KeyList{65, 162, 16}), "Left Ctrl + Shift + A");
    EXPECT_EQ(key_list_text(platform, KeyList{66, 65}), "B + A");
    EXPECT_EQ(key_list_text(platform, KeyList{}), "");
}

TEST_F(KeyNames, FakeUsLayoutAnswersTheThreeMappings) {
    // The fake stands in for the real layout in every native test; the Windows test
    // binary checks the same rows against MapVirtualKeyW.
    EXPECT_EQ(platform.map_virtual_key('A', KeyMapping::VkToScan), 0x1Eu);
    EXPECT_EQ(platform.map_virtual_key(165, KeyMapping::VkToScan), 0x38u);
    EXPECT_EQ(platform.map_virtual_key('A', KeyMapping::VkToChar), u'A');
    EXPECT_EQ(platform.map_virtual_key(0xBA, KeyMapping::VkToChar), u';');
    EXPECT_EQ(platform.map_virtual_key(0x2A, KeyMapping::ScanToVkEx), 160u);
    EXPECT_EQ(platform.map_virtual_key(0xE038, KeyMapping::ScanToVkEx), 165u);
    EXPECT_EQ(platform.map_virtual_key(0x1D, KeyMapping::ScanToVkEx), 162u);
    EXPECT_EQ(platform.map_virtual_key(0xE01D, KeyMapping::ScanToVkEx), 163u);
}

} // namespace
} // namespace pentilay
