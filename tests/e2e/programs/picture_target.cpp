// The picture of the image-wait end-to-end case: a small window at a known place on
// the screen that shows a picture of colours no desktop shows, puts the same picture on
// the clipboard (as a snipping tool would, which Wine lacks), and logs every left click
// it receives, in its own client coordinates, to a log file.
//
//   picture_target.exe LOG-FILE X Y
// The window is 60 x 40 at screen (X, Y). Ends when it is closed, or after two minutes.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 60;
constexpr int height = 40;
std::FILE* log_file = nullptr;
std::vector<unsigned char> bgra; // top-down rows

// Stripes of blue across a red and green ramp: found in one place only.
void make_picture() {
    bgra.assign(width * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &bgra[(y * width + x) * 4];
            pixel[0] = ((x / 6 + y / 5) % 2) ? 230 : 20;
            pixel[1] = static_cast<unsigned char>(x * 4);
            pixel[2] = static_cast<unsigned char>(y * 6);
        }
}

BITMAPINFOHEADER header(bool top_down) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = top_down ? -height : height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    return info;
}

// A bottom-up CF_DIB, the form every reader of the clipboard knows.
bool put_on_clipboard(HWND owner) {
    const BITMAPINFOHEADER info = header(false);
    const std::size_t row = width * 4;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(info) + bgra.size());
    if (memory == nullptr) return false;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
    std::memcpy(bytes, &info, sizeof(info));
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes + sizeof(info) + (height - 1 - y) * row, &bgra[y * row], row);
    GlobalUnlock(memory);
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(owner)) {
            EmptyClipboard();
            const bool set = SetClipboardData(CF_DIB, memory) != nullptr;
            CloseClipboard();
            if (!set) GlobalFree(memory);
            return set;
        }
        Sleep(100);
    }
    GlobalFree(memory);
    return false;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        BITMAPINFO info{};
        info.bmiHeader = header(true);
        SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, bgra.data(), &info, DIB_RGB_COLORS);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        std::fprintf(log_file, "left-down %d %d\n", static_cast<short>(LOWORD(lparam)),
                     static_cast<short>(HIWORD(lparam)));
        std::fflush(log_file);
        return 0;
    case WM_TIMER: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    log_file = _wfopen(argv[1], L"wb");
    if (log_file == nullptr) return 2;
    make_picture();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = L"PentilayPictureTarget";
    RegisterClassW(&window_class);
    // Topmost and never activated, so that it stays in sight while Pentilay has the focus.
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                        window_class.lpszClassName, L"Pentilay picture target", WS_POPUP,
                                        _wtoi(argv[2]), _wtoi(argv[3]), width, height, nullptr, nullptr, instance,
                                        nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    if (!put_on_clipboard(window)) return 3;
    std::fprintf(log_file, "on-clipboard\n");
    std::fflush(log_file);
    SetTimer(window, 1, 120000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(log_file);
    return 0;
}
