#pragma once
// Fills the clipboard the way another program would, for the clipboard tests.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pentilay::testing {

struct ClipboardEntry {
    UINT format;
    std::vector<std::uint8_t> bytes;
};

// Replaces the clipboard's content by `entries` (none: an empty clipboard).
inline void put_on_clipboard(const std::vector<ClipboardEntry>& entries) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const ClipboardEntry& entry : entries) {
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, entry.bytes.size());
        std::memcpy(GlobalLock(memory), entry.bytes.data(), entry.bytes.size());
        GlobalUnlock(memory);
        EXPECT_NE(SetClipboardData(entry.format, memory), nullptr);
    }
    CloseClipboard();
}
inline void put_on_clipboard(UINT format, const std::vector<std::uint8_t>& bytes) {
    put_on_clipboard({{format, bytes}});
}
inline void put_text_on_clipboard(const std::string& text) {
    put_on_clipboard(CF_TEXT, std::vector<std::uint8_t>(text.begin(), text.end() + 1));
}

} // namespace pentilay::testing
