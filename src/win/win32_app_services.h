#pragma once
// The App's seam on Windows: the main window's Win32 calls, the common file dialogs,
// the message box, the notification-area icon, pictures, textures on the window host's
// device, the install functions, WinHTTP and the state file.

#include "app/app_services.h"
#include "win/clipboard_watch.h"
#include "win/window_host.h"

#include <memory>

namespace pentilay {

class App;
class Engine;

class Win32AppServices final : public AppServices {
public:
    Win32AppServices(WindowHost& host, std::shared_ptr<Engine> engine);

    void hide_window() override;
    void show_window() override;
    void minimize_window() override;
    bool is_maximized() const override;
    void toggle_maximized() override;
    void request_close() override;
    void begin_system_move() override;
    void set_caption_areas(std::span<const ImRect> areas) override;
    void begin_resize(ResizeDirection direction) override;
    void set_cursor(CursorShape shape) override;

    bool message_box(std::string_view text, MessageKind kind) override;
    std::vector<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> save_file_dialog(const FileDialogRequest& request) override;

    void rebuild_tray_icon() override;
    void remove_tray_icon() override;

    Result<PixelImage> paste_picture() override;
    Result<PixelImage> import_picture(const std::filesystem::path& file) override;
    Result<std::string> read_sound_file(const std::filesystem::path& file) override;
    ClipboardWatch& clipboard_watch() override { return clipboard_; }

    ImTextureID load_texture(const PixelImage& image) override;
    void free_texture(ImTextureID texture) override;

    bool is_installed_copy() override;
    Result<std::filesystem::path> install_running_program() override;
    void launch_installed_copy(const std::filesystem::path& installed_exe) override;
    bool run_value_present() override;
    void apply_run_at_startup(bool enable) override;

    std::shared_ptr<HttpsClient> https_client() override { return https_; }

    void write_state_file(std::string_view text) override;

private:
    WindowHost& host_;
    std::shared_ptr<Engine> engine_;
    Win32ClipboardWatch clipboard_;
    std::shared_ptr<HttpsClient> https_;
};

// The window host's frame function for `app`: App::update with the frame's number and
// close request; a close that the App keeps open is cancelled.
WindowHost::FrameFunction app_frame(std::shared_ptr<App> app);

// The filter string of a common file dialog: "name\0*.a;*.b\0...\0\0".
std::wstring file_dialog_filter(const std::vector<FileFilter>& filters);
// The files a multiple-selection open dialog returned in `buffer`: one full path, or a
// folder followed by file names, each ended by a 0, the list by a second 0.
std::vector<std::filesystem::path> chosen_files(const wchar_t* buffer);

} // namespace pentilay
