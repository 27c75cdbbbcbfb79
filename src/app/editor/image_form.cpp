// The Image form: the picture to look for, the similarity, what to do when it is found
// or not, and under more options the colours, the time limit and the other images that
// may appear instead.

#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/item_hooks.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <optional>
#include <string>

namespace pentilay {

namespace {

void draw_image_slot(Action::Image& image, DetectionForms& forms) {
    // The empty target stands for the form's main image; the rows of the other images pass their
    // position instead. 140 limits the thumbnail's height.
    draw_image_thumbnail(PictureSlot{image.png, image.w, image.h, 140, std::nullopt}, forms);
}

void draw_image_more_options(Action::Image& image) {
    checkbox(tr("Ignore colors"), image.any_color);
    timeout_row(image.timeout_ms, tr("Give up after"));
}

void draw_found_combo(OnFound& on_found) {
    const std::string closed(tr(option_label(on_found)));
    ImGui::SetNextItemWidth(190);
    const bool open = ImGui::BeginCombo("##found", closed.c_str(), ImGuiComboFlags_HeightLargest);
    report_item(ImGui::GetItemID(), closed);
    // ImGui wants EndCombo only after a BeginCombo that answered true, so a closed combo leaves
    // here, already reported.
    if (!open) return;
    for (const FoundOption& row : found_options(FoundTable::OtherImage)) {
        if (list_button(tr(row.label), on_found == row.value).clicked) {
            on_found = row.value;
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndCombo();
}

// One additional image; answers whether its Remove was clicked.
bool draw_other_image_row(OtherImage& other, std::size_t position, DetectionForms& forms) {
    // Taken before the label is drawn, while the cursor is still at the left of the row.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    form_label(trf("Image {}", {position + 1}), {FontFamily::Bold, 13});
    const std::string_view remove = tr("Remove");
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Aligns the button to the right edge, but never further left than the end of the label. With
    // the edge at 400 and a button 80 wide it starts at 320, or at 330 if the label reaches that
    // far.
    ImGui::SetCursorScreenPos(ImVec2(std::max(at.x, right - widget_support::dialog_button_size(remove).x), at.y));
    const bool removed = dialog_button(remove).clicked;
    draw_image_thumbnail(PictureSlot{other.png, other.w, other.h, 70, position}, forms);
    vertical_gap(4);
    row_label(tr("If it appears:"), 28);
    ImGui::SameLine();
    draw_found_combo(other.on_found);
    row_label(tr("Then:"), 26);
    ImGui::SameLine();
    // Inside the group new lines start at its left edge, so a choice of several lines stays to the
    // right of "Then:".
    ImGui::BeginGroup();
    draw_then_choice(other.then);
    ImGui::EndGroup();
    return removed;
}

// Open as the user last left it, else when a setting under it is not at its default.
bool more_options_toggle(const Action::Image& image) {
    // The open state lives in ImGui's storage for the window and not in the image, so toggling it
    // does not change the action.
    ImGuiStorage& memory = *ImGui::GetStateStorage();
    const ImGuiID id = ImGui::GetID("image-more");
    std::optional<bool> stored;
    // -1 means the user has not clicked yet; `stored` then stays empty and image_more_options_open
    // decides from the image. After a click the value is 0 or 1.
    if (memory.GetInt(id, -1) != -1) stored = memory.GetInt(id) != 0;
    const bool open = image_more_options_open(stored, image);
    const std::string label = open ? "\xE2\x88\x92  " + std::string(tr("Fewer options"))
                                   : "+  " + std::string(tr("More options"));
    if (!dialog_button(label).clicked) return open;
    // Stores the opposite of what was shown and answers it too, so the options appear or vanish in
    // the frame of the click.
    memory.SetInt(id, open ? 0 : 1);
    return !open;
}

void draw_other_images(Action::Image& image, DetectionForms& forms) {
    vertical_gap(10);
    form_label(tr("If another image appears"), {FontFamily::Bold, 14});
    hint_label(tr("For example an error message or a popup: if it appears instead of the image, the macro reacts "
                  "differently."));
    vertical_gap(4);
    // The removal waits until the loop is over: erasing inside it would shift the images under the
    // running index and the references the row still uses.
    std::optional<std::size_t> remove;
    for (std::size_t position = 0; position < image.others.size(); ++position) {
        ImGui::PushID("other-img");
        // The rows hold the same widgets, so the position is what tells their identifiers apart.
        ImGui::PushID(static_cast<int>(position));
        form_panel(unlimited_width, [&] {
            if (draw_other_image_row(image.others[position], position, forms)) remove = position;
        });
        ImGui::PopID();
        ImGui::PopID();
        vertical_gap(4);
    }
    // With three images and position 1 removed, the former image 2 moves to position 1 and is
    // labelled "Image 2" from the next frame on.
    if (remove) image.others.erase(image.others.begin() + static_cast<std::ptrdiff_t>(*remove));
    // The new entry has no picture and a size of 0 by 0, so its row starts with the "No image"
    // text. It is appended after the loop and first drawn in the next frame.
    if (dialog_button("+ " + std::string(tr("Add an image"))).clicked)
        image.others.push_back(OtherImage{{}, 0, 0, OnFound::Click, {}});
}

} // namespace

void draw_image_form(Action::Image& image, DetectionForms& forms) {
    form_panel(unlimited_width, [&] { draw_image_slot(image, forms); });
    vertical_gap(6);
    draw_similarity_slider(image.threshold);
    // The default spread is worked out from the picture's present size, so it follows a newly
    // captured or imported picture.
    draw_search_options(SearchOptions{image.timeout_ms, image.on_found, image.on_fail, image.offset, &image.random,
                                      default_random_spread(image.w, image.h), FoundTable::Image, false});
    vertical_gap(10);
    // Closing the options just skips drawing them; the settings beneath keep their values and
    // still belong to the action.
    if (!more_options_toggle(image)) return;
    form_panel(unlimited_width, [&] { draw_image_more_options(image); });
    draw_other_images(image, forms);
}

} // namespace pentilay
