#pragma once
// The main window's host: a borderless Win32 window, a Direct3D 11 swap chain and
// Dear ImGui with its Win32 and Direct3D 11 backends, drawn on demand.
//
//   run(frame)
//     loop until the window is destroyed:
//       sleep until a message arrives or the next requested frame is due
//       dispatch every waiting message (input goes to the FrameInputQueue)
//       when input is queued or a frame is due:
//         fonts baked again when needed (then a new font texture)
//         backends' new frame (display size and pointer made points),
//         replay queued input, ImGui::NewFrame
//         frame(context)                 the caller draws the whole window (its
//                                        repaint requests reach the scheduler)
//         close the window when its close was requested and not cancelled
//         render (the draw data scaled to pixels) and present
//
// Points and pixels (app/display_scale.h): the window's size and minimum size are given
// in points and made pixels here; Dear ImGui sees the display size and the pointer in
// points, and the finished draw data is scaled to pixels just before it is rendered,
// so the frame function never multiplies by the DPI scale. WM_DPICHANGED changes the
// scale (from the next frame), has the fonts baked again for it and gives the window
// the rectangle Windows suggests.
//
// Fonts: the system's Latin and symbol fonts are installed with the window; typed and
// pasted characters are reported to them (note_text_seen), and a changed atlas is
// baked between frames with a new font texture.
//
// Message boxes and native dialogs that a frame opens run their own message loop
// inside the frame: no frame is drawn inside a frame, and the presses (keys and buttons
// going down, wheel turns, characters) that arrive meanwhile, or were still queued from
// before, are dropped, so nothing made while the box was up acts on the window.
//
// A frame is drawn when input arrives, when any thread calls request_repaint on the
// scheduler, and when a requested delay runs out; nothing is drawn in between.
// Everything here runs on the UI thread except the scheduler's requests.

#include "app/frame_input.h"
#include "app/repaint_scheduler.h"
#include "platform/platform.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <d3d11.h>
#include <windows.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;

namespace pentilay {

struct WindowOptions {
    std::wstring title = L"Pentilay";
    int width = 1100;  // inner size, logical points
    int height = 700;
    int min_width = 860;
    int min_height = 500;
    bool visible = true;
};

class WindowHost;

// What a frame function sees of the host.
struct FrameContext {
    WindowHost& host;
    std::uint64_t frame_number;
    bool close_requested; // the user asked to close the window since the last frame
};

class WindowHost {
public:
    using FrameFunction = std::function<void(FrameContext&)>;

    WindowHost(const Platform& platform, WindowOptions options);
    ~WindowHost();

    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Creates the window, the graphics device and the GUI context. On failure the
    // text says what failed; the host must then not be run.
    bool create(std::wstring& error);

    // Runs the UI loop until the window is destroyed.
    void run(const FrameFunction& frame);
    // One turn of the loop without its sleep, for tests that drive the window step by
    // step: dispatches the waiting messages, then draws a frame when input is queued or
    // a frame is due. Answers whether a frame was drawn. The frame's draw data stays
    // readable until the next one, in pixels, as it was rendered.
    bool run_once(const FrameFunction& frame);

    // Shared with any thread that asks for frames (the engine keeps a reference).
    const std::shared_ptr<RepaintScheduler>& scheduler() const { return scheduler_; }

    HWND window() const { return window_; }
    ImGuiContext* gui_context() const { return gui_; }
    // Pixels per point: the window's DPI / 96. Dear ImGui, the frame function and its
    // draw data work in points; the host converts to pixels at its edges.
    float dpi_scale() const { return dpi_scale_; }
    std::uint64_t frames_drawn() const { return frames_drawn_; }
    // Input is queued for the next frame.
    bool input_waiting() const { return !input_.empty(); }

    // UI thread: a texture of `width` x `height` RGBA pixels (rows top-down) that the
    // frame can draw as an ImTextureID; null when the device refused it. It lives until
    // release_texture.
    ImTextureID create_texture(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height);
    void release_texture(ImTextureID texture);

    // UI thread: where a press counts as one on a title bar (points, in the client
    // area), until the next call. Windows then moves the window on a drag, snapping it to
    // the screen's edges, and maximises or restores it on a double click; such presses
    // never reach the frame.
    void set_caption_areas(std::vector<ImRect> areas) { caption_areas_ = std::move(areas); }

    // UI thread, inside a frame: keep the window open despite the close request.
    void cancel_close() { close_cancelled_ = true; }
    // UI thread: close the window after the current frame (or at once between frames).
    void close();

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    bool handle_input(UINT message, WPARAM wparam, LPARAM lparam);
    void queue_input(const WindowInput& input);

    // The window's rectangle at its options' size in points, centred in the work area.
    RECT centred_window_rect() const;
    bool create_device();
    void create_render_target();
    void release_render_target();
    void draw_frame(const FrameFunction& frame);
    void dispatch_messages();
    void wait_for_work();

    const Platform& platform_;
    WindowOptions options_;
    std::shared_ptr<RepaintScheduler> scheduler_;
    FrameInputQueue input_;

    HWND window_ = nullptr;
    DWORD ui_thread_ = 0;
    ImGuiContext* gui_ = nullptr;
    bool win32_backend_ = false;
    bool dx11_backend_ = false;
    Microsoft::WRL::ComPtr<ID3D11Device> device_;
    Microsoft::WRL::ComPtr<ID3D11DeviceContext> device_context_;
    Microsoft::WRL::ComPtr<IDXGISwapChain> swap_chain_;
    Microsoft::WRL::ComPtr<ID3D11RenderTargetView> render_target_;

    float dpi_scale_ = 1.0f;
    std::uint64_t frames_drawn_ = 0;
    bool close_requested_ = false;
    bool close_cancelled_ = false;
    bool in_frame_ = false;
    bool reentered_ = false; // a message reached the window while a frame ran
    bool destroyed_ = false;
    bool input_since_frame_ = false;
    int buttons_held_ = 0;
    std::vector<ImRect> caption_areas_;
    const FrameFunction* running_frame_ = nullptr; // while run() runs
    const char* (*previous_clipboard_getter_)(void*) = nullptr;
    void* previous_clipboard_data_ = nullptr;
};

} // namespace pentilay
