/*
 * Turns each update call into one pass over the main window, with results from the Engine and the
 * background tasks taken in before anything is drawn. Selection, undo history and run state are
 * settled next, so the panels and modal windows that follow draw from the same values. After
 * drawing, the insertion point, settings, theme and fonts are brought into line with what the user
 * just did, then autosaving and repaint requests close the pass. Steps talk to each other through
 * App members and the AppFrame, so moving one changes what later steps see.
 */
#include "app/app.h"

#include "app/capture_polls.h"
#include "app/dialogs/window_flow.h"
#include "app/fonts.h"
#include "app/frame_rules.h"
#include "app/key_picking.h"
#include "app/modal_rules.h"
#include "app/repaint_scheduler.h"
#include "app/settings_sync.h"
#include "app/text_scripts.h"
#include "icon/app_icon.h"
#include "lang/current_language.h"
#include "lang/tr.h"

#include <utility>
#include <vector>

namespace pentilay {

namespace {

Color opaque(Rgb rgb) { return Color{rgb[0], rgb[1], rgb[2], 255}; }

} // namespace

// =====================================================================================
// App::new

std::unique_ptr<App> App::create(AppContext context) { return std::unique_ptr<App>(new App(context)); }

// Moves the Engine and the font loader out of the context, so the caller's context no longer holds
// them afterwards. Both applied theme colours are still empty here, which makes the first theme
// check below differ from the settings and apply the theme.
App::App(AppContext& context)
    : engine(std::move(context.engine)), services(*context.services), imgui_(context.gui), gui_(context.repaint),
      load_fonts_(std::move(context.load_fonts)) {
    const Instant now = engine->platform().now();
    last_autosave = now;
    last_input = now;

    // Start-up has already stored the window handle and the GUI context in the Engine,
    // created the notification-area icon, and the window host installed the fonts (at
    // the window's DPI scale); the frame adds the CJK fonts when it needs them.
    apply_theme_when_changed();

    constexpr std::uint32_t logo_size = 64;
    logo = services.load_texture(PixelImage{logo_size, logo_size, draw_app_icon(logo_size)});

    // The undo baseline is set before the autosaver is built, because the first snapshot below is
    // taken with this history.
    history.reset(engine->actions);
    // The text of the loaded state, built on the saver's thread: the first autosave
    // writes nothing unless something changed.
    autosaver_ = std::make_unique<Autosaver>([this](std::string_view text) { services.write_state_file(text); },
                                             state_snapshot_.take(*engine, &history));
    installed = services.is_installed_copy();
    run_at_startup = services.run_value_present();

    // Pasted text reaches a field through the clipboard getter: the fonts step learns of
    // CJK characters in it in the same frame.
    ImGuiIO& io = imgui_->IO;
    clipboard_getter_ = io.GetClipboardTextFn;
    clipboard_data_ = io.ClipboardUserData;
    // The previous getter and its data are saved above before being replaced. ImGui passes the
    // user data back to the callback, which is how the static function finds this App.
    io.GetClipboardTextFn = &App::read_clipboard_text;
    io.ClipboardUserData = this;
}

App::~App() {
    // The writer's callback uses this App's services, so it is stopped before any member is
    // destroyed.
    autosaver_->stop();
    ImGuiIO& io = imgui_->IO;
    // The old getter is put back only while this App's is still installed. If other code has since
    // set its own user data, that is left alone.
    if (io.ClipboardUserData == this) {
        io.GetClipboardTextFn = clipboard_getter_;
        io.ClipboardUserData = clipboard_data_;
    }
}

// Hands the text on unchanged, or null when there was no earlier getter. It only raises a flag,
// since fonts are dealt with by load_fonts_when_needed after the panels have been drawn.
const char* App::read_clipboard_text(void* data) {
    App& app = *static_cast<App*>(data);
    const char* text = app.clipboard_getter_ ? app.clipboard_getter_(app.clipboard_data_) : nullptr;
    if (text && contains_cjk(text)) app.cjk_pasted_ = true;
    return text;
}

// =====================================================================================
// One frame

FrameResult App::update(const FrameInput& input) {
    AppFrame frame = begin_frame(input);
    handle_close_request(frame);
    poll_key_capture();
    poll_capture_shortcut();
    keep_polling_while_capture_armed();
    take_text_test_result();
    finish_shortcut_assignment();
    select_new_recording();
    record_history();
    read_run_state(frame);
    stop_editing_or_handle_shortcuts(frame);
    // Runs after the steps that can change the list and before the table and editor use the
    // selection.
    clear_stale_selection();
    show_title_bar(frame);
    show_ribbon_tabs(frame);
    show_ribbon(frame);
    show_key_edit_banner(frame);
    show_install_banner(frame);
    show_status_bar(frame);
    show_action_table(frame);
    show_action_editor(frame);
    show_modal_windows(frame);
    draw_window_border(frame);
    // Comes after drawing because a click or command in this frame may have moved the selection.
    publish_insertion_point();
    sync_settings();
    apply_theme_when_changed();
    load_fonts_when_needed(frame);
    note_input_activity(frame);
    autosave_when_due(frame);
    request_next_frame(frame);
    return frame.result;
}

AppFrame App::begin_frame(const FrameInput& input) {
    const ImGuiIO& io = ImGui::GetIO();
    AppFrame frame;
    frame.input = input;
    frame.now = engine->platform().now();
    frame.screen = ImRect(ImVec2(0, 0), io.DisplaySize);
    frame.maximized = services.is_maximized();
    frame.text_focus = io.WantTextInput;
    frame.input_seen = frame_had_input(io, last_pointer_);
    frame.palette = current_palette();
    frame.layout = PanelLayout(frame.screen);
    return frame;
}

// With close-to-tray on, the window is hidden and nothing is saved here, as the App and its
// autosaves carry on. Otherwise the state is written and cancel_close stays false, which lets the
// window host close.
void App::handle_close_request(AppFrame& frame) {
    if (!frame.input.close_requested) return;
    const bool to_tray =
        std::as_const(engine->settings).with_locked([](const Settings& settings) { return settings.close_to_tray; });
    if (to_tray) {
        frame.result.cancel_close = true;
        services.hide_window();
        engine->set_status(std::string(tr("Pentilay is running in the background: the shortcuts stay active.")));
        return;
    }
    // This save is the last: an autosave still under way finishes first, none follows.
    autosaver_->stop();
    // When the snapshot gives no JSON text, nothing is written and the existing state file stays
    // as it was.
    if (const std::optional<std::string> text = engine->snapshot().to_json()) services.write_state_file(*text);
    services.remove_tray_icon();
}

void App::poll_key_capture() { pentilay::poll_key_capture(*engine); }

void App::poll_capture_shortcut() { pentilay::poll_capture_shortcut(*engine); }

void App::keep_polling_while_capture_armed() {
    // The polls run only inside a frame, so an idle window would stop noticing keys without this
    // request.
    if (engine->capturing_keys.load() || engine->point_capture_armed.load()) {
        request_frame_repaint_after(capture_repaint_delay);
    }
}

void App::take_text_test_result() {
    if (std::optional<std::string> message = text_test->take_result()) test_message = std::move(message);
}

void App::finish_shortcut_assignment() {
    if (!assigning_shortcut) return;
    // Three cases follow: keys arrived and are judged below; no keys but still capturing, so the
    // assignment waits for a later frame; no keys and no capture, so it ends.
    Engine::TakenKeyCapture taken = engine->take_key_capture();
    if (!taken.keys) {
        if (!taken.capturing) assigning_shortcut.reset(); // the capture was given up
        return;
    }
    // Clears the assignment while keeping its index, so every outcome below ends it. A cancelled
    // one leaves both the shortcut and the hint untouched.
    const std::size_t index = *std::exchange(assigning_shortcut, std::nullopt);
    const FinishedAssignment finished = pentilay::finish_shortcut_assignment(*taken.keys);
    switch (finished.outcome) {
    case AssignmentOutcome::Cancelled: break;
    case AssignmentOutcome::OnlyModifiers: shortcut_hint = std::string(only_modifiers_hint()); break;
    case AssignmentOutcome::Assigned:
        // The frame's settings sync publishes it to the hook at the end of this frame.
        engine->settings.with_locked(
            [&](Settings& settings) { assigned_shortcut(settings.hotkeys, index) = finished.hotkey; });
        shortcut_hint.reset();
        break;
    }
}

void App::select_new_recording() {
    // The exchange empties the slot, so one recording moves the selection once and the user can
    // then select another row.
    const std::optional<RecordedRange> range = engine->recorded_range.exchange(std::nullopt);
    if (!range || range->count == 0) return;
    // Selects the last recorded row: first 4 and count 3 give row 6. The zero count is ruled out
    // above because first 0 would wrap below zero.
    selected = range->first + range->count - 1;
    scroll_to_selected = true;
}

void App::read_run_state(AppFrame& frame) {
    frame.recording = engine->recording.load();
    frame.playing = engine->playing.load();
    frame.busy = frame.recording || frame.playing;
}

void App::stop_editing_or_handle_shortcuts(AppFrame& frame) {
    if (!frame.busy) {
        handle_window_shortcuts(frame);
        return;
    }
    // Nothing may be edited while a recording or a run changes the list.
    if (!editor) return;
    // Copied before the reset, since the editor that holds it is gone by the time close_editor
    // needs it.
    const bool key_capture = editor->key_capture;
    editor.reset();
    close_editor(key_capture);
}

void App::clear_stale_selection() {
    // Rows count from zero: with 5 actions, row 4 stays selected and row 5 is cleared.
    if (selected && *selected >= list_length()) selected.reset();
}

void App::show_modal_windows(AppFrame& frame) {
    // In drawing order: a later window lies on top of an earlier one.
    const std::vector<ModalWindow> shown = shown_modal_windows(modal_flags(*this));
    top_modal = shown.empty() ? std::nullopt : std::optional<ModalWindow>(shown.back());
    for (const ModalWindow window : shown) {
        switch (window) {
        case ModalWindow::Shortcuts: show_shortcuts_window(frame); break;
        case ModalWindow::KeyMacros: show_key_macros_window(frame); break;
        case ModalWindow::Language: show_language_window(frame); break;
        case ModalWindow::Settings: show_settings_window(frame); break;
        case ModalWindow::Notice: show_notice(frame); break;
        case ModalWindow::About: show_about_window(frame); break;
        case ModalWindow::TermsView: show_terms_window(frame); break;
        case ModalWindow::TermsGate: show_terms_gate(frame); break;
        case ModalWindow::LanguageGate: show_language_gate(frame); break;
        }
    }
}

void App::draw_window_border(AppFrame& frame) {
    // A maximized window gets neither the border nor the resize zones handled below.
    if (frame.maximized) return;
    // A one-pixel line whose middle lies half a pixel inside the window's edge: AddRect
    // already strokes half a point inside the corners it is given.
    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    painter.AddRect(frame.screen.Min, frame.screen.Max, packed(frame.palette.border), 0.0f, 0, 1.0f);

    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMousePosValid(&io.MousePos)) return;
    const std::optional<ResizeDirection> zone = resize_zone(io.MousePos, frame.screen);
    if (!zone) return;
    services.set_cursor(resize_cursor(*zone));
    if (io.MouseClicked[ImGuiMouseButton_Left]) services.begin_resize(*zone);
}

void App::publish_insertion_point() {
    // Selected row 3 publishes 4, the place just after it; no selection publishes no position.
    engine->insert_at.set(selected ? std::optional<std::size_t>(*selected + 1) : std::nullopt);
}

void App::sync_settings() { sync_settings_with_engine(*engine); }

void App::apply_theme_when_changed() {
    const auto [background, accent] = std::as_const(engine->settings).with_locked([](const Settings& settings) {
        return std::pair{settings.theme_bg, settings.accent};
    });
    if (background == applied_background && accent == applied_accent) return;
    apply_theme(*imgui_, opaque(background), opaque(accent));
    applied_background = background;
    applied_accent = accent;
}

void App::load_fonts_when_needed(const AppFrame& frame) {
    bool all_cjk = language_open || needs_language_gate() || typed_cjk(ImGui::GetIO());
    // The exchange stands on the left so that it always runs. On the right, an already true
    // all_cjk would skip it and leave the paste flag set for a later frame.
    all_cjk = std::exchange(cjk_pasted_, false) || all_cjk;
    if (frame.input.frame_number % 30 == 0) {
        // The texts are scanned again only when the list may have changed since.
        std::as_const(engine->actions).with_locked([&](const ActionList& actions) {
            // Read while the list is locked, so the revision belongs to the texts being scanned.
            const std::uint64_t revision = engine->actions.revision();
            // Leaves only the lambda; the result of the earlier scan is still used below.
            if (cjk_scanned_revision_ == revision) return;
            cjk_in_actions_ = actions_hold_cjk(actions);
            cjk_scanned_revision_ = revision;
        });
        all_cjk = all_cjk || cjk_in_actions_;
    }
    load_fonts_(imgui_, current_language_code(), all_cjk);
}

void App::note_input_activity(const AppFrame& frame) {
    if (frame.input_seen) last_input = frame.now;
    if (const std::optional<Duration> delay = input_repaint(frame.now, last_input)) request_frame_repaint_after(*delay);
}

void App::autosave_when_due(const AppFrame& frame) {
    if (autosave_due(frame.now, last_autosave)) {
        last_autosave = frame.now;
        // Offered whenever the interval is over, changed or not; the autosaver does the comparing.
        // The interval restarts either way.
        autosaver_->offer(state_snapshot_.take(*engine, &history));
        return;
    }
    // A change is compared when it is due even when nothing else draws a frame then (a
    // recording that ended while another program is in front).
    if (state_snapshot_.changed_since_take(*engine)) {
        // Waits only for what is left of the interval, so the next frame comes when the autosave
        // falls due.
        request_frame_repaint_after(last_autosave + autosave_interval - frame.now);
    }
}

void App::request_next_frame(const AppFrame& frame) {
    const PendingWork pending{frame.busy, image_capture->busy.load(), text_test->busy.load(),
                              assigning_shortcut.has_value()};
    if (const std::optional<Duration> delay = work_repaint(pending)) request_frame_repaint_after(*delay);
}

// =====================================================================================
// Small operations

bool App::needs_language_gate() const {
    // The namespace is spelled out because this member hides the free function of the same name.
    return pentilay::needs_language_gate(
        std::as_const(engine->settings).with_locked([](const Settings& settings) { return settings.language_asked; }));
}

bool App::needs_terms_gate() const {
    return std::as_const(engine->settings).with_locked([](const Settings& settings) {
        return pentilay::needs_terms_gate(settings.language_asked, settings.terms_accepted);
    });
}

// The lock ends with the call, so the list may change before the caller uses the number.
std::size_t App::list_length() const {
    return engine->actions.with_locked([](const ActionList& actions) { return actions.size(); });
}

std::size_t App::insertion_index() const {
    const std::size_t length = list_length();
    // With 5 actions, row 2 gives 3 and row 4 gives 5, the end. A stale row 7 also gives 5, so the
    // result never exceeds the length just read.
    return selected && *selected + 1 <= length ? *selected + 1 : length;
}

void App::quit() {
    // Must come first, because Engine::quit does not return.
    services.remove_tray_icon();
    engine->quit();
}

DetectionForms App::detection_forms(ActionEditor& open_editor) {
    return DetectionForms{services,        task_services(), thumbnails,   image_capture, capture_target,
                          text_test,       test_message,    sound_monitor, open_editor.error_line};
}

EditorTaskServices App::task_services() const {
    return editor_task_services(*engine, services.clipboard_watch(), gui_);
}

} // namespace pentilay
