#pragma once
// Small native services that many parts of the program call: the one message box, the
// shell's open, the cursor, showing and minimising a window, the key state, whether
// this process is in front, and UTF-8 to UTF-16.
//
// Stateless, callable from any thread; `message_box` blocks its thread (the UI thread)
// while the box is open.

#include "platform/result.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pentilay {

enum class MessageBoxKind { question, notice };

// A modal box titled "Pentilay" with the buttons in the current language: Yes and No
// for a question, OK for a notice. True only when the user chose Yes.
bool message_box(std::string_view text, MessageBoxKind kind);

// Asks the shell to open `target` (a file, program, folder or web address), with
// `arguments` when not empty. The error is the system's text for the failure.
Result<void> shell_open(std::string_view target, std::string_view arguments);

// `shell_open` of the address; a failure is ignored.
void open_url(std::string_view address);

struct CursorPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The cursor in virtual-screen pixels; (0, 0) when it cannot be read.
CursorPosition cursor_pos();

// Restores the window when minimised, else shows it, then brings it to the front.
// Nothing for a null window.
void show_and_focus_window(HWND window);

// Minimises the window; nothing for a null window.
void minimize_window(HWND window);

// Whether the key is down at this moment (physical state, not "pressed since").
bool is_key_down(int virtual_key);

// Whether the foreground window belongs to this process.
bool is_own_window_foreground();

// `text` as UTF-16 (invalid UTF-8 becomes U+FFFD); a 0 inside is kept, so a wide
// function sees the text only up to it.
std::wstring to_wide(std::string_view text);

// The reverse of `to_wide`, for texts that come from the system.
std::string from_wide(std::wstring_view text);

// The system's text for a Win32 error code, without the trailing line break.
std::string system_error_text(DWORD error);

} // namespace pentilay
