#pragma once
// A TrayCommands that records what the notification-area icon asked for, in order:
// "show", "command <code>", "quit".

#include "icon/tray_menu.h"

#include <string>
#include <vector>

namespace pentilay::testing {

class FakeTrayCommands final : public TrayCommands {
public:
    void show_window() override { calls.push_back("show"); }
    void send_command(EngineCommand command) override { calls.push_back("command " + std::to_string(command.code)); }
    void quit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

} // namespace pentilay::testing
