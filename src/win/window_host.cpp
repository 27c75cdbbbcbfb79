#include "win/window_host.h"

#include "app/display_scale.h"
#include "app/fonts.h"

#include <dxgi.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_dx11.h>
#include <imgui_impl_win32.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

// The backend's handler is declared here rather than in its header, which keeps
// <windows.h> out of it.
extern IMGUI_IMPL_API LRESULT ImGui_ImplWin32_WndProcHandler(HWND, UINT, WPARAM, LPARAM);

namespace pentilay {

namespace {

constexpr wchar_t window_class_name[] = L"PentilayMainWindow";
// Posted by other threads to end the UI thread's sleep; it carries nothing.
constexpr UINT wake_message = WM_APP + 1;
// While Windows runs its own move or resize loop, this timer keeps frames coming.
constexpr UINT_PTR modal_loop_timer = 1;

// The background until the theme paints over it.
constexpr float clear_colour[4] = {0.12f, 0.12f, 0.13f, 1.0f};

DWORD milliseconds_rounded_up(Duration duration) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    return static_cast<DWORD>(std::clamp<long long>(ms, 0, INFINITE - 1));
}

WindowInput key_input(UINT message, WPARAM wparam, LPARAM lparam) {
    WindowInput input;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    input.kind = down ? WindowInput::Kind::KeyDown : WindowInput::Kind::KeyUp;
    input.code = static_cast<std::uint16_t>(wparam);
    const bool extended = (HIWORD(lparam) & KF_EXTENDED) != 0;
    const UINT scan_code = (HIWORD(lparam) & 0xFF);
    // Right Ctrl and right Alt are extended keys; right Shift has its own scan code.
    input.right_hand = wparam == VK_SHIFT ? scan_code == 0x36 : extended;
    return input;
}

WindowInput button_input(UINT message, WPARAM wparam) {
    WindowInput input;
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: input.code = 0; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP: input.code = 1; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP: input.code = 2; break;
    default: input.code = GET_XBUTTON_WPARAM(wparam) == XBUTTON1 ? 3 : 4; break;
    }
    const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP ||
                    message == WM_XBUTTONUP;
    input.kind = up ? WindowInput::Kind::ButtonUp : WindowInput::Kind::ButtonDown;
    return input;
}

} // namespace

WindowHost::WindowHost(const Platform& platform, WindowOptions options)
    : platform_(platform), options_(std::move(options)),
      scheduler_(std::make_shared<RepaintScheduler>(platform)) {}

WindowHost::~WindowHost() {
    // In reverse order of creation.
    if (dx11_backend_) ImGui_ImplDX11_Shutdown();
    if (win32_backend_) ImGui_ImplWin32_Shutdown();
    if (gui_) ImGui::DestroyContext(gui_);
    scheduler_->set_waker(nullptr);
    release_render_target();
    swap_chain_.Reset();
    device_context_.Reset();
    device_.Reset();
    if (window_ && !destroyed_) DestroyWindow(window_);
}

bool WindowHost::create(std::wstring& error) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ui_thread_ = GetCurrentThreadId();

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_CLASSDC;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = window_class_name;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error = L"the window class could not be registered";
        return false;
    }

    // Sized in points: scaled by the system's DPI, then by the DPI of the monitor the
    // window landed on when that differs; WM_DPICHANGED follows it from then on.
    dpi_scale_ = dpi_scale_of(GetDpiForSystem());
    RECT placed = centred_window_rect();

    // A resizable frame without a caption: Windows keeps snapping and resizing, and
    // WM_NCCALCSIZE gives the whole window to the client area, so nothing of the
    // system's decoration shows.
    const DWORD style = WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    window_ = CreateWindowExW(WS_EX_APPWINDOW, window_class_name, options_.title.c_str(), style, placed.left,
                              placed.top, placed.right - placed.left, placed.bottom - placed.top, nullptr, nullptr,
                              instance, this);
    if (!window_) {
        error = L"the window could not be created";
        return false;
    }
    // Sizes computed before the first WM_NCCALCSIZE reached us are redone.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (const float monitor_scale = dpi_scale_of(GetDpiForWindow(window_)); monitor_scale != dpi_scale_) {
        dpi_scale_ = monitor_scale;
        placed = centred_window_rect();
        SetWindowPos(window_, nullptr, placed.left, placed.top, placed.right - placed.left,
                     placed.bottom - placed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (!create_device()) {
        error = L"no Direct3D 11 device is available";
        return false;
    }

    IMGUI_CHECKVERSION();
    gui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // everything the program keeps lives in its state file
    io.LogFilename = nullptr;
    win32_backend_ = ImGui_ImplWin32_Init(window_);
    dx11_backend_ = win32_backend_ && ImGui_ImplDX11_Init(device_.Get(), device_context_.Get());
    if (!dx11_backend_) {
        error = L"the graphics backend could not be started";
        return false;
    }

    // The system's Latin and symbol fonts from the first frame on; the frame adds CJK
    // fonts when it needs them.
    set_font_scale(gui_, dpi_scale_);
    install_fonts(gui_, {});
    // Pasted text may hold characters the atlas lacks: they are baked before the next frame.
    previous_clipboard_getter_ = io.GetClipboardTextFn;
    previous_clipboard_data_ = io.ClipboardUserData;
    io.ClipboardUserData = this;
    io.GetClipboardTextFn = [](void* data) -> const char* {
        const auto* host = static_cast<const WindowHost*>(data);
        const char* text = host->previous_clipboard_getter_ ? host->previous_clipboard_getter_(host->previous_clipboard_data_)
                                                            : nullptr;
        if (text) note_text_seen(text);
        return text;
    };

    scheduler_->set_waker([window = window_, ui_thread = ui_thread_] {
        // The UI thread is awake already when it asks for a frame itself.
        if (GetCurrentThreadId() != ui_thread) PostMessageW(window, wake_message, 0, 0);
    });
    scheduler_->request_repaint(); // the first frame

    if (options_.visible) {
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    return true;
}

RECT WindowHost::centred_window_rect() const {
    const LONG width = pixels_from_points(static_cast<float>(options_.width), dpi_scale_);
    const LONG height = pixels_from_points(static_cast<float>(options_.height), dpi_scale_);
    RECT work_area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
    const LONG left = work_area.left + std::max(0L, (work_area.right - work_area.left - width) / 2);
    const LONG top = work_area.top + std::max(0L, (work_area.bottom - work_area.top - height) / 2);
    return RECT{left, top, left + width, top + height};
}

bool WindowHost::create_device() {
    DXGI_SWAP_CHAIN_DESC description{};
    description.BufferCount = 2;
    description.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    description.OutputWindow = window_;
    description.SampleDesc.Count = 1;
    description.Windowed = TRUE;
    description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    description.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;

    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_0};
    D3D_FEATURE_LEVEL obtained{};
    // A machine without a usable GPU driver still gets the software rasteriser.
    for (D3D_DRIVER_TYPE driver : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
        const HRESULT result = D3D11CreateDeviceAndSwapChain(
            nullptr, driver, nullptr, 0, levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION,
            &description, swap_chain_.ReleaseAndGetAddressOf(), device_.ReleaseAndGetAddressOf(), &obtained,
            device_context_.ReleaseAndGetAddressOf());
        if (SUCCEEDED(result)) {
            create_render_target();
            return render_target_ != nullptr;
        }
    }
    return false;
}

void WindowHost::create_render_target() {
    Microsoft::WRL::ComPtr<ID3D11Texture2D> back_buffer;
    if (SUCCEEDED(swap_chain_->GetBuffer(0, IID_PPV_ARGS(back_buffer.GetAddressOf()))))
        device_->CreateRenderTargetView(back_buffer.Get(), nullptr, render_target_.ReleaseAndGetAddressOf());
}

void WindowHost::release_render_target() { render_target_.Reset(); }

void WindowHost::close() {
    if (in_frame_) {
        close_requested_ = true;
        close_cancelled_ = false;
        return;
    }
    if (window_ && !destroyed_) DestroyWindow(window_);
}

void WindowHost::run(const FrameFunction& frame) {
    running_frame_ = &frame;
    while (!destroyed_) {
        wait_for_work();
        dispatch_messages();
        if (destroyed_) break;
        if (!input_.empty() || scheduler_->frame_due()) draw_frame(frame);
    }
    running_frame_ = nullptr;
}

bool WindowHost::run_once(const FrameFunction& frame) {
    running_frame_ = &frame;
    dispatch_messages();
    const std::uint64_t before = frames_drawn_;
    if (!destroyed_ && (!input_.empty() || scheduler_->frame_due())) draw_frame(frame);
    running_frame_ = nullptr;
    return frames_drawn_ != before;
}

void WindowHost::dispatch_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            destroyed_ = true;
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WindowHost::wait_for_work() {
    if (!input_.empty()) return; // held-back input is drawn at once
    const std::optional<Duration> left = scheduler_->time_until_frame();
    const DWORD timeout = left ? milliseconds_rounded_up(*left) : INFINITE;
    if (timeout == 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void WindowHost::draw_frame(const FrameFunction& frame) {
    if (in_frame_ || destroyed_ || !render_target_) return;
    in_frame_ = true;
    scheduler_->begin_frame();
    // Input held back by the last frame is replayed in this one, which may change what
    // the window shows as much as new input: it too is followed by one more frame.
    const bool input_seen = input_since_frame_ || !input_.empty();
    input_since_frame_ = false;

    // A new atlas needs a new font texture, which the backend makes in its new frame.
    if (prepare_fonts_for_frame(gui_)) ImGui_ImplDX11_InvalidateDeviceObjects();
    ImGui_ImplDX11_NewFrame();
    ImGui_ImplWin32_NewFrame();
    // The backend measured the client area and read the cursor in pixels; the frame
    // works in points. A DPI change during the frame takes effect with the next one.
    const float scale = dpi_scale_;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = points_from_pixels(io.DisplaySize, scale);
    io.MousePos = points_from_pixels(io.MousePos, scale);
    if (io.DeltaTime <= 0.0f) io.DeltaTime = 1e-6f; // two frames within one counter tick
    input_.apply_to(io);
    ImGui::NewFrame();

    FrameContext context{*this, frames_drawn_, close_requested_};
    close_cancelled_ = false;
    {
        FrameRepaintTarget repaint_target(*scheduler_);
        frame(context);
    }
    // A message loop ran inside the frame: the presses still queued from before it were
    // made on a window that has changed under them since (the box's question was
    // answered meanwhile); they go.
    if (std::exchange(reentered_, false)) input_.drop_presses();
    const bool close_now = close_requested_ && !close_cancelled_;
    close_requested_ = false;

    ImGui::Render();
    ImDrawData& draw_data = *ImGui::GetDrawData();
    scale_draw_data_to_pixels(draw_data, scale, *io.Fonts);
    ID3D11RenderTargetView* targets[] = {render_target_.Get()};
    device_context_->OMSetRenderTargets(1, targets, nullptr);
    device_context_->ClearRenderTargetView(render_target_.Get(), clear_colour);
    ImGui_ImplDX11_RenderDrawData(&draw_data);
    swap_chain_->Present(1, 0);
    ++frames_drawn_;

    // Held-back input is drawn at once; after any input one more frame lets hover
    // states and layouts settle.
    if (!input_.empty() || input_seen) scheduler_->request_repaint();
    // Text the frame reported holds characters still to be baked: draw it again with them.
    if (font_rebuild_due(gui_)) scheduler_->request_repaint();
    in_frame_ = false;
    if (close_now) DestroyWindow(window_);
}

ImTextureID WindowHost::create_texture(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    if (!device_ || !rgba || width == 0 || height == 0) return nullptr;
    D3D11_TEXTURE2D_DESC description{};
    description.Width = width;
    description.Height = height;
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    const D3D11_SUBRESOURCE_DATA pixels{rgba, width * 4, 0};
    Microsoft::WRL::ComPtr<ID3D11Texture2D> texture;
    if (FAILED(device_->CreateTexture2D(&description, &pixels, &texture))) return nullptr;
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = description.Format;
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    view.Texture2D.MipLevels = 1;
    ID3D11ShaderResourceView* resource = nullptr; // the Direct3D 11 backend draws views
    if (FAILED(device_->CreateShaderResourceView(texture.Get(), &view, &resource))) return nullptr;
    return resource;
}

void WindowHost::release_texture(ImTextureID texture) {
    if (texture) static_cast<ID3D11ShaderResourceView*>(texture)->Release();
}

LRESULT CALLBACK WindowHost::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* host = reinterpret_cast<WindowHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!host) return DefWindowProcW(window, message, wparam, lparam);
    if (!host->window_) host->window_ = window; // messages sent during CreateWindowExW
    return host->handle_message(message, wparam, lparam);
}

void WindowHost::queue_input(const WindowInput& input) {
    // Input that arrives inside a frame came through a message loop the frame ran (a
    // message box, a file dialog) while it was up: a click or key meant for the box, or
    // made while the window was covered by it, must not act on the window afterwards.
    // Releases and focus changes still arrive, so what the frame sees held stays right.
    if (in_frame_ && is_press(input)) return;
    input_.push(input);
}

bool WindowHost::handle_input(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
        queue_input(key_input(message, wparam, lparam));
        return true;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
        if (in_frame_) return true; // dropped, see queue_input
        // Capture is taken as the button goes down, not when the frame sees it, so a
        // release outside the window still arrives.
        if (buttons_held_++ == 0 && GetCapture() == nullptr) SetCapture(window_);
        input_.push(button_input(message, wparam));
        return true;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: case WM_XBUTTONUP:
        buttons_held_ = std::max(0, buttons_held_ - 1);
        if (buttons_held_ == 0 && GetCapture() == window_) ReleaseCapture();
        input_.push(button_input(message, wparam));
        return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        WindowInput input;
        input.kind = message == WM_MOUSEWHEEL ? WindowInput::Kind::Wheel : WindowInput::Kind::WheelHorizontal;
        input.wheel = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA;
        queue_input(input);
        return true;
    }
    case WM_CHAR:
        if (wparam > 0 && wparam < 0x10000 && !in_frame_) {
            if (gui_) {
                char utf8[5];
                note_text_seen(ImTextCharToUtf8(utf8, static_cast<unsigned int>(wparam))); // typed text
            }
            WindowInput input;
            input.kind = WindowInput::Kind::Character;
            input.code = static_cast<std::uint16_t>(wparam);
            input_.push(input);
        }
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        WindowInput input;
        input.kind = message == WM_SETFOCUS ? WindowInput::Kind::FocusGained : WindowInput::Kind::FocusLost;
        input_.push(input);
        if (message == WM_KILLFOCUS) buttons_held_ = 0;
        return true;
    }
    default:
        return false;
    }
}

LRESULT WindowHost::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    if (in_frame_) reentered_ = true;
    if (handle_input(message, wparam, lparam)) {
        input_since_frame_ = true;
        scheduler_->request_repaint();
        // Alt+F4 and the other system keys still reach Windows.
        if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) return DefWindowProcW(window_, message, wparam, lparam);
        return 0;
    }

    switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_SETCURSOR:
        if (message != WM_SETCURSOR) {
            input_since_frame_ = true;
            scheduler_->request_repaint();
        }
        if (gui_ && ImGui_ImplWin32_WndProcHandler(window_, message, wparam, lparam)) return 1;
        break;
    case WM_NCCALCSIZE:
        // The whole window is client area. A maximised window would overhang the
        // monitor by its frame: keep it to the work area instead.
        if (wparam) {
            if (IsZoomed(window_)) {
                auto* sizes = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam);
                MONITORINFO monitor{};
                monitor.cbSize = sizeof(monitor);
                if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
                    sizes->rgrc[0] = monitor.rcWork;
            }
        }
        return 0;
    case WM_NCHITTEST: {
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ScreenToClient(window_, &point);
        const ImVec2 at = points_from_pixels(ImVec2(static_cast<float>(point.x), static_cast<float>(point.y)), dpi_scale_);
        for (const ImRect& area : caption_areas_) {
            if (area.Contains(at)) return HTCAPTION;
        }
        return HTCLIENT;
    }
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        limits->ptMinTrackSize.x = pixels_from_points(static_cast<float>(options_.min_width), dpi_scale_);
        limits->ptMinTrackSize.y = pixels_from_points(static_cast<float>(options_.min_height), dpi_scale_);
        return 0;
    }
    case WM_DPICHANGED: {
        // The new scale first: the minimum size asked for while the window takes the
        // suggested rectangle is already the new one.
        dpi_scale_ = dpi_scale_of(HIWORD(wparam));
        if (gui_) set_font_scale(gui_, dpi_scale_); // baked again before the next frame
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        scheduler_->request_repaint();
        return 0;
    }
    case WM_SIZE:
        if (swap_chain_ && wparam != SIZE_MINIMIZED) {
            release_render_target();
            swap_chain_->ResizeBuffers(0, LOWORD(lparam), HIWORD(lparam), DXGI_FORMAT_UNKNOWN, 0);
            create_render_target();
            scheduler_->request_repaint();
        }
        return 0;
    case WM_ENTERSIZEMOVE:
        SetTimer(window_, modal_loop_timer, USER_TIMER_MINIMUM, nullptr);
        return 0;
    case WM_EXITSIZEMOVE:
        KillTimer(window_, modal_loop_timer);
        // The system's move or resize loop took the button's release for itself: the
        // frames must see the button up again, or the next click would not count.
        if (buttons_held_ > 0) {
            WindowInput input;
            input.kind = WindowInput::Kind::ButtonUp;
            input.code = 0;
            input_.push(input);
            buttons_held_ = 0;
            scheduler_->request_repaint();
        }
        return 0;
    case WM_TIMER:
        if (wparam == modal_loop_timer) {
            if (running_frame_ && scheduler_->frame_due()) draw_frame(*running_frame_);
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        scheduler_->request_repaint();
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // every frame covers the whole window
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_KEYMENU) return 0; // Alt alone opens no system menu
        break;
    case WM_CLOSE:
        // The frame decides: it may keep the window (closing to the notification area).
        close_requested_ = true;
        scheduler_->request_repaint();
        return 0;
    case WM_DESTROY:
        // The loop ends on this flag; a WM_QUIT would outlive the window in the
        // thread's queue.
        destroyed_ = true;
        return 0;
    case wake_message:
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

} // namespace pentilay
