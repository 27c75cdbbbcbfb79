// The player's detection waits: a picture or a text on the screen, a sound from a
// source (player_run.h). Each tries at once, then after every pause until it succeeds,
// its time runs out or a stop is requested:
//
//   wait      pause    timeout_ms 0          found / heard
//   Image     150 ms   exactly one try       act at the spot; ExitLoop leaves the loop
//   FindText  200 ms   exactly one try       act at the point
//   Sound     10 ms    no time limit         go on
//             (15 ms for a level)
//
// No time limit is divided by the speed factor: they are the user's patience, not
// recorded time. No engine lock is held while capturing, searching or listening.

#include "audio/audio_capture.h"
#include "audio/sound_analyser.h"
#include "audio/sound_fingerprint.h"
#include "lang/tr.h"
#include "ocr/find_text.h"
#include "player/player_run.h"
#include "player/precise_timing.h"
#include "vision/image_search.h"
#include "vision/stored_picture.h"

#include <algorithm>
#include <limits>

namespace pentilay::player_detail {

using namespace std::chrono_literals;

namespace {

// Pauses run from the end of a try, so the time between tries also includes capture and search.
// These two go to `sleep_ms`, which watches the stop flag; the two sound pauses go straight to the
// platform's sleep, so they must stay short for a stop to be seen soon.
constexpr std::uint64_t image_pause_ms = 150;
constexpr std::uint64_t text_pause_ms = 200;
constexpr auto sample_pause = 10ms;
constexpr auto level_pause = 15ms;

// A screen capture is blue, green, red, a fourth byte; a stored picture red, green, blue.
constexpr unsigned capture_red = 2;
constexpr unsigned capture_blue = 0;
constexpr unsigned picture_red = 0;
constexpr unsigned picture_blue = 2;

// Callers add offsets in 64 bits and narrow only here, so a sum past the 32-bit range stops at the
// edge instead of wrapping: 2147483647 + 10 stays 2147483647.
std::int32_t to_coordinate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Must reduce the capture just as `prepare_search_image` reduces the stored picture for the same
// `any_color`; otherwise the search would compare unlike planes.
SearchImage screen_image(const ScreenCapture& capture, bool any_color) {
    SearchImage screen = to_gray_rgb(capture.width, capture.height, capture.pixels, capture_red, capture_blue);
    return any_color ? max_channel(screen) : screen;
}

bool deadline_come(const Platform& platform, Instant deadline) { return platform.now() >= deadline; }

} // namespace

// An empty result is treated differently by its user, `wait_for_image`: without the main picture
// the action fails, while an undecodable other picture is passed over.
std::optional<SearchImage> prepare_search_image(bool any_color, std::string_view png) {
    const std::optional<PixelImage> picture = decode_png_base64(png);
    if (!picture) return std::nullopt;
    SearchImage image = to_gray_rgb(picture->width, picture->height, picture->pixels, picture_red, picture_blue);
    if (any_color) return max_channel(image);
    return image;
}

// Takes 64-bit screen coordinates, already shifted by the capture's origin or the offset. The
// choices that change the order of play do nothing here; that part is up to the caller.
void Run::act_at_point(OnFound on_found, std::int64_t x, std::int64_t y) {
    const ScreenPoint point{to_coordinate(x), to_coordinate(y)};
    switch (on_found) {
    case OnFound::Move: place_cursor(platform_, point); return;
    case OnFound::Click: click_at_point(platform_, point, InputButton::Left, ClickCount::Single); return;
    case OnFound::DoubleClick: click_at_point(platform_, point, InputButton::Left, ClickCount::Double); return;
    case OnFound::RightClick: click_at_point(platform_, point, InputButton::Right, ClickCount::Single); return;
    case OnFound::Nothing:
    case OnFound::Block:
    case OnFound::ExitLoop: return; // the order of play, not the mouse
    }
}

// Walks back from i to the first LoopStart whose end lies after i. With loops 2 to 4 and 0 to 8
// and i = 6, the loop at 2 is passed over because it ended before i; counter 0 is reset and play
// goes on at 9.
Step Run::exit_loop(std::size_t i) {
    // The test comes before the decrement, so k runs from i - 1 down to 0 and the unsigned index
    // never wraps, even when i is 0.
    for (std::size_t k = i; k-- > 0;) {
        if (actions_[k].kind() != ActionKind::LoopStart) continue;
        const std::optional<std::size_t> end = partners_[k];
        if (!end || *end <= i) continue;
        loop_counters_[k] = 0; // a later entry into the loop counts from the start
        return Step::go_on(*end + 1);
    }
    // No loop surrounds i, so play simply goes on with the next action.
    return Step::go_on(i + 1);
}

// Each try searches one capture for the main picture first and for the others only if that is
// missing, so the main picture wins when both are visible. `otherwise` is where play goes on
// without the main picture.
Step Run::wait_for_image(const Action::Image& image, std::size_t i) {
    const std::size_t n = actions_.size();
    // A Block is skipped unless its picture is found.
    std::size_t otherwise = i + 1;
    // A Block at 3 whose partner is 7 goes on at 8 when its picture is missing; without a partner
    // it goes on at i + 1 like any other action.
    if (image.on_found == OnFound::Block && partners_[i]) otherwise = *partners_[i] + 1;
    // Drawn once, before the first try, so all tries share one offset. It applies to the main
    // picture only; the others are acted on exactly where they match.
    const std::int64_t dx = image.random ? random_jitter(platform_, image.offset.x) : image.offset.x;
    const std::int64_t dy = image.random ? random_jitter(platform_, image.offset.y) : image.offset.y;
    const PreparedPictures& pictures = pictures_[i];
    if (!pictures.main) return Step::failed(trf("action {}: no valid image", {i + 1}));

    // Fixed before the first try, so time spent capturing and searching counts against the limit.
    const Instant deadline = deadline_after(platform_.now(), image.timeout_ms);
    for (;;) {
        if (stop_seen()) return Step::stopped();
        if (const std::optional<ScreenCapture> capture = platform_.capture_screen()) {
            const SearchImage screen = screen_image(*capture, image.any_color);
            const ImageMatch match = find_image(screen, *pictures.main, image.threshold);
            if (match.found) {
                // A match is relative to the capture, whose left or top can be negative: left
                // -1920, match 100 and offset 5 give x = -1815.
                act_at_point(image.on_found, std::int64_t{capture->left} + match.x + dx,
                             std::int64_t{capture->top} + match.y + dy);
                if (image.on_found == OnFound::ExitLoop) return exit_loop(i);
                return Step::go_on(i + 1);
            }
            for (std::size_t j = 0; j < pictures.others.size(); ++j) {
                // Skipping the entry rather than dropping it keeps j in step with `image.others`,
                // which is read with the same index below.
                if (!pictures.others[j]) continue;
                const ImageMatch other = find_image(screen, *pictures.others[j], image.threshold);
                if (!other.found) continue;
                const OtherImage& entry = image.others[j];
                act_at_point(entry.on_found, std::int64_t{capture->left} + other.x,
                             std::int64_t{capture->top} + other.y);
                switch (entry.then.kind) {
                case Then::Kind::Continue: return Step::go_on(otherwise);
                case Then::Kind::Goto:
                    // `goto_number` counts from 1: 5 gives index 4, and a number past the list
                    // gives n, which ends the round. Raising 0 to 1 before subtracting keeps the
                    // unsigned value from wrapping.
                    return Step::go_on(std::min<std::size_t>(std::max<std::uint32_t>(entry.then.goto_number, 1) - 1, n));
                case Then::Kind::Stop: return Step::failed(trf("other image {} appeared (action {})", {j + 1, i + 1}));
                }
            }
        } // a failed capture is a try that found nothing
        // Tested after the try, so a limit of 0 still gets one. The pause is not cut to the
        // deadline: with a limit of 200 ms and instant tries, they fall at 0, 150 and 300 ms.
        if (deadline_come(platform_, deadline)) break;
        if (sleep_ms(platform_, engine_.stop_requested, image_pause_ms) == WaitOutcome::Stopped) return Step::stopped();
    }
    switch (image.on_fail) {
    case OnFail::Continue: return Step::go_on(otherwise);
    case OnFail::Stop: return Step::failed(trf("image not found (action {})", {i + 1}));
    }
    return Step::go_on(otherwise);
}

// An error from `find_text` ends the run whatever `on_fail` says; only a search that worked but
// found no point is tried again.
Step Run::wait_for_text(const Action::FindText& find, std::size_t i) {
    // Stands in when the engine has no recognizer. It is declared outside the loop because
    // `recognizer` may refer to it for the whole wait.
    NoTextRecognizer none;
    TextRecognizer& recognizer = engine_.detection().text_recognizer ? *engine_.detection().text_recognizer : none;
    const Instant deadline = deadline_after(platform_.now(), find.timeout_ms);
    for (;;) {
        if (stop_seen()) return Step::stopped();
        const Result<std::optional<ScreenPoint>> found = find_text(platform_, recognizer, find.text);
        if (!found) return Step::failed(found.error());
        if (const std::optional<ScreenPoint>& point = found.value()) {
            act_at_point(find.on_found, std::int64_t{point->x} + find.offset.x, std::int64_t{point->y} + find.offset.y);
            return Step::go_on(i + 1);
        }
        if (deadline_come(platform_, deadline)) break;
        if (sleep_ms(platform_, engine_.stop_requested, text_pause_ms) == WaitOutcome::Stopped) return Step::stopped();
    }
    switch (find.on_fail) {
    case OnFail::Continue: return Step::go_on(i + 1);
    case OnFail::Stop:
        return Step::failed(trf("text {} not found (action {})", {"\u201C" + find.text + "\u201D", i + 1}));
    }
    return Step::go_on(i + 1);
}

// Both listeners report success through `heard`; the index 0 in their Next steps is only a filler,
// and the real next index is chosen here.
Step Run::wait_for_sound(const Action::Sound& sound, std::size_t i) {
    std::optional<Instant> deadline;
    if (sound.timeout_ms != 0) deadline = deadline_after(platform_.now(), sound.timeout_ms);
    bool heard = false;
    const Step listened = sound.specific ? wait_for_sample(sound, i, deadline, heard)
                                         : wait_for_level(sound, deadline, heard);
    if (listened.kind != Step::Kind::Next) return listened;
    // The listening loops end alike on a stop and on a passed deadline, so the stop must be ruled
    // out before silence is treated as a failure.
    if (stop_seen()) return Step::stopped();
    if (heard) return Step::go_on(i + 1);
    switch (sound.on_fail) {
    case OnFail::Continue: return Step::go_on(i + 1);
    case OnFail::Stop: return Step::failed(trf("no sound heard (action {})", {i + 1}));
    }
    return Step::go_on(i + 1);
}

// A read that fails (the device vanished) ends the run with the capture's text: a
// wait without a time limit would otherwise listen to nothing for ever.
Step Run::wait_for_sample(const Action::Sound& sound, std::size_t i, std::optional<Instant> deadline, bool& heard) {
    const std::optional<std::vector<SoundFrame>> fingerprint = decode_sound_sample(sound.sample);
    if (!fingerprint) return Step::failed(trf("action {}: no recorded sound", {i + 1}));
    NoAudioDevices none;
    AudioDevices& devices = engine_.detection().audio_devices ? *engine_.detection().audio_devices : none;
    Result<AudioCapture> capture = AudioCapture::open(devices, platform_, sound.source);
    if (!capture) return Step::failed(capture.error());
    // Analyser and matcher live across all reads, so the sound need not arrive within a single
    // read. The analyser is set to the opened device's own rate.
    SoundAnalyser analyser(capture->format().rate);
    SoundMatcher matcher(*fingerprint);
    std::vector<float> samples;
    std::vector<SoundFrame> frames;
    while (wait_should_continue(platform_, engine_.stop_requested, deadline)) {
        // Emptied on each pass so the matcher is not fed an earlier pass's frames again; clearing
        // a vector keeps its memory for reuse.
        samples.clear();
        frames.clear();
        const Result<void> read = capture->read(samples);
        if (!read) return Step::failed(read.error());
        analyser.push(samples, frames);
        for (const SoundFrame& frame : frames) {
            if (matcher.push(frame) >= sound.match_level) {
                heard = true;
                return Step::go_on(0);
            }
        }
        platform_.sleep_for(sample_pause);
    }
    return Step::go_on(0);
}

// A single reading at or above `level` is enough; the sound need not last. A failed reading ends
// the run instead of counting as silence.
Step Run::wait_for_level(const Action::Sound& sound, std::optional<Instant> deadline, bool& heard) {
    NoAudioDevices none;
    AudioDevices& devices = engine_.detection().audio_devices ? *engine_.detection().audio_devices : none;
    Result<LevelMeter> meter = LevelMeter::open(devices, platform_, sound.source);
    if (!meter) return Step::failed(meter.error());
    while (wait_should_continue(platform_, engine_.stop_requested, deadline)) {
        const Result<float> peak = meter->peak();
        if (!peak) return Step::failed(peak.error());
        if (peak.value() >= sound.level) {
            heard = true;
            return Step::go_on(0);
        }
        platform_.sleep_for(level_pause);
    }
    return Step::go_on(0);
}

} // namespace pentilay::player_detail
