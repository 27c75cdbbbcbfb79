/*
 * Draws the sound detection form on an Action::Sound owned by the test, clicks its items, and
 * compares that sound, the error line and the drawn colours with what is expected. Levels,
 * recorded frames and errors are written straight into the monitor by set_monitor, which then
 * draws a frame so that the form reacts to them. draw_form has to come before that, because the
 * tests rely on the monitor only after the form was drawn. The expected times follow from frames
 * of 10 ms: 250 recorded frames show as 2 s 500 ms.
 */
#include "form_fixture.h"

#include "app/color.h"
#include "audio/sound_fingerprint.h"

#include <string>
#include <vector>

namespace pentilay {
namespace {

using testing::FormTest;
using testing::UiItem;

// `quiet` silent frames around `loud` loud ones.
std::vector<SoundFrame> recording(std::size_t quiet, std::size_t loud) {
    // The silence goes on both sides, so recording(20, 30) has 20 + 30 + 20 = 70 frames, while
    // recording(0, 20) has no silence to trim.
    SoundFrame silent;
    silent.fill(-140.0f);
    SoundFrame sound;
    sound.fill(-20.0f);
    std::vector<SoundFrame> frames(quiet, silent);
    frames.insert(frames.end(), loud, sound);
    frames.insert(frames.end(), quiet, silent);
    return frames;
}

// The form edits the member sound in place, so a test can change it between frames and read a
// click's effect back from it.
class SoundFormTest : public FormTest {
protected:
    void draw_form() {
        draw([this](DetectionForms& forms) { draw_sound_form(sound, forms); });
    }
    SoundMonitor& monitor() { return sound_monitor->monitor(); }
    // The form sees new values only when it is drawn, so a frame follows once the lock is
    // released. monitor() goes through sound_monitor without a check, so the form must have been
    // drawn before.
    void set_monitor(const std::function<void(SoundMonitorValues&)>& change) {
        monitor().with_locked([&](SoundMonitorValues& values) { change(values); });
        ui->frame();
    }
    // Fraction 0 is the left edge of the bar and 1 the right edge, at half its height. The bar is
    // looked up at each call, so it has to be on screen.
    ImVec2 bar_point(float fraction) const {
        const ImRect bar = ui->item("level-bar").rect;
        return ImVec2(bar.Min.x + bar.GetWidth() * fraction, bar.GetCenter().y);
    }

    Action::Sound sound;
};

TEST_F(SoundFormTest, ChangingTheSourceStartsANewMonitor) {
    draw_form();
    ASSERT_TRUE(sound_monitor);
    EXPECT_EQ(sound_monitor->source(), SoundSource::Computer);
    ui->frames(2);
    // Two more frames with the same source leave the count at one: a redraw must not start another
    // monitor.
    EXPECT_EQ(started.size(), 1u);
    ui->click(ui->item("The microphone"));
    ui->frame();
    EXPECT_EQ(sound.source, SoundSource::Microphone);
    EXPECT_EQ(sound_monitor->source(), SoundSource::Microphone);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(SoundFormTest, ARecordingShowsItsTimeAndBecomesTheSampleOrSaysWhyNot) {
    sound.specific = true;
    // A leftover message, to see that starting a recording clears it.
    error_line = "an earlier problem";
    draw_form();
    EXPECT_TRUE(ui->has("No sound recorded yet."));
    EXPECT_EQ(ui->text_colours(ui->item("\xE2\x97\x8F  Record the sound").rect), std::vector<Color>{danger_red});
    ui->click(ui->item("\xE2\x97\x8F  Record the sound"));
    EXPECT_FALSE(error_line);
    EXPECT_TRUE(monitor().with_locked([](const SoundMonitorValues& v) { return v.recording; }));

    // 250 loud frames of 10 ms each give the 2 s 500 ms in the button's label.
    set_monitor([](SoundMonitorValues& v) { v.recorded = recording(0, 250); });
    ui->move_to(ImVec2(1000, 690)); // away from the button
    ui->frame();
    const UiItem stop = ui->item("\xE2\x96\xA0  Stop the recording  (2 s 500 ms)");
    // Read four units inside the left edge, beside the label, so that the button's fill is sampled
    // and not a letter.
    EXPECT_EQ(ui->fill_at(ImVec2(stop.rect.Min.x + 4, stop.rect.GetCenter().y)), danger_red);
    EXPECT_TRUE(ui->has("Play the sound now, then click Stop (10 seconds at most)."));
    EXPECT_FALSE(ui->has("\xE2\x99\xAA  Choose a sound file\xE2\x80\xA6"));

    // Silence does not trim: the sample stays empty and the reason shows.
    set_monitor([](SoundMonitorValues& v) { v.recorded = recording(20, 0); });
    // 20 + 0 + 20 silent frames make 400 ms. The label holds the time, so the button is found only
    // if the form counted these frames.
    ui->click(ui->items("\xE2\x96\xA0  Stop the recording  (400 ms)").front());
    EXPECT_FALSE(monitor().with_locked([](const SoundMonitorValues& v) { return v.recording; }));
    EXPECT_TRUE(sound.sample.empty());
    EXPECT_EQ(error_line, "No sound was heard. Start the recording, then play the sound.");
    ui->frame();

    // This second attempt starts after a refusal, which must not block a new recording.
    ui->click(ui->item("\xE2\x97\x8F  Record the sound"));
    // 20 + 30 + 20 frames make 700 ms before trimming.
    set_monitor([](SoundMonitorValues& v) { v.recorded = recording(20, 30); });
    ui->click(ui->items("\xE2\x96\xA0  Stop the recording  (700 ms)").front());
    ASSERT_FALSE(sound.sample.empty());
    EXPECT_EQ(sound_sample_frame_count(sound.sample), 46u); // 30 loud and 8 on each side
    ui->frame();
    // The time shown is that of the trimmed sample, 46 frames of 10 ms, and not the 700 ms that
    // were recorded.
    EXPECT_TRUE(ui->has("Recorded sound: 460 ms"));
    EXPECT_TRUE(ui->has("\xE2\x97\x8F  Record it again"));
    EXPECT_TRUE(ui->has("Continue the macro when it matches at least"));
    EXPECT_TRUE(ui->has("60 %"));
}

// No Stop click happens here. Frames that are present while recording is false tell the form that
// a recording is waiting, and the frame drawn by set_monitor takes it.
TEST_F(SoundFormTest, ARecordingThatEndedByItselfIsTakenOnTheNextFrame) {
    sound.specific = true;
    draw_form();
    set_monitor([](SoundMonitorValues& v) {
        v.recorded = recording(10, 980);
        v.recording = false; // the monitor stopped at 1000 frames
    });
    // 10 + 980 + 10 frames were recorded. Trimming keeps 8 silent frames on each side, so 8 + 980
    // + 8 = 996 remain.
    EXPECT_EQ(sound_sample_frame_count(sound.sample), 996u);
    // Taking the recording empties the monitor's frames, otherwise the next frame would find the
    // same recording again.
    EXPECT_TRUE(monitor().with_locked([](const SoundMonitorValues& v) { return v.recorded.empty(); }));
}

TEST_F(SoundFormTest, ASoundFileBecomesTheSampleOrItsFailureTheErrorLine) {
    sound.specific = true;
    draw_form();
    // The fake services answer a path with the result stored for it: a sample here, a Failure
    // further down. The choice is queued before the click because the click itself opens the
    // dialog and uses the answer.
    app_services.sound_files.insert_or_assign("C:/sounds/bell.wav", encode_sound_sample(recording(0, 20)));
    app_services.open_choices.push_back({"C:/sounds/bell.wav"});
    ui->click(ui->item("\xE2\x99\xAA  Choose a sound file\xE2\x80\xA6"));
    ASSERT_EQ(app_services.dialogs.size(), 1u);
    EXPECT_EQ(app_services.dialogs[0].filters[0].name, "Sound files");
    EXPECT_EQ(app_services.dialogs[0].filters[0].extensions,
              (std::vector<std::string>{"mp3", "wav", "m4a", "aac", "wma", "flac"}));
    EXPECT_EQ(sound_sample_frame_count(sound.sample), 20u);
    EXPECT_FALSE(error_line);

    app_services.sound_files.insert_or_assign("C:/sounds/broken.mp3", Failure{"This sound file cannot be read."});
    app_services.open_choices.push_back({"C:/sounds/broken.mp3"});
    ui->click(ui->item("\xE2\x99\xAA  Choose a sound file\xE2\x80\xA6"));
    EXPECT_EQ(error_line, "This sound file cannot be read.");
    // The failed file leaves the sample of the first one in place.
    EXPECT_EQ(sound_sample_frame_count(sound.sample), 20u);
}

// A click stores the nearest hundredth, at least 0.01: 0.503 becomes 0.50, 0.999 becomes 1.0 and 0
// becomes 0.01. The bar sets level for any sound and match_level for a specific one.
TEST_F(SoundFormTest, ClicksOnTheBarPlaceTheThresholdOnTheHundredthGrid) {
    struct Row {
        bool specific;
        float fraction;
        float stored;
        const char* spin;
    };
    const Row rows[] = {
        {false, 0.05f, 0.05f, "5 %"}, {false, 0.0f, 0.01f, "1 %"}, {false, 0.503f, 0.50f, "50 %"},
        {true, 0.05f, 0.05f, "10 %"}, // below the spin's lowest: it shows 10 % until changed
        {true, 0.999f, 1.0f, "100 %"},
    };
    for (const Row& row : rows) {
        sound = {};
        sound.specific = row.specific;
        // The specific rows get a sample, as the recorded state of the form is the one with the
        // match threshold.
        if (row.specific) sound.sample = encode_sound_sample(recording(0, 20));
        draw_form();
        ui->click_at(bar_point(row.fraction));
        EXPECT_FLOAT_EQ(row.specific ? sound.match_level : sound.level, row.stored) << row.fraction;
        // The spin shows the stored value from the next frame on.
        ui->frame();
        EXPECT_TRUE(ui->has(row.spin)) << row.spin;
    }
}

TEST_F(SoundFormTest, TheBarIsGreenFromTheThresholdOnAndTheLineIsRed) {
    sound.level = 0.4f;
    draw_form();
    struct Row {
        float live;
        Color fill;
    };
    // The middle row is just under the line at 0.4 and the first exactly on it, so reaching the
    // threshold already counts.
    const Row rows[] = {{0.4f, success_green}, {0.39f, palette.accent}, {0.9f, success_green}};
    for (const Row& row : rows) {
        set_monitor([&](SoundMonitorValues& v) { v.live_level = row.live; });
        // The point at 0.1 lies inside the filled part for each of these levels and away from the
        // line at 0.4.
        EXPECT_EQ(ui->fill_at(bar_point(0.1f)), row.fill) << row.live;
    }
    // The live level is still 0.9 here, so the line has to be drawn over the green fill.
    EXPECT_EQ(ui->fill_at(bar_point(0.4f)), danger_red);
    set_monitor([](SoundMonitorValues& v) { v.live_level = 0; });
    EXPECT_EQ(ui->fill_at(bar_point(0.1f)), palette.control);
}

// Drawing must not write the rounded value back, or opening a form would alter the action.
TEST_F(SoundFormTest, ThePercentSpinsShowRoundedValuesAndStoreOnlyWhenChanged) {
    sound.level = 0.004f;
    draw_form();
    EXPECT_TRUE(ui->has("1 %"));
    ui->frames(2);
    EXPECT_FLOAT_EQ(sound.level, 0.004f);
    ui->click(spin_arrow("1 %", 1));
    // The step starts from the 1 % on display and not from the stored 0.4 %, which gives 2 %.
    EXPECT_FLOAT_EQ(sound.level, 0.02f);

    struct Row {
        float match_level;
        const char* shown;
        int step;
        float after;
    };
    // The arrows move on a grid of five: 62 goes up to 65 and down to 55, not to 67 and 57.
    const Row rows[] = {{0.6f, "60 %", 1, 0.65f}, {0.62f, "62 %", 1, 0.65f}, {0.62f, "62 %", -1, 0.55f}};
    for (const Row& row : rows) {
        sound = {};
        sound.specific = true;
        sound.sample = encode_sound_sample(recording(0, 20));
        sound.match_level = row.match_level;
        draw_form();
        ui->click(spin_arrow(row.shown, row.step));
        EXPECT_FLOAT_EQ(sound.match_level, row.after) << row.match_level;
    }
}

TEST_F(SoundFormTest, IfNoSoundIsOfferedOnlyWithATimeLimit) {
    draw_form();
    EXPECT_FALSE(ui->has("If no sound:"));
    ui->click(ui->item("Give up after"));
    // The choice depends on the time limit, which the click has just switched on, so it takes
    // another frame to appear.
    ui->frame();
    EXPECT_TRUE(ui->has("If no sound:"));
    ui->click(ui->item("Stop the macro"));
    EXPECT_EQ(sound.on_fail, OnFail::Stop);
}

TEST_F(SoundFormTest, AMonitorThatFailedDisablesRecordingAndShowsWhyInRed) {
    sound.specific = true;
    draw_form();
    set_monitor([](SoundMonitorValues& v) { v.error = "No microphone found on this PC."; });
    EXPECT_TRUE(ui->item("\xE2\x97\x8F  Record the sound").disabled);
    const UiItem error = ui->item("No microphone found on this PC.");
    EXPECT_EQ(ui->text_colours(error.rect), std::vector<Color>{danger_red});

    // With the error still set, the form for any sound must drop its hint too, since there is no
    // live bar to click on.
    sound.specific = false;
    ui->frame();
    EXPECT_FALSE(ui->has("The bar shows the sound right now. Click on it to place the line."));
}

} // namespace
} // namespace pentilay
