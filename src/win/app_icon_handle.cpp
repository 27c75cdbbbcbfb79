#include "win/app_icon_handle.h"

#include "icon/app_icon.h"
#include "icon/icon_file.h"

namespace pentilay {

IconHandle make_app_icon(std::uint32_t size) {
    std::vector<std::uint8_t> bitmap = icon_bitmap(size, draw_app_icon(size));
    // The same icon bitmap an .ico file holds; 0x00030000 is the icon format's version.
    return IconHandle(CreateIconFromResourceEx(bitmap.data(), static_cast<DWORD>(bitmap.size()), TRUE, 0x00030000,
                                               static_cast<int>(size), static_cast<int>(size), LR_DEFAULTCOLOR));
}

void set_window_icon(HWND window) {
    if (window == nullptr) return;
    static IconHandle icon = make_app_icon(64); // UI thread; lives as long as the window
    if (icon.get() != nullptr) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
}

} // namespace pentilay
