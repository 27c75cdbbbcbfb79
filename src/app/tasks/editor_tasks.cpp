#include "app/tasks/editor_tasks.h"

#include <exception>
#include <thread>
#include <utility>

namespace pentilay {

Result<void> start_detached_thread(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return {};
    } catch (const std::exception& error) { // std::system_error when the system refuses a thread
        return Failure{error.what()};
    }
}

void request_ui_repaint(const GuiContext& gui) {
    if (gui.request_repaint) gui.request_repaint();
}

} // namespace pentilay
