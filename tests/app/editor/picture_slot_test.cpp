/*
 * Checks how a picture enters the image form, is shown as a thumbnail and is stored as base64 PNG
 * text. PictureSlotTest draws one or two slots over pictures it owns, and the tests read results
 * from there, from error_line and from what app_services recorded. A capture hands over its work
 * through the shared capture object: busy is up while it runs, the picture is put there, then busy
 * is cleared. store_captured_picture drains that picture into the open editor or drops it, and the
 * orphaned flag marks a capture whose editor has closed. PictureRoutingTest plays the same rule
 * through the whole window, frame by frame.
 */
#include "../app_fixture.h"
#include "form_fixture.h"

#include "vision/stored_picture.h"

#include <cmath>
#include <string>

namespace pentilay {
namespace {

using testing::FormTest;
using testing::small_picture;
using testing::UiItem;

PixelImage picture_of(std::uint32_t width, std::uint32_t height, std::uint8_t alpha = 255) {
    // Four bytes per pixel, all 90 until the loop sets each fourth byte, the alpha. The cast makes
    // the product a size_t, so it is not computed in 32 bits.
    PixelImage picture{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 90)};
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = alpha;
    return picture;
}

std::string png_of(const PixelImage& picture) {
    std::string png;
    std::uint32_t w = 0, h = 0;
    // w and h receive the encoder's answer and are dropped here; the tests fill in a slot's size
    // themselves.
    encode_png_base64(png, w, h, picture.width, picture.height, picture.pixels);
    return png;
}

class PictureSlotTest : public FormTest {
protected:
    struct Picture {
        std::string png;
        std::uint32_t w = 0, h = 0;
    };
    // A slot `width` wide (no padding around it), or two of them.
    void draw_slots(float width, float max_height, int count = 1) {
        // Width, limit and count are captured by value because the lambda runs again in later
        // frames, after draw_slots has returned.
        draw([this, width, max_height, count](DetectionForms& forms) {
            ImGui::BeginChild("slot", ImVec2(width, 600));
            for (int i = 0; i < count; ++i) {
                // Both slots draw buttons with the same labels, and ImGui derives ids from labels.
                // Without an id of its own per slot the two would clash.
                ImGui::PushID(i);
                Picture& slot = pictures[i];
                // The slot writes a new picture back into pictures[i]. Its last value is the
                // capture target: slot 0 has none, meaning the main picture, and slot 1 has 0, the
                // first additional image.
                draw_image_thumbnail(PictureSlot{slot.png, slot.w, slot.h, max_height,
                                                 i == 0 ? std::nullopt : std::optional<std::size_t>(i - 1)},
                                     forms);
                ImGui::PopID();
            }
            ImGui::EndChild();
        });
    }
    // The thumbnail is found by its texture name, which depends on the PNG text alone; two slots
    // with one text therefore give two items of the same name.
    UiItem thumbnail(const std::string& png) const { return ui->item(thumbnail_texture_name(picture_text_hash(png))); }

    Picture pictures[2];
};

TEST_F(PictureSlotTest, TheThumbnailFitsTheWidthAndHeightLimitAndIsEnlargedAtMostThreeTimes) {
    struct Row {
        std::uint32_t width, height;
        float slot_width, max_height;
        float shown_w, shown_h;
    };
    // The scale is the smallest of three: available width over picture width, height limit over
    // picture height, and 3. The available width is the slot's less 4, but at least 40. So 1000
    // wide in 400 shows at 396, and 50x400 under a limit of 70 shrinks by 0.175 to 8.75x70.
    const Row rows[] = {
        {1000, 100, 400, 140, 396, 39.6f},
        {10, 10, 400, 140, 30, 30},
        {100, 10, 30, 140, 40, 4},  // narrower than 44: still 40 wide
        {100, 100, 30, 20, 20, 20}, // the height limit is tighter
        {50, 400, 400, 70, 8.75f, 70},
    };
    for (const Row& row : rows) {
        pictures[0] = {png_of(picture_of(row.width, row.height)), row.width, row.height};
        draw_slots(row.slot_width, row.max_height);
        const ImRect shown = thumbnail(pictures[0].png).rect;
        EXPECT_NEAR(shown.GetWidth(), row.shown_w, 0.01f) << row.width << "x" << row.height;
        EXPECT_NEAR(shown.GetHeight(), row.shown_h, 0.01f) << row.width << "x" << row.height;
        // The caption gives the picture's real size, not the size it is shown at. The escaped
        // bytes are the UTF-8 multiplication sign.
        EXPECT_TRUE(ui->has(std::to_string(row.width) + " \xC3\x97 " + std::to_string(row.height) + " px"));
    }
}

TEST_F(PictureSlotTest, SlotsShowingOneTextShareOneOpaqueTexture) {
    const std::string png = png_of(picture_of(3, 2));
    pictures[0] = {png, 3, 2};
    pictures[1] = {png, 3, 2};
    draw_slots(400, 140, 2);
    // Further frames must find the texture in the cache; loading it per frame or per slot would
    // make the count below exceed 1.
    ui->frames(3);
    ASSERT_EQ(app_services.loaded_textures.size(), 1u);
    EXPECT_EQ(app_services.loaded_textures[0].width, 3u);
    for (std::size_t i = 3; i < app_services.loaded_textures[0].pixels.size(); i += 4)
        EXPECT_EQ(app_services.loaded_textures[0].pixels[i], 255);
    EXPECT_EQ(ui->items(thumbnail_texture_name(picture_text_hash(png))).size(), 2u);

    // A new picture gets a texture of its own; the old one stays in the cache.
    pictures[1].png = png_of(picture_of(4, 4));
    ui->frame();
    EXPECT_EQ(app_services.loaded_textures.size(), 2u);
    EXPECT_EQ(thumbnails.size(), 2u);
    EXPECT_TRUE(app_services.freed_textures.empty());
}

TEST_F(PictureSlotTest, NoPictureSaysSoAndAnUnreadableOneShowsOnlyTheButtons) {
    draw_slots(400, 140);
    EXPECT_TRUE(ui->has("No image: capture the area of the screen to look for."));
    EXPECT_TRUE(ui->has("Capture an area"));

    // The text is not empty, so the "No image" line goes, but it yields no texture. The size line
    // stays away although width and height are set, and the buttons remain for choosing another
    // picture.
    pictures[0] = {"bm90IGEgcGljdHVyZQ==", 10, 10};
    ui->frames(2);
    EXPECT_FALSE(ui->has("No image: capture the area of the screen to look for."));
    EXPECT_FALSE(ui->has("10 \xC3\x97 10 px"));
    EXPECT_TRUE(app_services.loaded_textures.empty());
    for (const char* button : {"Capture an area", "Paste", "Import\xE2\x80\xA6"}) EXPECT_FALSE(ui->item(button).disabled);
}

TEST_F(PictureSlotTest, PasteTakesTheClipboardsPictureOrKeepsTheOldOneAndSaysWhy) {
    const std::string old_png = png_of(picture_of(5, 5));
    pictures[0] = {old_png, 5, 5};
    draw_slots(400, 140);
    app_services.pasted = Failure{"no picture"};
    ui->click(ui->item("Paste"));
    EXPECT_EQ(pictures[0].png, old_png);
    // The user gets a fixed sentence, not the text carried by the Failure.
    EXPECT_EQ(error_line, "The clipboard does not contain an image.");

    // All alpha bytes are 0 here, yet the stored picture's first pixel comes out with 255: pasting
    // makes it opaque, as it would otherwise be invisible.
    app_services.pasted = picture_of(7, 3, 0);
    ui->click(ui->item("Paste"));
    EXPECT_EQ(pictures[0].w, 7u);
    EXPECT_EQ(pictures[0].h, 3u);
    const std::optional<PixelImage> stored = decode_png_base64(pictures[0].png);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixels[3], 255);
}

TEST_F(PictureSlotTest, ImportOffersThePictureFormatsAndSaysWhenAFileCannotBeRead) {
    draw_slots(400, 140);
    ui->click(ui->item("Import\xE2\x80\xA6")); // cancelled
    // The dialog's request is recorded even though no choice was queued, so the filters can be
    // checked on a cancelled import.
    ASSERT_EQ(app_services.dialogs.size(), 1u);
    ASSERT_EQ(app_services.dialogs[0].filters.size(), 1u);
    EXPECT_EQ(app_services.dialogs[0].filters[0].name, "Images");
    EXPECT_EQ(app_services.dialogs[0].filters[0].extensions,
              (std::vector<std::string>{"png", "jpg", "jpeg", "bmp", "gif", "tif", "tiff", "webp"}));
    EXPECT_TRUE(pictures[0].png.empty());
    EXPECT_FALSE(error_line);

    app_services.picture_files["C:/pictures/ok.gif"] = picture_of(9, 4);
    app_services.open_choices.push_back({"C:/pictures/ok.gif"});
    ui->click(ui->item("Import\xE2\x80\xA6"));
    EXPECT_EQ(pictures[0].w, 9u);
    EXPECT_FALSE(error_line);

    const std::string kept = pictures[0].png;
    ui->frame(); // the thumbnail moved the buttons down
    // This path has no entry in picture_files, so reading it fails after the dialog has answered.
    // The picture imported before must survive that.
    app_services.open_choices.push_back({"C:/pictures/broken.png"});
    ui->click(ui->item("Import\xE2\x80\xA6"));
    EXPECT_EQ(error_line, "Could not read this image.");
    EXPECT_EQ(pictures[0].png, kept);
}

TEST_F(PictureSlotTest, ACaptureDisablesEveryCaptureButtonAndMarksOnlyItsOwnSlot) {
    draw_slots(400, 140, 2);
    ui->click(ui->items("Capture an area")[1]);
    EXPECT_TRUE(capture->busy.load());
    // The second slot was clicked, and its target is i - 1 = 0, the first additional image.
    EXPECT_EQ(capture_target, std::optional<std::size_t>(0));
    // The capture's work is held in started and has not run yet, which keeps the capture busy for
    // the checks that follow.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(platform.windows_minimized(), (std::vector<std::uintptr_t>{main_window}));
    ui->frame();
    for (const UiItem& button : ui->items("Capture an area")) EXPECT_TRUE(button.disabled);
    const std::vector<UiItem> marks = ui->items("Select the area on the screen\xE2\x80\xA6");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_GT(marks[0].rect.Min.y, ui->items("Capture an area")[1].rect.Min.y) << "under the second slot";
    EXPECT_EQ(ui->text_colours(marks[0].rect), std::vector<Color>{palette.accent});

    // The thread ends (here: run at once, nothing on the clipboard for 90 s).
    started[0]();
    ui->frame();
    EXPECT_FALSE(ui->has("Select the area on the screen\xE2\x80\xA6"));
    for (const UiItem& button : ui->items("Capture an area")) EXPECT_FALSE(button.disabled);
}

TEST_F(PictureSlotTest, ACapturedPictureGoesToItsTargetWhileTheEditorStillHoldsIt) {
    Action::Image image;
    image.others = {OtherImage{}, OtherImage{}, OtherImage{}};
    struct Row {
        bool editor_open;
        bool image_action;
        std::optional<std::size_t> target;
        int stored_in; // -1 main picture, 0.. an additional image, -2 dropped
    };
    // With three additional images, target 2 is the last that exists and 3 is dropped. A picture
    // is also dropped when the action is not an image or no editor is open.
    const Row rows[] = {
        {true, true, std::nullopt, -1}, {true, true, 2, 2},   {true, true, 3, -2},
        {true, false, std::nullopt, -2}, {false, true, std::nullopt, -2},
    };
    for (const Row& row : rows) {
        EditorState state = row.image_action ? EditorState(Action{image}) : EditorState(Action{Action::Comment{}});
        // Each row needs a picture of its own, since the call below empties the capture whether or
        // not it stores anything.
        capture->picture.set(small_picture(40));
        bool orphaned = false;
        store_captured_picture(row.editor_open ? &state : nullptr, row.target, orphaned, *capture);
        EXPECT_FALSE(capture->take_picture()) << "the slot is drained in every case";
        const Action* action = std::get_if<Action>(&state);
        if (!row.image_action) continue;
        const auto& stored = std::get<Action::Image>(action->value);
        // Comparing both sides as truth values also proves the absence: the picture must be where
        // the row says and in none of the other places.
        EXPECT_EQ(!stored.png.empty(), row.stored_in == -1);
        for (std::size_t i = 0; i < stored.others.size(); ++i)
            EXPECT_EQ(!stored.others[i].png.empty(), row.stored_in == static_cast<int>(i)) << i;
        if (row.stored_in == -1) EXPECT_EQ(stored.w, 2u);
    }
}

TEST_F(PictureSlotTest, APictureForAClosedEditorNeverReachesTheNextOne) {
    EditorState state{Action{Action::Image{}}};
    // Reads the state afresh on each call, so it shows what the latest store did.
    const auto png = [&] { return std::get<Action::Image>(std::get<Action>(state).value).png; };
    bool orphaned = false;

    // The editor closes while the capture runs, and another opens: the picture that
    // arrives then is dropped, and the mark ends with the capture.
    capture->busy.store(true);
    orphan_capture(orphaned, *capture); // closing
    orphan_capture(orphaned, *capture); // opening the next editor
    EXPECT_TRUE(orphaned);
    // Still busy and no picture yet: this call must leave the mark up, or the late picture would
    // reach the new editor.
    store_captured_picture(&state, std::nullopt, orphaned, *capture);
    EXPECT_TRUE(orphaned);
    // The picture is set before busy is cleared, so the capture never looks finished while its
    // picture is still to come.
    capture->picture.set(small_picture(7));
    capture->busy.store(false);
    store_captured_picture(&state, std::nullopt, orphaned, *capture);
    EXPECT_TRUE(png().empty());
    EXPECT_FALSE(orphaned);
    EXPECT_FALSE(capture->take_picture());

    // A picture already waiting when the editor closes is drained with it.
    capture->picture.set(small_picture(8));
    // Nothing is running now, so the waiting picture can be thrown away at once and no mark is
    // needed for a later one.
    orphan_capture(orphaned, *capture);
    EXPECT_FALSE(orphaned);
    EXPECT_FALSE(capture->take_picture());

    // The next capture of this editor delivers again.
    capture->picture.set(small_picture(9));
    store_captured_picture(&state, std::nullopt, orphaned, *capture);
    EXPECT_FALSE(png().empty());
}

class PictureRoutingTest : public testing::AppFixture {
protected:
    // Needs an open editor holding an Image action; std::get throws for any other alternative.
    std::string edited_png() const { return std::get<Action::Image>(std::get<Action>(app->editor->state).value).png; }
};

TEST_F(PictureRoutingTest, TheWindowStoresACaptureOnlyInTheEditorThatStartedIt) {
    start();
    app->open_editor(false, 0, EditorState{Action{Action::Image{}}});
    app->image_capture->busy.store(true);
    // This frame lets the window see the running capture while the first editor is open, before
    // that editor is replaced.
    ui->frame();
    app->close_editor(false);
    app->editor.reset();
    app->open_editor(false, 0, EditorState{Action{Action::Image{}}});
    app->image_capture->picture.set(small_picture(3));
    app->image_capture->busy.store(false);
    ui->frame();
    EXPECT_TRUE(edited_png().empty());

    // The same hand-over without a change of editor in between: the mark left by the dropped
    // picture must be gone by now.
    app->image_capture->busy.store(true);
    app->image_capture->picture.set(small_picture(4));
    app->image_capture->busy.store(false);
    ui->frame();
    EXPECT_FALSE(edited_png().empty());
}

} // namespace
} // namespace pentilay
