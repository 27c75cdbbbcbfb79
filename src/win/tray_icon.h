#pragma once
// The notification-area icon: the drawn 32-pixel icon with the tooltip "Pentilay" and
// its popup menu (icon/tray_menu.h has the items and the rules).
//
//   a hidden top-level window          receives the icon's callback messages and the
//                                      shell's "TaskbarCreated" (a message-only window
//                                      would not: it is broadcast to top-level windows)
//   Shell_NotifyIconW(NIM_ADD)         again whenever the shell restarts
//   left button up                     on_tray_icon_event: shows the window
//   right button up                    the menu at the cursor; the chosen item goes to
//                                      on_tray_menu_event
//   destruction                        NIM_DELETE, then the window goes
//
// The program keeps its icon in a slot of the UI thread (create_tray_icon,
// remove_tray_icon); the icon is taken out of the notification area on every way the
// program ends (remove_tray_icon_anywhere is the Engine's BeforeExit quit step), so
// no icon of an ended process stays behind.

#include "engine/engine.h"
#include "icon/tray_menu.h"
#include "win/app_icon_handle.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace pentilay {

class TrayIcon {
public:
    // Shows `menu` at `at` for `owner` and answers the chosen item's identifier, 0 for
    // none. The program's runs the system's popup menu; tests choose an item.
    using MenuRunner = std::function<std::uint32_t(HWND owner, HMENU menu, POINT at)>;

    // The icon with the menu in the current language; none when its window or the
    // notification-area entry cannot be made. UI thread.
    static std::unique_ptr<TrayIcon> create(std::shared_ptr<TrayCommands> commands, MenuRunner run_menu = {});
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    HWND window() const { return window_; }
    const TrayMenu& menu() const { return menu_; }

    // The identifiers Shell_NotifyIconW knows the icon by.
    static constexpr UINT kIconId = 1;
    static constexpr UINT kCallbackMessage = WM_APP + 1;

private:
    TrayIcon(std::shared_ptr<TrayCommands> commands, MenuRunner run_menu);
    bool add_to_shell();
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void show_menu();
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::shared_ptr<TrayCommands> commands_;
    MenuRunner run_menu_;
    TrayMenu menu_;
    IconHandle icon_;
    HWND window_ = nullptr;
    UINT taskbar_created_ = 0;
};

// The system's popup menu (TrackPopupMenu), brought up the way a notification-area
// menu must be: its owner in front first, so that a click elsewhere closes it.
std::uint32_t run_popup_menu(HWND owner, HMENU menu, POINT at);

// Builds the icon and its menu in the current language for `engine` and puts it in
// the UI thread's slot, replacing (and so removing) the one that was there. A failure
// leaves the slot empty and is not reported. UI thread.
void create_tray_icon(std::shared_ptr<Engine> engine);
// Takes the icon out of the slot and drops it; nothing with an empty slot. UI thread.
void remove_tray_icon();
// Takes the slot's icon out of the notification area at once, from any thread (the
// slot's owner still drops it later, if the process lives on).
void remove_tray_icon_anywhere();
// The window of the slot's icon; null with an empty slot. Any thread.
HWND tray_icon_window();

} // namespace pentilay
