/*
 * Gathers what the editor's background tasks need from the engine and starts them on detached
 * threads.
 */
#include "app/tasks/editor_tasks.h"

#include <exception>
#include <thread>
#include <utility>

namespace pentilay {

Result<void> start_detached_thread(std::function<void()> body) {
    try {
        // The catch covers only making the thread; an exception that leaves `body` on the new
        // thread ends the process.
        std::thread(std::move(body)).detach();
        return {};
    } catch (const std::exception& error) { // std::system_error when the system refuses a thread
        return Failure{error.what()};
    }
}

EditorTaskServices editor_task_services(const Engine& engine, ClipboardWatch& clipboard, GuiContext gui) {
    static NoTextRecognizer no_recognizer; // stateless: shared by every thread
    static NoAudioDevices no_audio;
    const DetectionDevices& devices = engine.detection();
    return EditorTaskServices{engine.platform(),
                              devices.text_recognizer ? *devices.text_recognizer : no_recognizer,
                              devices.audio_devices ? *devices.audio_devices : no_audio,
                              clipboard,
                              std::move(gui),
                              engine.main_window.load()};
}

void request_ui_repaint(const GuiContext& gui) {
    if (gui.request_repaint) gui.request_repaint();
}

} // namespace pentilay
