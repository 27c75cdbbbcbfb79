#include "engine/key_names.h"

#include "engine/upper_case.h"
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

TEST(UpperCase, CasePairsOfTheLayoutScriptsAreMapped) {
    struct Row {
        char16_t lower;
        char32_t upper;
    };
    const Row rows[] = {
        {u'a', U'A'},   {u'z', U'Z'},   {0x00E0, 0x00C0}, {0x00FE, 0x00DE}, {0x00F7, 0x00F7},
        {0x00FF, 0x0178}, {0x0101, 0x0100}, {0x0100, 0x0100}, {0x0107, 0x0106}, {0x013E, 0x013D},
        {0x0142, 0x0141}, {0x0131, U'I'}, {0x0151, 0x0150}, {0x017E, 0x017D}, {0x0103, 0x0102},
        {0x0111, 0x0110}, {0x01A1, 0x01A0}, {0x03B1, 0x0391}, {0x03C9, 0x03A9}, {0x03AC, 0x0386},
        {0x03AD, 0x0388}, {0x03CE, 0x038F}, {0x0430, 0x0410}, {0x044F, 0x042F}, {0x0451, 0x0401},
        {0x045E, 0x040E}, {0x0491, 0x0490}, {0x1EA1, 0x1EA0}, {0x1EF9, 0x1EF8}, {u'1', U'1'},
        {0x05D0, 0x05D0}, {0x4E2D, 0x4E2D},
    };
    for (const Row& row : rows) EXPECT_EQ(upper_case_utf8(row.lower), utf8_of(row.upper)) << int(row.lower);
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
