// Every own widget and icon on the real window host, in the light and the dark theme.
// The rendered window is checked at a few known places (a fill there is the palette's
// colour) and, when PENTILAY_SCREENSHOTS names a folder, written there as
// widgets-light.png and widgets-dark.png for people to look at (scripts/screenshots.sh).

#include "app/editor/detection_forms.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "audio/fake_audio_devices.h"
#include "audio/sound_fingerprint.h"
#include "ocr/fake_text_recognizer.h"
#include "support/fake_app_services.h"
#include "vision/stored_picture.h"
#include "support/ui_driver.h"
#include "support/window_host_surface.h"
#include "win/client_capture.h"
#include "win/win32_platform.h"
#include "win/window_host.h"

#include <gtest/gtest.h>

#include <array>

namespace pentilay {
namespace {

constexpr Color green = Color::hex(0x22A046), grey = Color::hex(0x767C86), violet = Color::hex(0x8E5BC9);

// The widgets, laid out roughly as the window uses them.
class Gallery {
public:
    // Draws one full-size background window with the ribbon and icons, then the dialog and the
    // message as windows of their own. NoBringToFrontOnFocus keeps the background behind those two
    // when it is clicked.
    void draw() {
        const ThemePalette p = current_palette();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        // Begin() takes the background colour and padding in effect when it is called. Both are
        // pushed before it and popped right after, so that they don't reach the widgets and
        // windows drawn later.
        ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(p.bg));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("gallery", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
        draw_ribbon(p);
        draw_icons(p);
        ImGui::End();
        draw_dialog(p);
        draw_message(p);
    }

    // Starts ticked because the test looks for the accent colour inside this checkbox.
    bool ticked = true;

private:
    void draw_ribbon(const ThemePalette& p) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        // The test samples this band at (1090, 50), to the right of the ribbon's widgets, and
        // expects surface_low there.
        painter.AddRectFilled(ImVec2(0, 0), ImVec2(1100, 96), p.surface_low.packed());
        ImGui::SetCursorScreenPos(ImVec2(10, 6));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
        ribbon_button(IconKind::Play, green, "Play");
        ImGui::SameLine();
        ribbon_button(IconKind::Record, danger_red, "Record");
        ImGui::SameLine();
        ribbon_button(IconKind::Stop, Color::hex(0x427CC4), "Stop", false);
        ImGui::SameLine();
        ribbon_separator();
        ImGui::SameLine();
        ImGui::BeginGroup();
        ribbon_dropdown(IconKind::Mouse, Color::hex(0x3B6FD4), "Mouse", true, mouse_rows);
        ImGui::SameLine();
        ribbon_button(IconKind::Wait, Color::hex(0xC46A1A), "Wait");
        ImGui::SameLine();
        ribbon_dropdown(IconKind::Misc, violet, "Misc", true, misc_rows);
        ribbon_group_label("ADD ACTION", 196);
        ImGui::EndGroup();
        ImGui::SameLine();
        ribbon_separator();
        ImGui::SameLine();
        ribbon_button(IconKind::Undo, grey, "Undo");
        ImGui::SameLine();
        ribbon_button(IconKind::Redo, grey, "Redo", false);
        ImGui::SameLine();
        draw_ribbon_button({IconKind::Trash, grey, "Delete all", true, false, false, true});
        ImGui::SameLine();
        ribbon_separator();
        ImGui::SameLine();
        ImGui::BeginGroup();
        // This wider spacing replaces the ribbon's 2 by 2 for the options group only. It is popped
        // before EndGroup() and the outer one after it; each push needs its own pop, or ImGui's
        // style stack is left unbalanced at the end of the frame.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 4));
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4);
        checkbox("Minimize the window while playing", ticked);
        // A local variable, so a click on this checkbox would be forgotten by the next frame and
        // it is drawn unticked again.
        bool random = false;
        checkbox("Random speed between", random);
        // The speed boxes are disabled whatever the checkbox says, which puts the disabled look
        // into the picture.
        ImGui::BeginDisabled();
        spin_box(speed_low, SpeedSpinBox{});
        ImGui::SameLine();
        spin_box(speed_high, SpeedSpinBox{});
        ImGui::EndDisabled();
        pad_ribbon_group();
        ribbon_group_label("OPTIONS", 260);
        ImGui::PopStyleVar();
        ImGui::EndGroup();
        ImGui::PopStyleVar();
    }

    void draw_icons(const ThemePalette& p) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        // Thirteen icons to a row, 40 points apart: icon 14 falls in column 1 of row 1, centred on
        // (610, 190). The cast needs the IconKind values to run from 0 without gaps up to
        // icon_kind_count.
        for (int i = 0; i < icon_kind_count; ++i) {
            const ImVec2 centre(570.0f + 40.0f * static_cast<float>(i % 13), 150.0f + 40.0f * static_cast<float>(i / 13));
            paint_icon(painter, centre, 26, static_cast<IconKind>(i), p.text);
        }
        // LoopStart appears twice, with 2 and with 0, so that action_icon is asked about both
        // values. The eleven icons run from x = 570 to 870 in steps of 30.
        const Action::Value kinds[] = {Action::Click{}, Action::Key{}, Action::Wait{}, Action::Image{},
                                       Action::FindText{}, Action::Sound{}, Action::LoopStart{2},
                                       Action::LoopStart{0}, Action::LoopEnd{}, Action::Run{}, Action::Comment{}};
        float x = 570;
        for (const Action::Value& kind : kinds) {
            const ActionIcon icon = action_icon(Action{kind});
            paint_icon(painter, ImVec2(x, 250), 17, icon.kind, icon.colour);
            x += 30;
        }
    }

    void draw_dialog(const ThemePalette& p) {
        ImGui::SetNextWindowPos(ImVec2(40, 240));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        // With AlwaysAutoResize, ImGui sizes the window from the content measured in the frame
        // before, so the first frame doesn't have the final size yet.
        ImGui::Begin("dialog", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::PopStyleVar();
        // Must come after Begin(), since the shadow is placed around the rectangle of the current
        // window.
        paint_window_shadow(ImGui::GetCurrentWindow()->Rect(), 8, current_visuals().window_shadow);
        const ModalTitleBar bar{460, p.surface, p.border, p.text, p.bg_shade, IconKind::Settings, p.accent,
                                "Settings", "gallery-settings", &closed};
        modal_title_bar(bar, [&] {
            content_frame(440, [&] {
                checkbox("Show the help texts", help);
                hint_label("Short explanations under the fields, like this one.");
                ImGui::PushID(0);
                // The radio buttons get the result of a comparison and not `source` itself, so
                // clicking them can't move the selection: the first stays chosen.
                radio_button("The computer's sound", source == 0);
                ImGui::PopID();
                ImGui::SameLine();
                ImGui::PushID(1);
                radio_button("The microphone", source == 1);
                ImGui::PopID();
                list_button("English", true, 200);
                list_button("Deutsch", false, 200);
                spin_box(duration, SpinBox{ImVec2(110, 28), 0, 3'600'000, 50, " ms"});
                ImGui::SameLine();
                spin_box(speed_low, SpeedSpinBox{});
                // The label holds printf directives and ImGui's "##" mark. Used as a format string
                // it would read arguments that don't exist, and used as a plain ImGui label it
                // would lose its end on screen.
                dialog_button("100% %s %n ##x");
                ImGui::SameLine();
                dialog_button("Cancel");
                ImGui::SameLine();
                // The test finds this button by its label and expects the accent colour near its
                // left edge.
                dialog_button("Apply", DialogButtonKind::Primary);
            });
        });
        ImGui::End();
    }

    void draw_message(const ThemePalette& p) {
        ImGui::SetNextWindowPos(ImVec2(580, 330));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("message", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::PopStyleVar();
        const ModalTitleBar bar{340, p.surface, p.border, p.text, p.bg_shade, IconKind::About, p.accent, "Pentilay",
                                "gallery-message", &closed};
        modal_title_bar(bar, [&] { draw_message_window("The macro was saved.", 304, closed); });
        ImGui::End();
    }

    const std::array<MenuRow, 3> mouse_rows{{{"Click", {}, {}}, {"Move", {}, {}}, {"Wheel", {}, {}}}};
    // These rows carry an icon and a colour where the mouse rows leave both empty. This is the
    // menu that the test opens, so its labels must match the ones looked up there.
    const std::array<MenuRow, 4> misc_rows{{{"Repeat", IconKind::Loop, violet},
                                             {"Loop", IconKind::LoopForever, violet},
                                             {"Run a program", IconKind::Run, violet},
                                             {"Note", IconKind::Note, grey}}};
    bool help = true, closed = false;
    int source = 0;
    std::int64_t duration = 500;
    float speed_low = 1.0f, speed_high = 2.0f;
};

// One window host and one gallery serve both themes, so each pass must leave the menu closed for
// the next. The pixel checks use places found through the driver or fixed points that stay free of
// widgets.
TEST(WidgetGallery, RendersEveryWidgetInBothThemes) {
    Win32Platform platform;
    WindowHost host(platform, WindowOptions{});
    std::wstring error;
    ASSERT_TRUE(host.create(error));
    Gallery gallery;
    testing::UiDriver ui(std::make_unique<testing::WindowHostSurface>(host), [&] { gallery.draw(); });

    struct Theme {
        Color background;
        const char* file;
    };
    for (const Theme theme : {Theme{Color::hex(0xF3F4F6), "widgets-light.png"}, Theme{Color::hex(0x202125), "widgets-dark.png"}}) {
        SCOPED_TRACE(theme.file);
        apply_theme(*host.gui_context(), theme.background, Color::hex(0x0067C0));
        // Read after apply_theme(), because the expected colours below must be those of the theme
        // just applied.
        const ThemePalette p = current_palette();
        ui.frame();
        // The order matters: the click opens the menu, the next frame draws its rows, and only
        // then can "Run a program" be looked up and hovered. until_idle() lets the window settle
        // before it is captured.
        ui.click(ui.item("Misc")); // its menu open, a row hovered
        ui.frame();
        ui.hover(ui.item("Run a program"));
        ui.until_idle();

        // Laid out in points, rendered in pixels: at any DPI scale the same places.
        const float scale = host.dpi_scale();
        const PixelImage image = testing::capture_client(platform, host.window());
        // The client area is 1100 points wide, so at a scale of 1.5 the picture must be 1650
        // pixels wide. A picture of another size would make the sampled places below meaningless,
        // hence the assertion.
        ASSERT_EQ(image.width, static_cast<std::uint32_t>(pixels_from_points(1100, scale)));
        // No widget covers this place, so the background of the gallery window shows through.
        EXPECT_EQ(testing::pixel_at(image, ImVec2(1090, 690), scale), p.bg);
        EXPECT_EQ(testing::pixel_at(image, ImVec2(1090, 50), scale), p.surface_low);
        // The rectangle comes from the driver, so the sample follows the checkbox if the ribbon's
        // layout changes. Only the offsets inside it, 12 points from the left and 5 below the
        // middle, are fixed.
        const ImRect box = ui.item("Minimize the window while playing").rect;
        EXPECT_EQ(testing::pixel_at(image, ImVec2(box.Min.x + 12, box.GetCenter().y + 5), scale), p.accent);
        const ImRect primary = ui.item("Apply").rect;
        // Sampled 4 points from the left edge, away from the middle of the button.
        EXPECT_EQ(testing::pixel_at(image, ImVec2(primary.Min.x + 4, primary.GetCenter().y), scale), p.accent);
        testing::write_screenshot(image, theme.file);
        ui.click_at(ImVec2(1000, 650)); // closes the menu
    }
    host.close();
}

// The Image form beside the FindText and Sound forms, as the editor shows them.
class FormGallery {
public:
    FormGallery(Win32Platform& platform, WindowHost& host)
        : forms_{services_, EditorTaskServices{platform, recognizer_, audio_, services_.clipboard_watch(), {}, 0,
                                               [](std::function<void()>) -> Result<void> { return {}; }},
                 thumbnails_, capture_, target_, text_test_, message_, monitor_, error_} {
        // Four bytes per pixel, all 255 at first. The loops overwrite three of them, so the
        // fourth, alpha, stays opaque.
        PixelImage picture{120, 40, std::vector<std::uint8_t>(120 * 40 * 4, 255)};
        for (std::uint32_t y = 0; y < 40; ++y)
            for (std::uint32_t x = 0; x < 120; ++x) {
                // Rows follow one another without padding: pixel (3, 2) starts at byte (2 * 120 +
                // 3) * 4 = 972. The gradients end at 40 + 119 = 159 and 90 + 39 * 3 = 207, so the
                // casts to a byte lose nothing.
                std::uint8_t* pixel = &picture.pixels[(y * 120 + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(40 + x);
                pixel[1] = static_cast<std::uint8_t>(90 + y * 3);
                pixel[2] = 200;
            }
        // Fills image_.png, which must happen before the next line, because the thumbnail is
        // stored under the hash of that text.
        encode_png_base64(image_.png, image_.w, image_.h, 120, 40, picture.pixels);
        thumbnails_[picture_text_hash(image_.png)] = Thumbnail{host.create_texture(picture.pixels.data(), 120, 40), 120, 40};
        image_.threshold = 0.85f;
        image_.on_found = OnFound::Click;
        image_.timeout_ms = 5000;
        // One additional image without a picture of its own, to show that part of the form in its
        // empty state.
        image_.others = {OtherImage{{}, 0, 0, OnFound::Click, Then::go_to(12)}};
        find_.text = "OK";
        find_.on_found = OnFound::DoubleClick;
        find_.timeout_ms = 3000;
        // Invented band levels from -20 down to -69, varying by frame and band: frame 3, band 4
        // gives (21 + 44) % 50 = 15, so -35.
        std::vector<SoundFrame> frames(60);
        for (std::size_t f = 0; f < frames.size(); ++f)
            for (std::size_t band = 0; band < frames[f].size(); ++band)
                frames[f][band] = -20.0f - static_cast<float>((f * 7 + band * 11) % 50);
        sound_.specific = true;
        sound_.sample = encode_sound_sample(frames);
        sound_.timeout_ms = 10000;
    }

    void draw() {
        const ThemePalette p = current_palette();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(p.surface));
        ImGui::Begin("forms", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
        ImGui::PopStyleColor();
        // A height of 0 takes all the height that is left. Two columns of 520 and a gap of 30 make
        // 1070 points, which fits the window's 1100.
        ImGui::BeginChild("image", ImVec2(520, 0));
        draw_image_form(image_, forms_);
        // Scrolls the column so that the end of the form just drawn sits at its bottom edge; ImGui
        // applies this in the following frame.
        if (show_sound) ImGui::SetScrollHereY(1.0f); // the additional image
        ImGui::EndChild();
        ImGui::SameLine(0, 30);
        ImGui::BeginChild("text-sound", ImVec2(520, 0));
        if (show_sound) draw_sound_form(sound_, forms_);
        else draw_find_text_form(find_, forms_);
        ImGui::EndChild();
        ImGui::End();
    }

    // Chooses the form on the right and also whether the image form on the left is scrolled to its
    // end, so two pictures cover both.
    bool show_sound = false;

private:
    testing::FakeAppServices services_;
    // Declared before recognizer_, whose initialiser uses it.
    testing::FakeRecognition recognition_;
    testing::FakeTextRecognizer recognizer_{recognition_};
    testing::FakeAudioDevices audio_;
    ThumbnailCache thumbnails_;
    std::shared_ptr<ImageCaptureSlot> capture_ = std::make_shared<ImageCaptureSlot>();
    std::optional<std::size_t> target_;
    std::shared_ptr<TextTestSlot> text_test_ = std::make_shared<TextTestSlot>();
    std::optional<std::string> message_;
    std::optional<SoundMonitorLink> monitor_;
    std::optional<std::string> error_;
    // Members are initialised in the order of their declaration, so this one must stay below those
    // it is built from. The three actions after it are filled in the constructor's body and reach
    // the forms only when draw() passes them.
    DetectionForms forms_;
    Action::Image image_;
    Action::FindText find_;
    Action::Sound sound_;
};

TEST(WidgetGallery, RendersTheDetectionForms) {
    Win32Platform platform;
    WindowHost host(platform, WindowOptions{});
    std::wstring error;
    ASSERT_TRUE(host.create(error));
    {
        // The block ends the driver and the gallery before the host is closed: the gallery keeps a
        // texture that the host created, and the driver draws through a surface made from the
        // host.
        FormGallery gallery(platform, host);
        testing::UiDriver ui(std::make_unique<testing::WindowHostSurface>(host), [&] { gallery.draw(); });
        apply_theme(*host.gui_context(), Color::hex(0xF3F4F6), Color::hex(0x0067C0));
        for (const bool sound : {false, true}) {
            gallery.show_sound = sound;
            ui.until_idle();
            // Holds in both passes, because the image form is drawn beside either of the other
            // two. The pictures themselves are not compared with anything here.
            EXPECT_TRUE(ui.has("Similarity"));
            testing::write_screenshot(testing::capture_client(platform, host.window()),
                             sound ? "forms-image-sound.png" : "forms-image-text.png");
        }
    }
    host.close();
}

} // namespace
} // namespace pentilay
