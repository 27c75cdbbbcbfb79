// A picture slot of the Image form: the thumbnail from the window's cache, its caption,
// "Capture an area", "Paste" and "Import…", and where a captured picture goes.

#include "app/app_services.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/editor_hosting.h"
#include "app/item_hooks.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "lang/tr.h"
#include "vision/stored_picture.h"

#include <imgui_internal.h>

#include <string>

namespace pentilay {

namespace {

// The slot's texture: loaded once per picture text, kept for the rest of the run.
const Thumbnail& thumbnail_of(std::string_view png, std::uint64_t hash, DetectionForms& forms) {
    // The key is the hash of the picture's text, so a new picture gets its own entry, and slots
    // with the same picture share one texture.
    if (const auto found = forms.thumbnails.find(hash); found != forms.thumbnails.end()) return found->second;
    // A text that does not decode is cached as this empty thumbnail too. Its width of 0 marks it,
    // and the failed decoding is not repeated in each frame.
    Thumbnail thumbnail;
    if (std::optional<PixelImage> picture = decode_png_base64(png)) {
        // Makes the picture opaque before it is uploaded: bytes 3, 7, 11 and so on are the alpha
        // of the four-byte pixels. Transparent parts would otherwise let the panel's colour
        // through.
        for (std::size_t alpha = 3; alpha < picture->pixels.size(); alpha += 4) picture->pixels[alpha] = 255;
        thumbnail.texture = forms.services.load_texture(*picture);
        thumbnail.width = picture->width;
        thumbnail.height = picture->height;
    }
    return forms.thumbnails.emplace(hash, thumbnail).first->second;
}

void draw_thumbnail_image(const Thumbnail& thumbnail, ImVec2 size, std::uint64_t hash) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(size);
    const std::string name = thumbnail_texture_name(hash);
    const ImGuiID id = ImGui::GetID(name.c_str());
    // A picture without a texture is not painted, but its space is still reserved and the item
    // still reported.
    if (ImGui::ItemAdd(ImRect(at, at + size), id) && thumbnail.texture)
        ImGui::GetWindowDrawList()->AddImage(thumbnail.texture, at, at + size);
    report_item(id, name);
}

// Nothing at all for a text that does not decode: only the buttons follow.
void draw_thumbnail_and_caption(const PictureSlot& slot, DetectionForms& forms) {
    const std::uint64_t hash = picture_text_hash(slot.png);
    const Thumbnail& thumbnail = thumbnail_of(slot.png, hash, forms);
    if (thumbnail.width == 0) return;
    // One scale for both sides keeps the proportions: at 0.5, a picture of 280 by 100 is drawn 140
    // by 50. The caption below gives the stored size, not the drawn one.
    const float scale =
        thumbnail_scale(ImGui::GetContentRegionAvail().x, slot.max_height, thumbnail.width, thumbnail.height);
    const ImVec2 size(static_cast<float>(thumbnail.width) * scale, static_cast<float>(thumbnail.height) * scale);
    draw_thumbnail_image(thumbnail, size, hash);
    // Digits and a sign common to every language: not translated.
    form_label(std::to_string(slot.w) + " \xC3\x97 " + std::to_string(slot.h) + " px",
               TextFont{FontFamily::Proportional, 12}, current_palette().text_secondary);
}

void store_picture(const PictureSlot& slot, const PixelImage& picture) {
    // The slot is const, but its png, w and h refer to the image's own fields, so this changes the
    // action directly. The new text has another hash, which makes the next frame load a new
    // thumbnail.
    encode_png_base64(slot.png, slot.w, slot.h, picture.width, picture.height, picture.pixels);
}

void import_picture_file(const PictureSlot& slot, DetectionForms& forms) {
    FileDialogRequest request;
    request.filters.push_back({std::string(tr("Images")), {"png", "jpg", "jpeg", "bmp", "gif", "tif", "tiff", "webp"}});
    const std::vector<std::filesystem::path> chosen = forms.services.open_file_dialog(request);
    // With no file chosen, the picture and the error line stay as they are.
    if (chosen.empty()) return;
    // Only the first file counts, even if several are answered.
    const Result<PixelImage> picture = forms.services.import_picture(chosen.front());
    if (!picture) {
        forms.error_line = std::string(tr("Could not read this image."));
        return;
    }
    store_picture(slot, picture.value());
}

void draw_image_acquire_buttons(bool capturing, const PictureSlot& slot, DetectionForms& forms) {
    // Only the capture button is disabled while a capture runs; Paste and Import stay usable.
    ImGui::BeginDisabled(capturing);
    const bool capture = dialog_button(tr("Capture an area")).clicked;
    ImGui::EndDisabled();
    ImGui::SameLine();
    const bool paste = dialog_button(tr("Paste")).clicked;
    ImGui::SameLine();
    const bool import = dialog_button(tr("Import\xE2\x80\xA6")).clicked;

    // The clicks are acted on once all three buttons are drawn. The target is recorded only if the
    // capture really starts, so a refused start does not redirect one already running.
    if (capture && start_screen_clip(forms.image_capture, forms.tasks)) forms.capture_target = slot.target;
    if (paste) {
        const Result<PixelImage> picture = forms.services.paste_picture();
        if (picture) store_picture(slot, picture.value());
        else forms.error_line = std::string(tr("The clipboard does not contain an image."));
    }
    if (import) import_picture_file(slot, forms);
}

} // namespace

void draw_image_thumbnail(const PictureSlot& slot, DetectionForms& forms) {
    const ThemePalette p = current_palette();
    if (slot.png.empty()) {
        form_label(tr("No image: capture the area of the screen to look for."), TextFont{FontFamily::Proportional, 14},
                  p.text_secondary);
    } else {
        draw_thumbnail_and_caption(slot, forms);
    }
    // Read before the buttons, so the line that asks for a selection appears in the frame after
    // the click on "Capture an area".
    const bool capturing = forms.image_capture->busy.load(std::memory_order_acquire);
    draw_image_acquire_buttons(capturing, slot, forms);
    // All slots share one capture, so the target is compared to show the line just in the slot
    // that started it.
    if (capturing && forms.capture_target == slot.target)
        form_label(tr("Select the area on the screen\xE2\x80\xA6"), TextFont{FontFamily::Proportional, 14}, p.accent);
}

void store_captured_picture(EditorState* state, std::optional<std::size_t> capture_target, bool& orphaned,
                            ImageCaptureSlot& capture) {
    // Busy is read first: once it is clear, the thread's picture is already in the slot.
    const bool running = capture.busy.load(std::memory_order_acquire);
    // Taken in every case, even when it will be dropped, so that no old picture waits in the slot
    // for a later call.
    std::optional<PixelImage> picture = capture.take_picture();
    // An abandoned capture's picture is dropped here. While the thread runs the flag stays set; on
    // the first call that finds it finished, the picture is taken, thrown away and the flag
    // cleared. Were busy read after the picture, a thread ending in between would clear the flag
    // with its picture still to come, and the next call would store it.
    if (orphaned) {
        orphaned = running;
        return;
    }
    if (!picture || !state) return;
    const PictureTarget target = captured_picture_target(*state, capture_target);
    if (target.kind == PictureTarget::Kind::Drop) return;
    // std::get throws if the state holds something else, so captured_picture_target must answer
    // Drop for anything but an Image action.
    auto& image = std::get<Action::Image>(std::get<Action>(*state).value);
    if (target.kind == PictureTarget::Kind::Main) {
        encode_png_base64(image.png, image.w, image.h, picture->width, picture->height, std::move(picture->pixels));
    } else {
        // The index is not checked here: it must name an existing image, even if rows were removed
        // while the capture ran.
        OtherImage& other = image.others[target.other];
        encode_png_base64(other.png, other.w, other.h, picture->width, picture->height, std::move(picture->pixels));
    }
}

void orphan_capture(bool& orphaned, ImageCaptureSlot& capture) {
    // Busy is read before the slot is emptied, for the same reason as in store_captured_picture.
    // If the thread is done, its picture goes on the next line and nothing is left to wait for; if
    // it still runs, the flag makes store_captured_picture drop the picture later.
    orphaned = capture.busy.load(std::memory_order_acquire);
    capture.take_picture();
}

} // namespace pentilay
