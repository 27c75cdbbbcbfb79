#pragma once
// The action editor's detection forms: Image, FindText and Sound, and the pieces they
// are built from. Each edits the editor's working copy of the action in place; nothing
// is applied before the editor's Apply.
//
//   draw_image_form                     image_form.cpp
//     draw_image_slot ─────────────────> draw_image_thumbnail, draw_image_acquire_buttons
//     draw_similarity_slider                                               (picture_slot.cpp)
//     draw_search_options ─────────────> draw_found_options: draw_if_found, draw_if_not_found
//     more options: draw_image_more_options, draw_other_image_row       (search_options.cpp)
//   draw_find_text_form                 find_text_form.cpp: search options, "Test now"
//   draw_sound_form                     sound_form.cpp: choices, recorder, spins, level bars
//
// All of it runs on the UI thread inside the editor's body (editor_body.cpp, which
// builds the forms' context with App::detection_forms); no lock is held while a form
// draws, so its buttons may open the system's dialogs at once. Labels, panels and gaps
// are editor_widgets.h's.

#include "app/detection_form_rules.h"
#include "app/editor_state.h"
#include "app/picture_thumbnail.h"
#include "app/tasks/editor_tasks.h"
#include "app/tasks/screen_clip.h"
#include "app/tasks/sound_monitor.h"
#include "app/tasks/text_test.h"
#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pentilay {

class AppServices;

// What the forms reach besides the action: the window's seam, the background tasks'
// services and slots, and the editor's error line. The window keeps all of it (App);
// the references stay valid while the form draws.
struct DetectionForms {
    AppServices& services;
    EditorTaskServices tasks;
    ThumbnailCache& thumbnails;
    std::shared_ptr<ImageCaptureSlot> image_capture;
    // Which picture the running capture is for: none the main one, else the position
    // of an additional image.
    std::optional<std::size_t>& capture_target;
    std::shared_ptr<TextTestSlot> text_test;
    std::optional<std::string>& test_message;
    std::optional<SoundMonitorLink>& sound_monitor;
    std::optional<std::string>& error_line;
};

// --- The forms -----------------------------------------------------------------------------
void draw_image_form(Action::Image& image, DetectionForms& forms);
void draw_find_text_form(Action::FindText& find, DetectionForms& forms);
void draw_sound_form(Action::Sound& sound, DetectionForms& forms);

// --- Search options (search_options.cpp) ---------------------------------------------------

struct SearchOptions {
    std::uint64_t& timeout_ms;
    OnFound& on_found;
    OnFail& on_fail;
    Point& offset;
    bool* random = nullptr; // none: the form has no "Random" (FindText)
    Point default_spread;   // what "Random" starts from on an offset of (0, 0)
    FoundTable table = FoundTable::Image;
    bool with_time_limit = false; // "Give up after" above the choices (FindText)
};
void draw_search_options(const SearchOptions& options);

// "Continue the macro" and "Stop the macro".
void draw_on_fail_choice(OnFail& on_fail);

// A check box with `label` on the limit (ticked: 5000 ms, cleared: 0) and, while
// ticked, the limit's spin (100 ms to 1 h, arrows on the 500 ms grid).
void timeout_row(std::uint64_t& timeout_ms, std::string_view label);

// "Similarity" and a slider over 0.1 to 1, shown in whole percent.
void draw_similarity_slider(float& threshold);

// "Continue the macro", "Stop the macro" and, only while `then` is a Goto at the start
// of the frame, "Go to action no." with its number: a Goto is kept, never created.
void draw_then_choice(Then& then);

// --- Picture slots (picture_slot.cpp) ------------------------------------------------------

struct PictureSlot {
    std::string& png;
    std::uint32_t& w;
    std::uint32_t& h;
    float max_height = 140;
    std::optional<std::size_t> target; // none: the action's own picture
};
// The thumbnail (or the no-picture line), its caption, the three acquisition buttons
// and, while a capture for this slot runs, "Select the area on the screen…". The
// thumbnail reports its texture's name (thumbnail_texture_name) as its label.
void draw_image_thumbnail(const PictureSlot& slot, DetectionForms& forms);

// Takes the captured picture out of the slot, once per frame, and stores it where the
// capture was started for while the editor (`state`; none: no editor) still holds an
// Image action with that target; anything else drops it. A capture `orphaned` by the
// editor that started it (closed, or replaced by another) delivers to nobody: its
// picture is dropped, and the mark goes once the capture has ended.
void store_captured_picture(EditorState* state, std::optional<std::size_t> capture_target, bool& orphaned,
                            ImageCaptureSlot& capture);
// When an editor closes or another opens: a waiting picture is dropped, and a capture
// still running is orphaned.
void orphan_capture(bool& orphaned, ImageCaptureSlot& capture);

// --- Sound (sound_form.cpp) ----------------------------------------------------------------

// The live bar over the full width, 22 px high; with a threshold, a click moves it.
void draw_level_bar(float value, float* threshold);
// The fingerprint picture of a recorded sound over the available width, 46 high.
void draw_fingerprint_picture(std::span<const SoundFrame> frames);

} // namespace pentilay
