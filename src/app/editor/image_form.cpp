// The Image form: its skeleton (the picture, the similarity, the search options, the
// more-options part with the additional images).

#include "app/app.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <algorithm>
#include <string>

namespace pentilay {

namespace {

// The toolkit's memory under "image-more": -1 while nothing is stored, else 0 or 1. It
// outlives the editor, so the part opens as the user last left it.
constexpr int nothing_stored = -1;

bool more_options_toggle(const Action::Image& image) {
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("image-more");
    const int stored = storage.GetInt(key, nothing_stored);
    const bool open = image_more_options_open(stored == nothing_stored ? std::nullopt : std::optional<bool>(stored != 0), image);
    const std::string label = open ? "\xE2\x88\x92  " + std::string(tr("Fewer options")) // − (U+2212)
                                   : "+  " + std::string(tr("More options"));
    if (dialog_button(label).clicked) {
        storage.SetInt(key, open ? 0 : 1);
        return !open;
    }
    return open;
}

Point default_random_spread(const Action::Image& image) {
    return {static_cast<std::int32_t>(std::max<std::uint32_t>(1, image.w / 3)),
            static_cast<std::int32_t>(std::max<std::uint32_t>(1, image.h / 3))};
}

void draw_more_options(App& app, Action::Image& image) {
    form_panel(unlimited_width, [&] { draw_image_more_options(image); });
    vertical_gap(10);
    form_label(tr("If another image appears"), {FontFamily::Bold, 14});
    hint_label(tr("For example an error message or a popup: if it appears instead of the image, the macro reacts "
                  "differently."));
    vertical_gap(4);
    std::optional<std::size_t> removed;
    for (std::size_t i = 0; i < image.others.size(); ++i) {
        ImGui::PushID("other-img");
        ImGui::PushID(static_cast<int>(i));
        form_panel(unlimited_width, [&] {
            if (draw_other_image_row(app, image.others[i], i)) removed = i;
        });
        ImGui::PopID();
        ImGui::PopID();
        vertical_gap(4);
    }
    if (removed) image.others.erase(image.others.begin() + static_cast<std::ptrdiff_t>(*removed));
    if (dialog_button("+ " + std::string(tr("Add an image"))).clicked)
        image.others.push_back(OtherImage{{}, 0, 0, OnFound::Click, Then{}});
}

} // namespace

void draw_image_form(App& app, Action::Image& image) {
    form_panel(unlimited_width, [&] { draw_image_slot(app, image); });
    vertical_gap(6);
    draw_similarity_slider(image.threshold);
    draw_search_options({image.timeout_ms, image.on_found, image.on_fail, image.offset, &image.random,
                         default_random_spread(image), FoundOptions::Image, false});
    vertical_gap(10);
    if (more_options_toggle(image)) draw_more_options(app, image);
}

} // namespace pentilay
