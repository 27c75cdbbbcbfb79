#pragma once
// The main window: the App record and its frame.
//
// App::create builds the App before the first frame (what the window's creator does);
// the window host then calls App::update once per frame on the UI thread until the
// window closes. update is the whole main window, as a list of steps in order (see
// app.cpp): it applies what the Engine and the background tasks published since the
// last frame, draws the panels and the modal windows, publishes window state back to
// the Engine, keeps the theme and fonts up to date, autosaves, and asks for its next
// frame. docs/modules/app.md says where each part lives and how a panel adds its own.
//
// The panels and windows are member functions defined in files of their own, named
// after what they draw (title_bar.cpp, ribbon.cpp, banners.cpp, status_bar.cpp,
// action_table.cpp, editor_window.cpp, dialogs/<window>.cpp). A panel draws from what it
// is given and returns the command the user chose; its show_ function carries the
// command out after drawing, once no Engine lock is held any more: a message box, a
// file dialog or a second lock of the same mutex inside a locked section would block
// the other threads or deadlock.
//
// Everything here runs on the UI thread, but for the autosaver's writes (autosave.h).
// Most steps take one Engine lock at a time, for a copy or a short update; a few panels
// draw while holding one lock for the whole panel (the Playback tab and the Settings and
// Shortcuts windows the settings, the action table the actions), and the state snapshot
// nests the five of the Engine's lock order (engine.h). Nothing nests in another order.

#include "app/app_services.h"
#include "app/autosave.h"
#include "app/duration_estimate.h"
#include "app/editor/detection_forms.h"
#include "app/editor_state.h"
#include "app/picture_thumbnail.h"
#include "app/fonts.h"
#include "app/history.h"
#include "app/key_edit.h"
#include "app/key_picking.h"
#include "app/panels.h"
#include "app/ribbon_command.h"
#include "app/table_layout.h"
#include "app/tasks/editor_tasks.h"
#include "app/tasks/screen_clip.h"
#include "app/tasks/sound_monitor.h"
#include "app/tasks/text_test.h"
#include "app/theme.h"
#include "engine/engine.h"
#include "lang/languages.h"
#include "model/action.h"
#include "model/settings.h"
#include "shell/update_check.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ImGuiContext;

namespace pentilay {

struct KeyMacrosWindowRequests;
struct LanguageWindowRequests;
struct LanguageGateAnswer;
enum class TermsGateAnswer : std::uint8_t;
enum class ModalWindow : std::uint8_t;

// What the window's creator hands App::create.
struct AppContext {
    std::shared_ptr<Engine> engine;
    AppServices* services = nullptr; // lives as long as the App
    ImGuiContext* gui = nullptr;     // the window's GUI context
    // How the background tasks ask for frames: the window's repaint scheduler and the
    // GUI context (start-up stored the same in the Engine, with the window's handle).
    GuiContext repaint;
    // The frame's fonts step (fonts.h); tests watch what it was asked.
    std::function<void(ImGuiContext*, std::string_view current_code, bool all_cjk_wanted)> load_fonts =
        load_cjk_fonts_when_needed;
};

// What the window host tells a frame.
struct FrameInput {
    std::uint64_t frame_number = 0;
    bool close_requested = false; // the user asked to close the window since the last frame
};

// What a frame tells the window host.
struct FrameResult {
    bool cancel_close = false; // keep the window open despite the close request
};

// The values of one frame, handed to every step.
struct AppFrame {
    FrameInput input;
    FrameResult result;
    Instant now;
    ImRect screen;             // the whole window, in points
    bool maximized = false;
    bool text_focus = false;   // a text field has the keyboard focus
    bool input_seen = false;   // the frame's input held an event, or a pointer button is held
    // Read once, right after the undo step, and kept for the rest of the frame.
    bool recording = false;
    bool playing = false;
    bool busy = false;         // recording or playing
    ThemePalette palette;      // the palette at the start of the frame
    PanelLayout layout;        // what the panels drawn so far left of the window
};

class App {
public:
    // App::new, once start-up has stored the window handle and the GUI context in the
    // Engine, created the notification-area icon and the window host has installed the
    // fonts: applies the theme, loads the logo, remembers the state's JSON text (so that
    // an idle start writes nothing), reads the install facts and takes the first undo
    // baseline.
    static std::unique_ptr<App> create(AppContext context);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // One frame; the GUI context is current and between NewFrame and Render.
    FrameResult update(const FrameInput& input);

    // ---------------------------------------------------------------------------------
    // Shared handles
    std::shared_ptr<Engine> engine;
    // The screen-area capture's picture and its busy flag (the `image_capture_busy` of
    // the record is the slot's `busy`).
    std::shared_ptr<ImageCaptureSlot> image_capture = std::make_shared<ImageCaptureSlot>();
    std::shared_ptr<TextTestSlot> text_test = std::make_shared<TextTestSlot>();
    std::shared_ptr<UpdateCheck> update_check = std::make_shared<UpdateCheck>();

    // Selection and table
    std::optional<std::size_t> selected;
    bool scroll_to_selected = false;
    std::optional<std::size_t> drag_row;
    std::optional<std::size_t> drop_row;
    // What the table and the status bar work out from the whole list, kept while the
    // list stands still.
    RowDepthCache row_depths;
    StatusEstimateCache status_estimate;
    // Picture thumbnails by picture_text_hash of their Base64 text.
    ThumbnailCache thumbnails;

    // Action editor
    std::optional<ActionEditor> editor;
    std::optional<std::string> test_message;
    std::optional<SoundMonitorLink> sound_monitor;
    std::optional<std::size_t> capture_target;
    bool capture_orphaned = false; // the editor that started the running capture is gone

    // Shortcut assignment and key picking
    std::optional<std::size_t> assigning_shortcut; // 0 record, 1 play, 2 stop, 3 capture
    std::optional<std::string> shortcut_hint;
    KeyPickState key_pick; // the record's `picked_keys` (picked) and `held_keys` (held)

    // Modal windows
    bool settings_open = false;
    bool shortcuts_open = false;
    bool language_open = false;
    bool key_macros_open = false;
    bool about_open = false;
    bool terms_open = false;
    bool terms_from_about = false;
    std::optional<std::string> notice;
    std::optional<std::string> key_macros_notice;
    std::optional<std::string> language_message;
    std::optional<std::string> about_message;
    std::vector<LanguageEntry> languages;
    std::vector<LanguageEntry> gate_languages;
    bool run_at_startup = false;
    // The window on top in this frame: only it takes Escape and Enter.
    std::optional<ModalWindow> top_modal;

    // Undo: the record's `undo_stack`, `redo_stack`, `baseline` and `key_edit_seen`.
    History history;

    // Files and persistence (`last_state_text` is the autosaver's: it compares off the
    // UI thread).
    std::optional<ActionList> saved_actions;
    Instant last_autosave;
    Instant last_input;

    // Look and install
    // None until the constructor applies the theme of the settings.
    std::optional<Rgb> applied_background;
    std::optional<Rgb> applied_accent;
    bool installed = false;
    bool install_banner_closed = false;
    std::uint8_t ribbon_tab = 1; // 0 File, 1 Record and edit, 2 Playback, 3 Other
    ImTextureID logo = nullptr;

    // What the App reaches outside the portable code.
    AppServices& services;

    // ---------------------------------------------------------------------------------
    // Operations that the panels, windows and keys call (files named in parentheses).

    // The first-start screens (app.cpp).
    bool needs_language_gate() const;
    bool needs_terms_gate() const;
    // The number of actions in the macro, read under its lock (app.cpp).
    std::size_t list_length() const;
    // Where a new action goes: after the selected row, else at the end (app.cpp).
    std::size_t insertion_index() const;
    // Removes the notification-area icon, then Engine::quit: saves and ends (app.cpp).
    [[noreturn]] void quit();

    // Undo (undo_steps.cpp).
    void reset_history();
    void record_history();
    void undo_redo(UndoOrRedo direction);

    // The action editor (editor_window.cpp) and the row operations (row_commands.cpp).
    void open_editor(bool is_edit, std::size_t index, EditorState state);
    void close_editor(bool stop_key_capture);
    void edit_action(std::size_t index);
    void delete_action(std::size_t index);
    void duplicate_action(std::size_t index);
    void move_action(std::size_t index, bool up);

    // The ribbon's commands and the file commands (ribbon.cpp, file_commands.cpp).
    void run_ribbon_command(const RibbonCommand& command);
    void add_loop();                       // an endless loop block at the insertion index
    void delete_all();                     // after its question
    void open_recent(std::size_t index);   // nothing when the index left the list
    void new_macro();
    void open_dialog();
    void open_file(const std::filesystem::path& path);
    void save_macro(bool save_as);
    void install_on_this_pc();

    // What a key-edit transition asks of the window (banners.cpp).
    void apply_key_edit_effects(const KeyEditEffects& effects);
    // Opens the key-macros window with its message line cleared (dialogs/key_macros.cpp).
    void open_key_macros_window();

    // The language (dialogs/language.cpp).
    void apply_language(std::string_view code);

    // What the modal windows ask for, carried out after drawing (dialogs/window_flow.cpp).
    void carry_out_language_requests(const LanguageWindowRequests& requests);
    // The add requests applied to the window's copy, the copy written back when it
    // changed, then a key's macro opened in the main window; answers whether it was (the
    // window then closes). In dialogs/key_macros.cpp.
    bool carry_out_key_macros_requests(const KeyMacrosWindowRequests& requests, KeyMacrosCopy copy);
    void start_checking_for_updates();
    void take_update_check_result(); // only while the About window is open
    void close_shortcuts_window();
    void close_terms_window();       // back to the About window when it was opened from there
    void answer_terms_gate(TermsGateAnswer answer);
    void answer_language_gate(const LanguageGateAnswer& answer);
    // The key-macros window's pick from the physical keys, while the switch of its edited
    // copy is on and no key's macro is open in the main window.
    void pick_keys_for_key_macros(const AppFrame& frame, bool switch_on, bool key_edit_open);

    // What the Image, FindText and Sound forms of `editor` reach (editor/detection_forms.h).
    DetectionForms detection_forms(ActionEditor& editor);
    // The editor's background tasks: the Engine's platform and devices, the clipboard,
    // and the window's repaint requests.
    EditorTaskServices task_services() const;
    const GuiContext& gui_context() const { return gui_; }
    ImGuiContext* imgui_context() const { return imgui_; }

    // The autosave's thread, for closing and for tests.
    Autosaver& autosaver() { return *autosaver_; }

private:
    explicit App(AppContext& context);

    // --- The frame's steps, in order (app.cpp unless named) -----------------------------
    AppFrame begin_frame(const FrameInput& input);
    void handle_close_request(AppFrame& frame);
    void poll_key_capture();
    void poll_capture_shortcut();
    void keep_polling_while_capture_armed();
    void take_text_test_result();
    void finish_shortcut_assignment();
    void select_new_recording();
    void read_run_state(AppFrame& frame);
    void stop_editing_or_handle_shortcuts(AppFrame& frame);
    void handle_window_shortcuts(AppFrame& frame); // window_keys.cpp
    void clear_stale_selection();
    void show_title_bar(AppFrame& frame);           // title_bar.cpp
    void show_ribbon_tabs(AppFrame& frame);         // ribbon.cpp
    void show_ribbon(AppFrame& frame);              // ribbon.cpp
    void show_key_edit_banner(AppFrame& frame);     // banners.cpp
    void show_install_banner(AppFrame& frame);      // banners.cpp
    void show_status_bar(AppFrame& frame);          // status_bar.cpp
    void show_action_table(AppFrame& frame);        // action_table.cpp
    void show_action_editor(AppFrame& frame);       // editor_window.cpp
    void show_modal_windows(AppFrame& frame);
    void show_shortcuts_window(AppFrame& frame);    // dialogs/shortcuts.cpp
    void show_key_macros_window(AppFrame& frame);   // dialogs/key_macros.cpp
    void show_language_window(AppFrame& frame);     // dialogs/language.cpp
    void show_settings_window(AppFrame& frame);     // dialogs/settings.cpp
    void show_notice(AppFrame& frame);              // dialogs/notice.cpp
    void show_about_window(AppFrame& frame);        // dialogs/about.cpp
    void show_terms_window(AppFrame& frame);        // dialogs/terms.cpp
    void show_terms_gate(AppFrame& frame);          // dialogs/terms_gate.cpp
    void show_language_gate(AppFrame& frame);       // dialogs/language_gate.cpp
    void draw_window_border(AppFrame& frame);
    void publish_insertion_point();
    void sync_settings();
    void apply_theme_when_changed();
    void load_fonts_when_needed(const AppFrame& frame);
    void note_input_activity(const AppFrame& frame);
    void autosave_when_due(const AppFrame& frame);
    void request_next_frame(const AppFrame& frame);

    // Pasted text is seen by the clipboard getter, which this App wraps.
    static const char* read_clipboard_text(void* app);

    ImGuiContext* imgui_;
    GuiContext gui_;
    std::function<void(ImGuiContext*, std::string_view, bool)> load_fonts_;
    StateSnapshot state_snapshot_;
    std::unique_ptr<Autosaver> autosaver_;
    // The action list's revision when its texts were last scanned for CJK characters.
    std::optional<std::uint64_t> cjk_scanned_revision_;
    bool cjk_in_actions_ = false;
    bool cjk_pasted_ = false;
    std::optional<ImVec2> last_pointer_; // where the pointer was at the last frame
    const char* (*clipboard_getter_)(void*) = nullptr;
    void* clipboard_data_ = nullptr;
};

} // namespace pentilay
