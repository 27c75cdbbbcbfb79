#pragma once
// What the App reaches outside the portable code: the one seam for everything that is
// not behind `Platform` (key state, cursor, clock, the shell's open) and not portable.
//
//   Win32AppServices (src/win)          the program and the Windows tests
//   FakeAppServices (tests/support)     records every call, answers as the test says
//
// Every member runs on the UI thread, inside a frame, unless it says otherwise. The
// dialogs and message boxes block the UI thread while they are open: call them with no
// Engine lock held (drawing holds locks; carry a panel's command out after it).

#include "platform/result.h"
#include "vision/stored_picture.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

class HttpsClient;
class ClipboardWatch;

// The eight directions of a window resize from its edges and corners.
enum class ResizeDirection : std::uint8_t { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

enum class CursorShape : std::uint8_t {
    Arrow,
    ResizeVertical,   // north, south
    ResizeHorizontal, // east, west
    ResizeDiagonalDown, // north-west, south-east
    ResizeDiagonalUp,   // north-east, south-west
    Hand,
    Grabbing,
};

enum class MessageKind : std::uint8_t {
    Notice,   // OK
    Question, // Yes and No
};

// One filter of a native file dialog: its name ("Pentilay macro") and extensions
// without the dot ("ptl", "json"). Texts are already translated.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct FileDialogRequest {
    std::string title; // translated
    std::vector<FileFilter> filters;
    bool multiple = false;          // open only: several files may be chosen
    std::string default_name;       // save only: the proposed file name
    std::optional<std::filesystem::path> start_folder; // none: the dialog's own choice
};

class AppServices {
public:
    virtual ~AppServices() = default;

    // --- The main window -------------------------------------------------------------
    // Hides the window (it stays alive; the notification-area icon shows it again).
    virtual void hide_window() = 0;
    // Shows, restores and raises the window.
    virtual void show_window() = 0;
    virtual void minimize_window() = 0;
    virtual bool is_maximized() const = 0;
    virtual void toggle_maximized() = 0;
    // The title bar's close button: a close request, which the next frame receives
    // (and may turn into hiding the window).
    virtual void request_close() = 0;
    // Hands the pointer to the window system, which moves or resizes the window until
    // the primary button is released.
    virtual void begin_system_move() = 0;
    // Where the window system itself takes a press as one on a title bar (until the next
    // call): it moves the window on a drag, snapping it to the screen's edges, and
    // maximises or restores it on a double click. Such presses never reach the frame.
    // The title bar's buttons lie outside these rectangles. Points, like the frame's.
    virtual void set_caption_areas(std::span<const ImRect> areas) = 0;
    virtual void begin_resize(ResizeDirection direction) = 0;
    // The pointer's shape for the rest of this frame.
    virtual void set_cursor(CursorShape shape) = 0;

    // --- Message boxes and file dialogs (they block until closed) -----------------------
    // A box titled "Pentilay"; true only when the user chose Yes.
    virtual bool message_box(std::string_view text, MessageKind kind) = 0;
    // The chosen files; empty when the dialog was cancelled.
    virtual std::vector<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> save_file_dialog(const FileDialogRequest& request) = 0;

    // --- Notification-area icon ---------------------------------------------------------
    // Removes the icon when there is one, then creates it with the menu in the current
    // language.
    virtual void rebuild_tray_icon() = 0;
    virtual void remove_tray_icon() = 0;

    // --- Pictures and the clipboard -----------------------------------------------------
    // The picture on the clipboard, or why there is none (translated).
    virtual Result<PixelImage> paste_picture() = 0;
    // The picture in a file, decoded.
    virtual Result<PixelImage> import_picture(const std::filesystem::path& file) = 0;
    // What the screen-area capture watches; lives until the process ends.
    virtual ClipboardWatch& clipboard_watch() = 0;

    // --- Sounds ---------------------------------------------------------------------------
    // A sound file's first 60 s as a Sound action's `sample` text, or why it cannot be
    // (translated: the file is unreadable, or what it holds is silent or too short).
    virtual Result<std::string> read_sound_file(const std::filesystem::path& file) = 0;

    // --- Textures -------------------------------------------------------------------------
    // A texture the GUI toolkit can draw (thumbnails, the logo); null when none could
    // be made. It lives until free_texture.
    virtual ImTextureID load_texture(const PixelImage& image) = 0;
    virtual void free_texture(ImTextureID texture) = 0;

    // --- Installing and starting with Windows ---------------------------------------------
    virtual bool is_installed_copy() = 0;
    // The installed executable, or the error text for "Installation failed: {}".
    virtual Result<std::filesystem::path> install_running_program() = 0;
    // Starts the installed copy with "--after-install": it waits for this process to end.
    virtual void launch_installed_copy(const std::filesystem::path& installed_exe) = 0;
    virtual bool run_value_present() = 0;
    virtual void apply_run_at_startup(bool enable) = 0;

    // --- The update check -------------------------------------------------------------------
    // The HTTPS client the check's thread uses (it keeps the client alive while it runs).
    virtual std::shared_ptr<HttpsClient> https_client() = 0;

    // --- The state file ---------------------------------------------------------------------
    // Writes the whole state file's text (write_state_file). Any thread: the autosave
    // calls it from its own thread.
    virtual void write_state_file(std::string_view text) = 0;
};

} // namespace pentilay
