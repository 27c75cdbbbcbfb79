#pragma once
// The App's seam in tests: records what the App asked of the window and the system, and
// answers questions, dialogs and reads as the test says. The state file's writes come
// from the autosave's thread and are kept under a lock; everything else is UI thread.

#include "app/app_services.h"
#include "app/tasks/editor_tasks.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pentilay::testing {

class FakeAppServices final : public AppServices {
public:
    // --- What the App did ----------------------------------------------------------------
    // Window and tray calls by name, in order: "hide_window", "show_window",
    // "minimize_window", "toggle_maximized", "request_close", "begin_system_move",
    // "rebuild_tray_icon", "remove_tray_icon", "apply_run_at_startup on|off".
    std::vector<std::string> calls;
    std::size_t count(std::string_view call) const;
    std::vector<ResizeDirection> resizes;
    std::optional<CursorShape> cursor; // the last shape set
    std::vector<ImRect> caption_areas; // as last set
    struct Message {
        std::string text;
        MessageKind kind;
    };
    std::vector<Message> messages;
    std::vector<FileDialogRequest> dialogs;
    std::vector<ImTextureID> freed_textures;
    std::vector<PixelImage> loaded_textures;

    // Every text written as the state file, in order (any thread).
    std::vector<std::string> state_writes() const;

    // --- What the App is told -------------------------------------------------------------
    bool maximized = false;
    std::deque<bool> answers;                                   // message boxes; No when empty
    std::deque<std::vector<std::filesystem::path>> open_choices; // cancelled when empty
    std::deque<std::optional<std::filesystem::path>> save_choices;
    Result<PixelImage> pasted = Failure{"no picture"};
    std::map<std::filesystem::path, PixelImage> picture_files; // others: "cannot read"
    std::map<std::filesystem::path, Result<std::string>> sound_files; // others: "cannot read"
    bool installed_copy = false;
    Result<std::filesystem::path> install_result = std::filesystem::path("C:/Users/someone/Programs/Pentilay.exe");
    std::function<void()> on_launch; // runs when the installed copy is started
    bool run_value = false;
    bool run_value_writable = true; // false: writing and deleting the Run value fail
    std::shared_ptr<HttpsClient> https;
    // Runs while a message box or a file dialog is open, as the real ones pump messages
    // there (a test checks what may happen meanwhile).
    std::function<void()> while_open;

    // --- AppServices ----------------------------------------------------------------------
    void hide_window() override { calls.emplace_back("hide_window"); }
    void show_window() override { calls.emplace_back("show_window"); }
    void minimize_window() override { calls.emplace_back("minimize_window"); }
    bool is_maximized() const override { return maximized; }
    void toggle_maximized() override {
        calls.emplace_back("toggle_maximized");
        maximized = !maximized;
    }
    void request_close() override { calls.emplace_back("request_close"); }
    void begin_system_move() override { calls.emplace_back("begin_system_move"); }
    void set_caption_areas(std::span<const ImRect> areas) override { caption_areas.assign(areas.begin(), areas.end()); }
    void begin_resize(ResizeDirection direction) override { resizes.push_back(direction); }
    void set_cursor(CursorShape shape) override { cursor = shape; }

    bool message_box(std::string_view text, MessageKind kind) override;
    std::vector<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> save_file_dialog(const FileDialogRequest& request) override;

    void rebuild_tray_icon() override { calls.emplace_back("rebuild_tray_icon"); }
    void remove_tray_icon() override { calls.emplace_back("remove_tray_icon"); }

    Result<PixelImage> paste_picture() override { return pasted; }
    Result<PixelImage> import_picture(const std::filesystem::path& file) override;
    ClipboardWatch& clipboard_watch() override { return clipboard_; }
    Result<std::string> read_sound_file(const std::filesystem::path& file) override;

    ImTextureID load_texture(const PixelImage& image) override;
    void free_texture(ImTextureID texture) override { freed_textures.push_back(texture); }

    bool is_installed_copy() override { return installed_copy; }
    Result<std::filesystem::path> install_running_program() override { return install_result; }
    void launch_installed_copy(const std::filesystem::path& installed_exe) override {
        calls.push_back("launch_installed_copy " + installed_exe.generic_string());
        if (on_launch) on_launch();
    }
    bool run_value_present() override { return run_value; }
    void apply_run_at_startup(bool enable) override {
        calls.emplace_back(enable ? "apply_run_at_startup on" : "apply_run_at_startup off");
        if (run_value_writable) run_value = enable;
    }

    std::shared_ptr<HttpsClient> https_client() override { return https; }

    void write_state_file(std::string_view text) override;

private:
    class NoClipboard final : public ClipboardWatch {
    public:
        std::uint32_t sequence_number() override { return 1; }
        std::optional<PixelImage> read_picture() override { return std::nullopt; }
    };
    NoClipboard clipboard_;
    mutable std::mutex writes_mutex_;
    std::vector<std::string> state_writes_;
    std::intptr_t next_texture_ = 1;
};

} // namespace pentilay::testing
