#pragma once
// What the notification-area icon and its menu do, apart from the system's icon: the
// menu's items with their identifiers and texts, and the two handlers. The Win32 icon
// (win/tray_icon.h) builds its popup menu from a TrayMenu and hands every event here,
// so the rules are tested natively against a fake TrayCommands.
//
//   item     text              command
//   open     "Open Pentilay"   show_window
//   ---
//   play     "Play the macro"  send_command(Play)
//   record   "Record"          send_command(ToggleRecording): starts, or ends the one that runs
//   stop     "Stop"            send_command(Stop)
//   ---
//   quit     "Quit Pentilay"   quit (the icon goes first, then the program)
//
// Every build of the menu takes five new identifiers, unique in the process, so an
// identifier of an older menu (a language ago) matches nothing. UI thread only.

#include "engine/command_queue.h"
#include "engine/engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pentilay {

// Where the icon's choices go: the Engine in the program (EngineTrayCommands), a fake
// in tests.
class TrayCommands {
public:
    virtual ~TrayCommands() = default;
    virtual void show_window() = 0;
    virtual void send_command(EngineCommand command) = 0;
    // Takes the icon away, then ends the program; in the program it does not return.
    virtual void quit() = 0;
};

enum class TrayItem : std::uint8_t { Open, Play, Record, Stop, Quit };

struct TrayMenuEntry {
    bool separator = false;
    TrayItem item = TrayItem::Open; // when not a separator
    std::uint32_t id = 0;
    std::string text; // translated when the menu was built
};

class TrayMenu {
public:
    // The menu in the current language, with new identifiers.
    static TrayMenu build();

    // Top to bottom, separators included.
    const std::array<TrayMenuEntry, 7>& entries() const { return entries_; }
    std::uint32_t id_of(TrayItem item) const;

private:
    std::array<TrayMenuEntry, 7> entries_;
};

// A menu item was chosen: the first of open, play, record, stop, quit whose identifier
// equals `id` runs; an identifier of none of them is ignored.
void on_tray_menu_event(const TrayMenu& menu, std::uint32_t id, TrayCommands& commands);

enum class TrayButton : std::uint8_t { Left, Right, Middle };
enum class TrayEventKind : std::uint8_t { Pressed, Released, DoubleClick, Entered, Moved, Left };

struct TrayIconEvent {
    TrayEventKind kind = TrayEventKind::Moved;
    TrayButton button = TrayButton::Left; // for Pressed, Released and DoubleClick
};

// Only a released left button shows the window; the menu belongs to the right button
// (the Win32 icon opens it itself), and everything else is ignored.
void on_tray_icon_event(const TrayIconEvent& event, TrayCommands& commands);

// The program's TrayCommands: the Engine's operations; `remove_icon` runs before
// Engine::quit so that no icon of an ended process lingers.
class EngineTrayCommands final : public TrayCommands {
public:
    EngineTrayCommands(std::shared_ptr<Engine> engine, std::function<void()> remove_icon);
    void show_window() override;
    void send_command(EngineCommand command) override;
    void quit() override;

private:
    std::shared_ptr<Engine> engine_;
    std::function<void()> remove_icon_;
};

} // namespace pentilay
