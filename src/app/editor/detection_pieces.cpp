// Stand-ins for the detection forms' own controls (detection_forms.h): the skeletons
// in image_form.cpp, find_text_form.cpp and sound_form.cpp place them, and until the
// controls are drawn they leave their place empty. This file goes when they come.

#include "app/app.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "lang/tr.h"

namespace pentilay {

// --- Image ---------------------------------------------------------------------------------

void draw_image_slot(App& app, Action::Image& image) {
    (void)app;
    (void)image;
}

void draw_similarity_slider(float& threshold) { (void)threshold; }

void draw_search_options(const SearchOptions& options) { (void)options; }

void draw_image_more_options(Action::Image& image) { (void)image; }

bool draw_other_image_row(App& app, OtherImage& other, std::size_t position) {
    (void)app;
    (void)other;
    form_label(trf("Image {}", {position + 1}), {FontFamily::Bold, 13});
    return false;
}

// --- Sound ---------------------------------------------------------------------------------

void timeout_row(std::uint64_t& timeout_ms, std::string_view label) {
    (void)timeout_ms;
    (void)label;
}

void draw_sound_source_choice(SoundSource& source) { (void)source; }

void draw_sound_trigger_choice(bool& specific) { (void)specific; }

std::optional<std::vector<SoundFrame>> draw_sound_recorder(App& app, Action::Sound& sound, bool recording) {
    (void)app;
    (void)sound;
    (void)recording;
    return std::nullopt;
}

void draw_match_level_spin(float& match_level) { (void)match_level; }

void draw_level_spin(float& level) { (void)level; }

void draw_level_bar(float value, float* threshold) {
    (void)value;
    (void)threshold;
}

void draw_no_sound_choice(OnFail& on_fail) { (void)on_fail; }

} // namespace pentilay
