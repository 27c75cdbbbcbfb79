/*
 * Builds the notification-area menu and turns its events into calls on a TrayCommands.
 * TrayMenu::build gives each item a fresh identifier; a chosen identifier comes back through
 * on_tray_menu_event, which looks it up with id_of and runs the matching command.
 * EngineTrayCommands forwards those commands to the shared Engine.
 */
#include "icon/tray_menu.h"

#include "lang/tr.h"

#include <atomic>

namespace pentilay {

namespace {

// Identifiers start well above 0 (which a cancelled menu returns) and never repeat.
std::uint32_t new_id() {
    // One counter serves every menu built in the process; the atomic increment keeps two callers
    // from getting the same number.
    static std::atomic<std::uint32_t> next{0x100};
    return next.fetch_add(1);
}

TrayMenuEntry item(TrayItem which, std::string_view english) {
    return {false, which, new_id(), std::string(tr(english))};
}

// The item field has to hold something, so a separator also says Open; readers must test the
// separator flag before trusting it.
TrayMenuEntry separator() { return {true, TrayItem::Open, 0, {}}; }

} // namespace

TrayMenu TrayMenu::build() {
    TrayMenu menu;
    menu.entries_ = {
        item(TrayItem::Open, tr_noop("Open Pentilay")), separator(), item(TrayItem::Play, tr_noop("Play the macro")),
        item(TrayItem::Record, tr_noop("Record")),      item(TrayItem::Stop, tr_noop("Stop")), separator(),
        item(TrayItem::Quit, tr_noop("Quit Pentilay")),
    };
    return menu;
}

std::uint32_t TrayMenu::id_of(TrayItem which) const {
    for (const TrayMenuEntry& entry : entries_) {
        if (!entry.separator && entry.item == which) return entry.id;
    }
    // Identifiers are handed out from 0x100 up, so 0 can mean "not in this menu".
    return 0;
}

void on_tray_menu_event(const TrayMenu& menu, std::uint32_t id, TrayCommands& commands) {
    constexpr std::array<TrayItem, 5> order{TrayItem::Open, TrayItem::Play, TrayItem::Record, TrayItem::Stop,
                                            TrayItem::Quit};
    for (const TrayItem which : order) {
        // Identifiers are compared with this menu's own, so one left over from an earlier build
        // falls through the loop and nothing runs.
        if (menu.id_of(which) != id) continue;
        switch (which) {
        case TrayItem::Open: commands.show_window(); return;
        case TrayItem::Play: commands.send_command({EngineCommand::Play, 0}); return;
        case TrayItem::Record: commands.send_command({EngineCommand::ToggleRecording, 0}); return;
        case TrayItem::Stop: commands.send_command({EngineCommand::Stop, 0}); return;
        case TrayItem::Quit: commands.quit(); return;
        }
    }
}

void on_tray_icon_event(const TrayIconEvent& event, TrayCommands& commands) {
    // Acting on the release alone gives one call per click, as the press before it is ignored.
    if (event.kind == TrayEventKind::Released && event.button == TrayButton::Left) commands.show_window();
}

EngineTrayCommands::EngineTrayCommands(std::shared_ptr<Engine> engine, std::function<void()> remove_icon)
    : engine_(std::move(engine)), remove_icon_(std::move(remove_icon)) {}

void EngineTrayCommands::show_window() { engine_->show_window(); }

void EngineTrayCommands::send_command(EngineCommand command) { engine_->send_command(command); }

void EngineTrayCommands::quit() {
    // An empty function is allowed and means there is no icon to remove; calling it unchecked
    // would throw std::bad_function_call.
    if (remove_icon_) remove_icon_();
    engine_->quit();
}

} // namespace pentilay
