/*
 * Carries out the App's requests with Win32 calls and the program's own Windows functions. Window
 * commands act on the host's window, either at once through ShowWindow or later through its
 * message queue. The file dialogs are filled from a request and their buffers read back into
 * paths, and other members forward to free functions of the namespace. In the other direction,
 * app_frame wraps App::update as the function the host calls for each frame.
 */
#include "win/win32_app_services.h"

#include "app/app.h"
#include "engine/engine.h"
#include "model/state_file.h"
#include "win/install.h"
#include "win/install_system.h"
#include "win/picture_import.h"
#include "win/shell.h"
#include "win/sound_file_reader.h"
#include "win/tray_icon.h"
#include "win/winhttp_client.h"

#include <commdlg.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace pentilay {

namespace {

// The resize a system size command starts, by the edge or corner it moves (WMSZ_*).
WPARAM size_command(ResizeDirection direction) {
    // The low four bits tell the system which edge to drag: SC_SIZE is 0xF000 and WMSZ_LEFT is 1,
    // so West gives 0xF001, and SouthEast gives 0xF008.
    switch (direction) {
    case ResizeDirection::West: return SC_SIZE | WMSZ_LEFT;
    case ResizeDirection::East: return SC_SIZE | WMSZ_RIGHT;
    case ResizeDirection::North: return SC_SIZE | WMSZ_TOP;
    case ResizeDirection::NorthWest: return SC_SIZE | WMSZ_TOPLEFT;
    case ResizeDirection::NorthEast: return SC_SIZE | WMSZ_TOPRIGHT;
    case ResizeDirection::South: return SC_SIZE | WMSZ_BOTTOM;
    case ResizeDirection::SouthWest: return SC_SIZE | WMSZ_BOTTOMLEFT;
    case ResizeDirection::SouthEast: return SC_SIZE | WMSZ_BOTTOMRIGHT;
    }
    return SC_SIZE;
}

constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION; // a move that follows the pointer

ImGuiMouseCursor imgui_cursor(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow: return ImGuiMouseCursor_Arrow;
    case CursorShape::ResizeVertical: return ImGuiMouseCursor_ResizeNS;
    case CursorShape::ResizeHorizontal: return ImGuiMouseCursor_ResizeEW;
    case CursorShape::ResizeDiagonalDown: return ImGuiMouseCursor_ResizeNWSE;
    case CursorShape::ResizeDiagonalUp: return ImGuiMouseCursor_ResizeNESW;
    case CursorShape::Hand: return ImGuiMouseCursor_Hand;
    case CursorShape::Grabbing: return ImGuiMouseCursor_ResizeAll; // the system has no grabbing hand
    }
    return ImGuiMouseCursor_Arrow;
}

} // namespace

WindowHost::FrameFunction app_frame(std::shared_ptr<App> app) {
    // The lambda shares ownership, so the App lives at least as long as the frame function does.
    return [app = std::move(app)](FrameContext& frame) {
        const FrameResult result = app->update({frame.frame_number, frame.close_requested});
        if (result.cancel_close) frame.host.cancel_close();
    };
}

// A filter "Sounds" with wav and mp3 gives "Sounds\0*.wav;*.mp3\0", then the closing \0. Texts are
// appended through c_str, so a 0 inside a name cannot split the list into wrong pairs.
std::wstring file_dialog_filter(const std::vector<FileFilter>& filters) {
    std::wstring text;
    for (const FileFilter& filter : filters) {
        text += to_wide(filter.name).c_str();
        text.push_back(L'\0');
        for (std::size_t i = 0; i < filter.extensions.size(); ++i) {
            if (i > 0) text.push_back(L';');
            text += L"*.";
            text += to_wide(filter.extensions[i]).c_str();
        }
        text.push_back(L'\0');
    }
    text.push_back(L'\0');
    return text;
}

std::vector<std::filesystem::path> chosen_files(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    // Each step jumps over one part and its 0. The empty string before the second 0 ends the walk,
    // and a buffer that starts with 0 gives no parts.
    for (const wchar_t* part = buffer; *part; part += parts.back().size() + 1) parts.emplace_back(part);
    if (parts.size() <= 1) return {parts.begin(), parts.end()};
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(folder / parts[i]);
    return files;
}

// The host is held by reference and must outlive this object; the Engine is kept for building
// later tray icons.
Win32AppServices::Win32AppServices(WindowHost& host, std::shared_ptr<Engine> engine)
    : host_(host), engine_(std::move(engine)), https_(std::make_shared<WinHttpClient>()) {}

void Win32AppServices::hide_window() { ShowWindow(host_.window(), SW_HIDE); }
void Win32AppServices::show_window() { show_and_focus_window(host_.window()); }
void Win32AppServices::minimize_window() { ShowWindow(host_.window(), SW_MINIMIZE); }
bool Win32AppServices::is_maximized() const { return IsZoomed(host_.window()) != FALSE; }
void Win32AppServices::toggle_maximized() {
    ShowWindow(host_.window(), is_maximized() ? SW_RESTORE : SW_MAXIMIZE);
}
void Win32AppServices::request_close() { PostMessageW(host_.window(), WM_CLOSE, 0, 0); }

// Posted, not sent: the system's move and size loops then run between frames, where the
// host keeps drawing, instead of inside this frame.
void Win32AppServices::begin_system_move() {
    // Gives up any mouse capture held since the button press, so that the system's move loop can
    // take the mouse.
    ReleaseCapture();
    PostMessageW(host_.window(), WM_SYSCOMMAND, kMoveByCaption, 0);
}
void Win32AppServices::set_caption_areas(std::span<const ImRect> areas) {
    host_.set_caption_areas({areas.begin(), areas.end()});
}
void Win32AppServices::begin_resize(ResizeDirection direction) {
    ReleaseCapture();
    PostMessageW(host_.window(), WM_SYSCOMMAND, size_command(direction), 0);
}
// Dear ImGui goes back to the arrow at each new frame, so a shape lasts only while it is set again
// every frame.
void Win32AppServices::set_cursor(CursorShape shape) { ImGui::SetMouseCursor(imgui_cursor(shape)); }

bool Win32AppServices::message_box(std::string_view text, MessageKind kind) {
    const MessageBoxKind box = kind == MessageKind::Question ? MessageBoxKind::question : MessageBoxKind::notice;
    return pentilay::message_box(text, box);
}

namespace {

// What one common file dialog needs while it is open: the texts it points into.
struct FileDialog {
    // The fields point into the texts stored beside them, so the object must live until the result
    // is read, and a copy would still point into the first one. The zeroed buffer means no
    // proposed name.
    FileDialog(HWND owner, const FileDialogRequest& request, std::size_t buffer_size)
        : buffer(buffer_size, L'\0'), filter(file_dialog_filter(request.filters)), title(to_wide(request.title)),
          folder(request.start_folder ? request.start_folder->wstring() : std::wstring()) {
        fields.lStructSize = sizeof(fields);
        fields.hwndOwner = owner;
        fields.lpstrFilter = filter.c_str();
        fields.lpstrFile = buffer.data();
        // Counted in characters, not bytes.
        fields.nMaxFile = static_cast<DWORD>(buffer.size());
        if (!title.empty()) fields.lpstrTitle = title.c_str(); // none: the system's own "Open" or "Save As"
        if (!folder.empty()) fields.lpstrInitialDir = folder.c_str();
    }
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    std::vector<wchar_t> buffer;
    std::wstring filter;
    std::wstring title;
    std::wstring folder;
    OPENFILENAMEW fields{};
};

} // namespace

std::vector<std::filesystem::path> Win32AppServices::open_file_dialog(const FileDialogRequest& request) {
    FileDialog dialog(host_.window(), request, 65536);
    // OFN_EXPLORER makes a multiple selection come back as the 0-separated list that chosen_files
    // reads; the older dialog style separates names with spaces.
    dialog.fields.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                          (request.multiple ? OFN_ALLOWMULTISELECT : 0);
    // Cancelling and failing, a selection too long for the buffer included, both give an empty
    // list.
    if (!GetOpenFileNameW(&dialog.fields)) return {};
    if (!request.multiple) return {std::filesystem::path(dialog.buffer.data())};
    return chosen_files(dialog.buffer.data());
}

std::optional<std::filesystem::path> Win32AppServices::save_file_dialog(const FileDialogRequest& request) {
    FileDialog dialog(host_.window(), request, 32768);
    const std::wstring name = to_wide(request.default_name);
    // At most 32767 characters are copied, one fewer than the buffer holds, so the name keeps its
    // closing 0.
    std::copy(name.begin(), name.begin() + std::min(name.size(), dialog.buffer.size() - 1), dialog.buffer.begin());
    // Declared outside the test because lpstrDefExt points into it while the dialog is open. With
    // "txt" as the first extension, a typed "notes" comes back as "notes.txt".
    std::wstring extension;
    if (!request.filters.empty() && !request.filters.front().extensions.empty()) {
        extension = to_wide(request.filters.front().extensions.front());
    }
    dialog.fields.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.fields.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog.fields)) return std::nullopt;
    return std::filesystem::path(dialog.buffer.data());
}

void Win32AppServices::rebuild_tray_icon() {
    pentilay::remove_tray_icon();
    // The menu's texts are fixed when an icon is built, so a new language shows only after this.
    create_tray_icon(engine_);
}
// The namespace is spelled out because the member hides the free function of the same name;
// without it the member would call itself without end.
void Win32AppServices::remove_tray_icon() { pentilay::remove_tray_icon(); }

Result<PixelImage> Win32AppServices::paste_picture() { return pentilay::paste_picture(); }
Result<PixelImage> Win32AppServices::import_picture(const std::filesystem::path& file) {
    // Held in a local because the view passed on points into it; u8string gives UTF-8 whatever the
    // system's code page.
    const std::u8string utf8 = file.u8string();
    return pentilay::import_picture(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

Result<std::string> Win32AppServices::read_sound_file(const std::filesystem::path& file) {
    const std::u8string utf8 = file.u8string();
    return read_sound_file_sample(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// The Direct3D 11 backend samples every texture linearly, which is what every picture
// of the window asks for.
ImTextureID Win32AppServices::load_texture(const PixelImage& image, TextureFilter) {
    // The host gets a bare pointer and two sides, so the size is checked here: 4 bytes a pixel, 24
    // for 2 by 3. Widening first keeps 40000 by 40000, 6.4 billion bytes, from wrapping in 32-bit
    // arithmetic.
    if (image.pixels.size() != std::size_t{image.width} * image.height * 4) return nullptr;
    return host_.create_texture(image.pixels.data(), image.width, image.height);
}
void Win32AppServices::free_texture(ImTextureID texture) { host_.release_texture(texture); }

std::optional<std::filesystem::path> Win32AppServices::executable_path() {
    std::vector<wchar_t> buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // 0 is a failure, and a result as long as the buffer means that the path was cut off.
    if (length == 0 || length >= buffer.size()) return std::nullopt;
    return std::filesystem::path(std::wstring(buffer.data(), length));
}
bool Win32AppServices::is_installed_copy() { return pentilay::is_installed_copy(); }
Result<std::filesystem::path> Win32AppServices::install_running_program() {
    return pentilay::install_running_program();
}
void Win32AppServices::launch_installed_copy(const std::filesystem::path& installed_exe) {
    pentilay::launch_installed_copy(installed_exe);
}
bool Win32AppServices::run_value_present() { return pentilay::run_value_present(); }
void Win32AppServices::apply_run_at_startup(bool enable) { pentilay::apply_run_at_startup(enable); }

void Win32AppServices::write_state_file(std::string_view text) { pentilay::write_state_file(text); }

} // namespace pentilay
