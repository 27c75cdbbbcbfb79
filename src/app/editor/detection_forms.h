#pragma once
// The detection forms of the action editor: Image, FindText and Sound.
//
// The body draws each form's skeleton (draw_image_form, draw_find_text_form,
// draw_sound_form): the order of its pieces and the space between them, the Image
// form's more-options toggle, the FindText form's "Test now", the Sound form's monitor,
// recording hand-over and fingerprint picture. The pieces below are the forms' own
// controls; each one draws at the cursor and edits the fields it is given in place.
//
//   image_form.cpp       the Image skeleton: draw_image_slot, draw_similarity_slider,
//                        draw_search_options, draw_image_more_options,
//                        draw_other_image_row
//   find_text_form.cpp   the FindText skeleton (draw_search_options with the text
//                        table and the time limit) and "Test now"
//   sound_form.cpp       the Sound skeleton: draw_sound_source_choice,
//                        draw_sound_trigger_choice, draw_sound_recorder,
//                        draw_match_level_spin, draw_level_spin, draw_level_bar,
//                        timeout_row, draw_no_sound_choice
//   detection_pieces.cpp stand-ins for all of the pieces, drawing nothing yet

#include "app/editor_state.h"
#include "audio/sound_analyser.h"
#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pentilay {

class App;

// --- The skeletons, drawn by the body --------------------------------------------------

void draw_image_form(App& app, Action::Image& image);
void draw_find_text_form(App& app, Action::FindText& find);
void draw_sound_form(App& app, ActionEditor& editor, Action::Sound& sound);

// The fingerprint picture of a recorded sound over the available width, 46 high.
void draw_fingerprint_picture(std::span<const SoundFrame> frames);

// --- The pieces ------------------------------------------------------------------------

// Which options "If found" offers (the Image, text and additional-image tables).
enum class FoundOptions : std::uint8_t { Image, Text, OtherImage };

// The picture of the Image action with its acquisition buttons (capture, paste, import).
void draw_image_slot(App& app, Action::Image& image);
// The similarity slider on `threshold`, its value text format_percent.
void draw_similarity_slider(float& threshold);
// What to do when found and when not, and where to click. `random` is none for the
// FindText form; `time_limit_row` draws "Give up after" inside the options (FindText).
struct SearchOptions {
    std::uint64_t& timeout_ms;
    OnFound& on_found;
    OnFail& on_fail;
    Point& offset;
    bool* random = nullptr;
    Point default_random_spread; // (max(1, w / 3), max(1, h / 3)) for an Image
    FoundOptions table = FoundOptions::Image;
    bool time_limit_row = false;
};
void draw_search_options(const SearchOptions& options);
// "Ignore colors" and "Give up after", in the more-options part.
void draw_image_more_options(Action::Image& image);
// One additional image (`position` from 0); answers whether its Remove was clicked.
bool draw_other_image_row(App& app, OtherImage& other, std::size_t position);

// "Give up after" on a time limit (0: never for a sound, one try for a search).
void timeout_row(std::uint64_t& timeout_ms, std::string_view label);

void draw_sound_source_choice(SoundSource& source);
void draw_sound_trigger_choice(bool& specific);
// "Record" and "Stop": answers the frames of a recording the user stopped in this frame.
std::optional<std::vector<SoundFrame>> draw_sound_recorder(App& app, Action::Sound& sound, bool recording);
void draw_match_level_spin(float& match_level);
void draw_level_spin(float& level);
// The live bar over `value` (0 to 1), with its threshold line when given; a click on
// the bar moves the line.
void draw_level_bar(float value, float* threshold);
void draw_no_sound_choice(OnFail& on_fail);

} // namespace pentilay
