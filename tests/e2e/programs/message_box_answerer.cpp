// The user in front of Pentilay's message boxes, for the end-to-end cases: waits for
// each box titled "Pentilay" in turn, writes its text to "<OUTPUT>.<n>" (UTF-8, the
// box's line breaks as they are), and presses the button named for it.
//
//   message_box_answerer.exe OUTPUT SECONDS BUTTON...     BUTTON: yes, no or ok
// Ends with 0 once every box was answered, 1 when a box did not appear in time.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct Found {
    HWND box = nullptr;
};

HWND find_box(HWND skip) {
    Found found;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t class_name[16] = {};
            wchar_t title[32] = {};
            GetClassNameW(window, class_name, 16);
            GetWindowTextW(window, title, 32);
            if (std::wstring_view(class_name) != L"#32770" || std::wstring_view(title) != L"Pentilay" ||
                !IsWindowVisible(window))
                return TRUE;
            reinterpret_cast<Found*>(data)->box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.box == skip ? nullptr : found.box;
}

// The box's message: the text of its one static control that has text (the icon's has none).
std::wstring box_text(HWND box) {
    std::wstring text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t class_name[16] = {};
            GetClassNameW(child, class_name, 16);
            if (_wcsicmp(class_name, L"Static") != 0) return TRUE;
            wchar_t buffer[4096] = {};
            GetWindowTextW(child, buffer, 4096);
            if (buffer[0] == 0) return TRUE;
            *reinterpret_cast<std::wstring*>(data) = buffer;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const std::wstring output = argv[1];
    const DWORD seconds = static_cast<DWORD>(_wtoi(argv[2]));
    HWND answered = nullptr;
    for (int i = 3; i < argc; ++i) {
        const std::wstring_view button_name = argv[i];
        const int button = button_name == L"yes" ? IDYES : button_name == L"no" ? IDNO : IDOK;
        HWND box = nullptr;
        for (DWORD waited = 0; box == nullptr && waited < seconds * 1000; waited += 50) {
            box = find_box(answered);
            if (box == nullptr) Sleep(50);
        }
        if (box == nullptr) return 1;
        Sleep(200); // let the box finish showing its buttons
        std::ofstream(std::filesystem::path(output + L"." + std::to_wstring(i - 2)), std::ios::binary) << utf8(box_text(box));
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        answered = box;
        // Wait for this box to go before looking for the next one.
        for (int wait = 0; wait < 200 && IsWindow(box) && IsWindowVisible(box); ++wait) Sleep(50);
    }
    return 0;
}
