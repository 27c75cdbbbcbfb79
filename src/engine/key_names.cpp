#include "engine/key_names.h"

#include "lang/tr.h"
#include "lang/unicode_data.h"
#include "lang/utf8.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace pentilay {
namespace {

struct NamedKey {
    VirtualKey key;
    std::string_view name; // English, translated where shown
};

constexpr NamedKey named_keys[] = {
    {8, tr_noop("Backspace")},      {9, tr_noop("Tab")},          {13, tr_noop("Enter")},
    {16, tr_noop("Shift")},         {17, tr_noop("Ctrl")},        {18, tr_noop("Alt")},
    {19, tr_noop("Pause")},         {20, tr_noop("Caps Lock")},   {27, tr_noop("Esc")},
    {32, tr_noop("Space")},         {33, tr_noop("Page Up")},     {34, tr_noop("Page Down")},
    {35, tr_noop("End")},           {36, tr_noop("Home")},        {37, tr_noop("Left arrow")},
    {38, tr_noop("Up arrow")},      {39, tr_noop("Right arrow")}, {40, tr_noop("Down arrow")},
    {44, tr_noop("Print Screen")},  {45, tr_noop("Insert")},      {46, tr_noop("Del")},
    {91, tr_noop("Windows")},       {92, tr_noop("Right Windows")}, {93, tr_noop("Menu")},
    {106, tr_noop("Num *")},        {107, tr_noop("Num +")},      {109, tr_noop("Num -")},
    {110, tr_noop("Num .")},        {111, tr_noop("Num /")},      {144, tr_noop("Num Lock")},
    {145, tr_noop("Scroll Lock")},  {160, tr_noop("Left Shift")}, {161, tr_noop("Right Shift")},
    {162, tr_noop("Left Ctrl")},    {163, tr_noop("Right Ctrl")}, {164, tr_noop("Left Alt")},
    {165, tr_noop("Alt Gr")},       {173, tr_noop("Mute")},       {174, tr_noop("Volume -")},
    {175, tr_noop("Volume +")},     {176, tr_noop("Next track")}, {177, tr_noop("Previous track")},
    {178, tr_noop("Stop media")},   {179, tr_noop("Play/Pause")},
};

constexpr std::string_view separator = " + ";

// Upper-case hexadecimal, at least two digits (codes above 0xFF keep all of theirs).
std::string hex_code(unsigned value) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

void append_joined(std::string& text, std::string_view part) {
    if (!text.empty()) text += separator;
    text += part;
}

} // namespace

// key_name:
//   named key                 tr(name)
//   A-Z, 0-9                  the character
//   keypad digits 96-105      tr("Num") + " " + digit
//   F1-F24 (112-135)          "F" + number
//   otherwise, the layout's unshifted character c (low 15 bits, dead-key bit dropped):
//     c <= 32                 tr("Key") + " 0x" + two upper-case hex digits of the code
//     c is µ or ß             c itself (their upper case would be another letter)
//     else                    c in upper case (may be more than one character)
std::string key_name(const Platform& platform, VirtualKey key) {
    for (const NamedKey& named : named_keys) {
        if (named.key == key) return std::string(tr(named.name));
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    if (key >= 96 && key <= 105) return std::string(tr("Num")) + " " + std::to_string(key - 96);
    if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);

    const auto character = static_cast<char16_t>(platform.map_virtual_key(key, KeyMapping::VkToChar) & 0x7FFF);
    if (character <= 32) return std::string(tr("Key")) + " 0x" + hex_code(key);
    if (character == 0x00B5 || character == 0x00DF) return utf8_of(character);
    std::string upper;
    for (const char32_t c : full_upper_case(character)) append_utf8(upper, c);
    return upper;
}

std::string hotkey_display_text(const Platform& platform, VirtualKey main_key, HotkeyModifiers modifiers,
                                std::span<const VirtualKey> extra_keys) {
    std::string text;
    if (modifiers.ctrl) append_joined(text, tr("Ctrl"));
    if (modifiers.alt) append_joined(text, tr("Alt"));
    if (modifiers.shift) append_joined(text, tr("Shift"));
    if (modifiers.win) append_joined(text, "Win"); // the key's own label, the same in every language
    for (VirtualKey extra : extra_keys) {
        if (extra != 0) append_joined(text, key_name(platform, extra));
    }
    append_joined(text, key_name(platform, main_key));
    return text;
}

std::string key_list_text(const Platform& platform, std::span<const VirtualKey> keys) {
    std::vector<VirtualKey> ordered(keys.begin(), keys.end());
    std::stable_sort(ordered.begin(), ordered.end(), modifiers_first_less);
    std::string text;
    for (VirtualKey key : ordered) append_joined(text, key_name(platform, key));
    return text;
}

} // namespace pentilay
