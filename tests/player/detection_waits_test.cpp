// The player's image, text and sound waits against the fake platform (screens that
// change over virtual time), a fake recognizer and scripted audio. What a run did is
// read back as a short list of events: cursor placements, button presses, wheel turns.

#include "player/player.h"

#include "../audio/fake_audio_devices.h"
#include "../audio/sound_test_signals.h"
#include "../ocr/fake_text_recognizer.h"
#include "audio/sound_fingerprint.h"
#include "player/input_injection.h"
#include "support/fake_platform.h"
#include "vision/stored_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;

// Two textured 8 x 8 pictures, red, green, blue, alpha.
std::vector<std::uint8_t> pattern(unsigned seed) {
    std::vector<std::uint8_t> pixels;
    for (unsigned y = 0; y < 8; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            // For seed 1, pixel (1, 0) gives v = 37 + 53 = 90 and the colour (90, 165, 91). The x
            // * y * seed term makes the texture itself differ between seeds; seed * 53 alone would
            // only shift the values by a constant.
            const auto v = static_cast<std::uint8_t>((x * 37 + y * 91 + seed * 53 + x * y * seed) % 256);
            pixels.insert(pixels.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v ^ seed), 255});
        }
    }
    return pixels;
}

std::string png_of(unsigned seed) {
    std::string png;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    // The encoder also writes a width and height through w and h. They are of no use here, since
    // the size is fixed at 8 x 8.
    encode_png_base64(png, w, h, 8, 8, pattern(seed));
    return png;
}

// A 64 x 48 gray screen at (left, top) = (100, 200) with picture `seed` at each
// top-left corner given (blue, green, red, fourth byte, as a capture is).
struct Placed {
    unsigned seed;
    // Counted in pixels from the capture's own corner, not in screen coordinates; the capture's
    // (100, 200) comes on top.
    unsigned x;
    unsigned y;
};
ScreenCapture screen_with(std::vector<Placed> pictures) {
    // The fill value 90 goes into the fourth byte too, and the pictures drawn below leave that
    // byte as it is.
    ScreenCapture capture{std::vector<std::uint8_t>(64 * 48 * 4, 90), 64, 48, 100, 200};
    for (const Placed& placed : pictures) {
        const std::vector<std::uint8_t> pixels = pattern(placed.seed);
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                const std::uint8_t* p = &pixels[(y * 8 + x) * 4];
                // Rows are 64 pixels of 4 bytes: the first pixel of a picture at (10, 20) lies at
                // byte (20 * 64 + 10) * 4 = 5160. Nothing is clipped, so x may be at most 56 and y
                // at most 40; beyond that a picture would wrap into the next row or run past the
                // buffer.
                std::uint8_t* q = &capture.pixels[((placed.y + y) * 64 + placed.x + x) * 4];
                // pattern() gives red first and a capture has blue first, so the outer two
                // channels change places. Without the swap the stored picture and the one on the
                // screen would differ in colour.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
    }
    return capture;
}

// Most image tests look for picture 1; picture 7 appears as an entry in a wait's list of other
// images.
constexpr unsigned main_seed = 1;
constexpr unsigned other_seed = 7;
// Picture 1 at (10, 20): its centre on the screen is (100 + 14, 200 + 24).
const Placed main_there{main_seed, 10, 20};
const Placed other_there{other_seed, 40, 30}; // centre (144, 234)

// Offset, random and others keep their defaults. A test that needs them changed reaches into the
// returned action with std::get<Action::Image>.
Action image(OnFound on_found, std::uint64_t timeout_ms = 0, OnFail on_fail = OnFail::Continue) {
    Action::Image wait;
    wait.png = png_of(main_seed);
    wait.threshold = 0.9f;
    wait.timeout_ms = timeout_ms;
    wait.on_found = on_found;
    wait.on_fail = on_fail;
    return {wait};
}
// The main picture is given OnFound::Nothing and a timeout of 0, so whatever a run does at this
// action comes from the second entry in `others`. The main_png parameter lets a test break the
// main picture while the other one stays usable.
Action other_image(OnFound on_found, Then then, std::string main_png = png_of(main_seed)) {
    Action::Image wait = std::get<Action::Image>(image(OnFound::Nothing).value);
    wait.png = std::move(main_png);
    // Standing first, this entry makes the real picture number 2, the number that the stop message
    // must show.
    wait.others = {OtherImage{"not a picture", 0, 0, OnFound::Nothing, {}}, // skipped, but counted
                   OtherImage{png_of(other_seed), 8, 8, on_found, then}};
    return {wait};
}
// The offset is always (5, -5), so text centred at (140, 235) is acted on at (145, 230).
Action find(std::string text, OnFound on_found, std::uint64_t timeout_ms = 0, OnFail on_fail = OnFail::Continue) {
    return {Action::FindText{std::move(text), timeout_ms, on_found, Point{5, -5}, on_fail}};
}
// Sets neither `source` nor `specific`, so this is a wait for loudness rather than for a recorded
// sound; the no-device tests below show that it listens to the computer.
Action sound_level(float level, std::uint64_t timeout_ms, OnFail on_fail = OnFail::Continue) {
    Action::Sound wait;
    wait.level = level;
    wait.timeout_ms = timeout_ms;
    wait.on_fail = on_fail;
    return {wait};
}
// Used as a marker in the action lists: different notch counts show in events() which actions ran
// and in what order.
Action wheel(std::int32_t notches) { return {Action::Scroll{notches}}; }

// Runs the player on the test's own thread against fakes that the fixture owns. A test sets the
// screen, the recognizer's page or the audio, schedules later changes with at() or stop_at(),
// calls play(), then reads events(), status() and the virtual time. Changes must be scheduled
// before play(), which returns only when the run is over.
class DetectionWaits : public ::testing::Test {
protected:
    // Besides the call before each test, tests call this between rows, so that tape, virtual
    // clock, recognition count and status start afresh. Whatever a row sets on the platform, the
    // recognition or the audio must therefore come after this call.
    void SetUp() override {
        platform.reset();
        recognition = {};
        audio = std::make_unique<testing::FakeAudioDevices>();
        // The engine gets plain pointers to the recognizer and the devices, while the fixture
        // keeps ownership; the devices must exist before this line.
        engine = Engine::create(platform, State{}, {&recognizer, audio.get()}).engine;
    }

    void play(ActionList actions, PlaybackSettings settings = {}) {
        // These flags and the ticket are what a run expects to find set by its starter. Clearing
        // stop_requested matters when one engine plays twice, as a stop left over from the first
        // run would end the second.
        engine->playing = true;
        engine->stop_requested = false;
        const RunTicket ticket = engine->announce_run("Playing…");
        run_player(engine, std::move(actions), settings, RunOrigin::KeyMacro, ticket);
    }
    void at(Duration since_zero, std::function<void()> action) {
        // Turns a time counted from the start of the test into the fake's absolute time, so
        // start_ns has to agree with the time the fake starts at.
        platform.at(Instant(Duration(start_ns)) + since_zero, std::move(action));
    }
    void stop_at(Duration since_zero) {
        at(since_zero, [this] { engine->stop_requested = true; });
    }

    // The tape as words: "@x,y" for a cursor placement, "L down", "R up", "wheel n".
    std::vector<std::string> events() const {
        std::vector<std::string> words;
        for (const FakePlatform::TapeEntry& entry : platform.tape()) {
            if (const auto* placed = std::get_if<FakePlatform::CursorPlacement>(&entry.event)) {
                words.push_back("@" + std::to_string(placed->point.x) + "," + std::to_string(placed->point.y));
                continue;
            }
            const InputRecord& record = std::get<InputRecord>(entry.event);
            // A record that matches nothing below stays in the list as "?", so an unexpected key
            // or button breaks the comparison instead of vanishing from it.
            std::string word = "?";
            // Records are recognized by building the candidates and comparing, so markers in these
            // tests must stay within -3 to 3; wheel(4) would read as "?".
            for (std::int32_t n = -3; n <= 3; ++n)
                if (record == wheel_record(n)) word = "wheel " + std::to_string(n);
            const std::pair<InputButton, const char*> buttons[] = {{InputButton::Left, "L"}, {InputButton::Right, "R"}};
            for (const auto& [which, name] : buttons) {
                if (record == mouse_button_record(which, InputDirection::Down)) word = std::string(name) + " down";
                if (record == mouse_button_record(which, InputDirection::Up)) word = std::string(name) + " up";
            }
            words.push_back(word);
        }
        return words;
    }
    std::string status() const { return engine->status.get(); }

    // Mono samples queued as float32 stereo packets of 10 ms (or `packet_ms`) at the
    // devices' rate.
    void queue_sound(const std::vector<float>& mono, std::size_t packet_ms = 10) {
        // In samples per channel: 48000 * 10 / 1000 = 480 at the default length, and 768000 * 46 /
        // 1000 = 35328 for the longer packets. The division cuts fractions, so 46 ms at 705600
        // gives 32457.
        const std::size_t packet = audio->format.rate * packet_ms / 1000;
        for (std::size_t start = 0; start < mono.size(); start += packet) {
            std::vector<std::uint8_t> bytes;
            // The last packet may be shorter than the others; min keeps the copy inside the
            // samples.
            for (std::size_t k = start; k < std::min(mono.size(), start + packet); ++k) {
                std::uint8_t sample[4];
                std::memcpy(sample, &mono[k], 4);
                // Both channels carry the same sample, so one frame is 2 * 4 = 8 bytes, the size
                // handed to add() below.
                for (int channel = 0; channel < 2; ++channel) bytes.insert(bytes.end(), sample, sample + 4);
            }
            audio->stream->add(std::move(bytes), 8);
        }
    }

    static constexpr long long start_ns = 1'000'000'000'000LL; // the fake's time zero
    FakePlatform platform;
    testing::FakeRecognition recognition;
    // Reads its answers from `recognition`, so that member has to be declared first. SetUp assigns
    // to it rather than replacing it, and tests may change its page while a run is going.
    testing::FakeTextRecognizer recognizer{recognition};
    std::unique_ptr<testing::FakeAudioDevices> audio;
    std::shared_ptr<Engine> engine;
};

using Words = std::vector<std::string>;

// --- Image --------------------------------------------------------------------------

TEST_F(DetectionWaits, ImageActsAtTheFoundCentreOrAppliesOnFail) {
    // Each row plays the wait, wheel 1, a loop end and wheel 2. The loop end closes the block that
    // OnFound::Block opens, so a block that is skipped loses wheel 1 and keeps wheel 2. For the
    // other rows it has no opener and is passed over.
    struct Row {
        const char* name;
        Action wait;
        bool on_screen;
        Words events;
        std::string status;
    };
    // Its row has the picture on the screen and OnFail::Continue, yet the run must end: a picture
    // that cannot be decoded is an error, not a miss.
    Action undecodable = image(OnFound::Click);
    std::get<Action::Image>(undecodable.value).png = "not a picture";
    Action shifted = image(OnFound::Move);
    std::get<Action::Image>(shifted.value).offset = {3, -4};
    // The offset is added to the found centre: (114, 224) with (3, -4) gives (117, 220).
    const Row rows[] = {
        {"move", image(OnFound::Move), true, {"@114,224", "wheel 1", "wheel 2"}, "Playback finished"},
        {"move with offset", shifted, true, {"@117,220", "wheel 1", "wheel 2"}, "Playback finished"},
        {"click", image(OnFound::Click), true, {"@114,224", "L down", "L up", "wheel 1", "wheel 2"}, "Playback finished"},
        {"double click", image(OnFound::DoubleClick), true,
         {"@114,224", "L down", "L up", "L down", "L up", "wheel 1", "wheel 2"}, "Playback finished"},
        {"right click", image(OnFound::RightClick), true, {"@114,224", "R down", "R up", "wheel 1", "wheel 2"},
         "Playback finished"},
        {"block found is entered", image(OnFound::Block), true, {"wheel 1", "wheel 2"}, "Playback finished"},
        {"block not found is skipped", image(OnFound::Block), false, {"wheel 2"}, "Playback finished"},
        {"not found goes on", image(OnFound::Click), false, {"wheel 1", "wheel 2"}, "Playback finished"},
        {"not found stops", image(OnFound::Click, 0, OnFail::Stop), false, {},
         "Playback interrupted: image not found (action 1)"},
        {"undecodable picture", undecodable, true, {}, "Playback interrupted: action 1: no valid image"},
    };
    for (const Row& row : rows) {
        SetUp();
        platform.set_screen(row.on_screen ? screen_with({main_there}) : screen_with({}));
        play({row.wait, wheel(1), Action{Action::LoopEnd{}}, wheel(2)});
        EXPECT_EQ(events(), row.events) << row.name;
        EXPECT_EQ(status(), row.status) << row.name;
    }
}

TEST_F(DetectionWaits, ImageTriesEvery150MsUntilThePictureAppears) {
    platform.set_screen(screen_with({}));
    // Falls between the third try at 300 ms and the fourth at 450 ms, so the time of the cursor
    // placement tells the interval between tries.
    at(400ms, [this] { platform.set_screen(screen_with({main_there})); });
    play({image(OnFound::Move, 5000)});
    // Asserted rather than expected, because the next lines read the first tape entry.
    ASSERT_EQ(events(), Words{"@114,224"});
    // Tries at 0, 150, 300 and 450 ms: the fourth sees the picture.
    EXPECT_GE(platform.tape()[0].time, 450ms);
    EXPECT_LT(platform.tape()[0].time, 460ms);

    // A failed capture is a try that found nothing; timeout 0 makes exactly one.
    SetUp();
    // No screen has been set since the reset, so the capture fails. If a timeout of 0 meant
    // waiting without limit, the picture arriving at 100 ms would be found and the cursor moved.
    at(100ms, [this] { platform.set_screen(screen_with({main_there})); });
    play({image(OnFound::Move, 0), wheel(1)});
    EXPECT_EQ(events(), Words{"wheel 1"});
    EXPECT_LT(platform.elapsed(), 100ms);
}

// With `random` set, the offset is a spread to both sides of the centre: 10 around x = 114 allows
// 104 to 124, and 0 keeps y at 224.
TEST_F(DetectionWaits, RandomOffsetStaysWithinItsSpreadOnTheRow) {
    Action spread = image(OnFound::Move);
    std::get<Action::Image>(spread.value).offset = {10, 0};
    std::get<Action::Image>(spread.value).random = true;
    std::set<std::int32_t> xs;
    for (int run = 0; run < 40; ++run) {
        SetUp();
        // A different seed per run, since a reset platform with one fixed seed would repeat the
        // same draw and leave `xs` with a single value.
        platform.set_random_seed(static_cast<std::uint64_t>(run) * 7919 + 1);
        platform.set_screen(screen_with({main_there}));
        play({spread});
        // Kept in a variable because `placed` points into it.
        const std::vector<FakePlatform::TapeEntry> tape = platform.tape();
        ASSERT_FALSE(tape.empty());
        const auto* placed = std::get_if<FakePlatform::CursorPlacement>(&tape[0].event);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->point.y, 224);
        EXPECT_GE(placed->point.x, 104);
        EXPECT_LE(placed->point.x, 124);
        xs.insert(placed->point.x);
    }
    EXPECT_GT(xs.size(), 1u); // drawn, not fixed
}

TEST_F(DetectionWaits, OtherImageActsWithoutTheOffsetAndGoesWhereItsThenSays) {
    struct Row {
        const char* name;
        Action wait;
        Words events;
        std::string status;
    };
    // The offset belongs to the main picture. If it were applied to the other one as well, the
    // click would land at (194, 284) instead of (144, 234).
    Action with_offset = other_image(OnFound::Click, {});
    std::get<Action::Image>(with_offset.value).offset = {50, 50};
    // Then numbers count actions from 1, and the wait is action 2. Going to 4 therefore passes
    // over wheel 2, while going to 3 is simply the next action, which leaves ExitLoop without any
    // effect of its own in that row.
    const Row rows[] = {
        {"continue", with_offset, {"wheel 1", "@144,234", "L down", "L up", "wheel 2", "wheel 3"}, "Playback finished"},
        {"goto 4", other_image(OnFound::Move, Then::go_to(4)), {"wheel 1", "@144,234", "wheel 3"}, "Playback finished"},
        {"goto beyond the list ends the round", other_image(OnFound::Nothing, Then::go_to(99)), {"wheel 1"},
         "Playback finished"},
        {"block and exit loop do nothing", other_image(OnFound::ExitLoop, Then::go_to(3)), {"wheel 1", "wheel 2", "wheel 3"},
         "Playback finished"},
        {"stop counts every entry", other_image(OnFound::Nothing, {Then::Kind::Stop, 0}), {"wheel 1"},
         "Playback interrupted: other image 2 appeared (action 2)"},
    };
    for (const Row& row : rows) {
        SetUp();
        // The main picture is left off the screen, so the wait can be settled only by its other
        // image.
        platform.set_screen(screen_with({other_there}));
        play({wheel(1), row.wait, wheel(2), wheel(3)});
        EXPECT_EQ(events(), row.events) << row.name;
        EXPECT_EQ(status(), row.status) << row.name;
    }

    // Goto 0 and Goto 1 both go on at the first action: round after round until a stop.
    for (const std::uint32_t number : {0u, 1u}) {
        SetUp();
        platform.set_screen(screen_with({other_there}));
        // Needed for the test to end, as the jump back repeats without limit. Wheel 2 stands
        // behind the jump and would show up if either number led onward.
        stop_at(50ms);
        play({wheel(1), other_image(OnFound::Nothing, Then::go_to(number)), wheel(2)});
        const Words seen = events();
        EXPECT_GT(seen.size(), 3u) << number;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "wheel 2"), 0) << number;
        EXPECT_EQ(status(), "Playback stopped") << number;
    }

    // An undecodable main picture ends the run even when another one is on the screen.
    SetUp();
    platform.set_screen(screen_with({other_there}));
    play({other_image(OnFound::Move, {}, "")});
    EXPECT_EQ(status(), "Playback interrupted: action 1: no valid image");
}

// The inner loop has count 0 and would run for ever, so reaching the end at all shows that it was
// left. If the exit took the outer loop instead, wheel 2 would be missing.
TEST_F(DetectionWaits, ExitLoopLeavesTheNearestLoopAroundIt) {
    // An endless loop left at once, in each of two rounds; the outer loop goes on.
    platform.set_screen(screen_with({main_there}));
    const ActionList actions = {Action{Action::LoopStart{2}},  wheel(3),
                                Action{Action::LoopStart{0}},  wheel(1),
                                image(OnFound::ExitLoop),      Action{Action::LoopEnd{}},
                                wheel(2),                      Action{Action::LoopEnd{}}};
    // Two rounds of an outer loop with count 2 make four passes of wheel 3, 1, 2, twelve events in
    // all; the second round must count its loops from the start again.
    play(actions, {2, 1.0f, false, 2.0f});
    const Words round = {"wheel 3", "wheel 1", "wheel 2", "wheel 3", "wheel 1", "wheel 2"};
    Words both = round;
    both.insert(both.end(), round.begin(), round.end());
    EXPECT_EQ(events(), both);
    EXPECT_EQ(status(), "Playback finished");

    // Without a loop around it, ExitLoop goes on at the next action.
    SetUp();
    platform.set_screen(screen_with({main_there}));
    play({image(OnFound::ExitLoop), wheel(1)});
    EXPECT_EQ(events(), Words{"wheel 1"});
}

// --- Text ---------------------------------------------------------------------------

TEST_F(DetectionWaits, TextActsAtTheFoundPointOrAppliesOnFail) {
    // "abc" read at (20, 30) 40 x 10 in a capture at (100, 200): the centre is (140, 235).
    const RecognizedPage page = {{RecognizedWord{"abc", 40, 60, 80, 20}}}; // doubled pixels
    struct Row {
        const char* name;
        Action wait;
        // nullopt makes the recognition itself fail, whereas an empty page is a reading that holds
        // no text.
        std::optional<RecognizedPage> page;
        Words events;
        std::string status;
    };
    // The first row also shows that letter case is ignored. A page without the text follows
    // on_fail, but a recognition error ends the run although find() asks for Continue. The message
    // quotes the query as given, so the single space stays visible.
    const Row rows[] = {
        {"move with offset", find("ABC", OnFound::Move), page, {"@145,230", "wheel 1"}, "Playback finished"},
        {"click", find("abc", OnFound::Click), page, {"@145,230", "L down", "L up", "wheel 1"}, "Playback finished"},
        {"block changes nothing", find("abc", OnFound::Block), page, {"wheel 1"}, "Playback finished"},
        {"not found goes on", find("abc", OnFound::Click), RecognizedPage{}, {"wheel 1"}, "Playback finished"},
        {"not found stops", find("abc", OnFound::Click, 0, OnFail::Stop), RecognizedPage{}, {},
         "Playback interrupted: text \u201Cabc\u201D not found (action 1)"},
        {"empty query is never found", find(" ", OnFound::Click, 0, OnFail::Stop), page, {},
         "Playback interrupted: text \u201C \u201D not found (action 1)"},
        {"recognition error", find("abc", OnFound::Click), std::nullopt, {}, "Playback interrupted: engine broke"},
    };
    for (const Row& row : rows) {
        SetUp();
        platform.set_screen(screen_with({}));
        if (row.page) recognition.page = *row.page;
        else recognition.page = Failure{"engine broke"};
        play({row.wait, wheel(1)});
        EXPECT_EQ(events(), row.events) << row.name;
        EXPECT_EQ(status(), row.status) << row.name;
        EXPECT_EQ(recognition.recognize_calls, 1) << row.name; // timeout 0: one try
    }

    // As the fourth action, the template gets the number 4.
    SetUp();
    platform.set_screen(screen_with({}));
    play({wheel(1), wheel(1), wheel(1), find("abc", OnFound::Click, 0, OnFail::Stop)});
    EXPECT_EQ(status(), "Playback interrupted: text \u201Cabc\u201D not found (action 4)");
}

// SetUp leaves the recognizer with an empty page, so the early tries succeed as readings and find
// nothing.
TEST_F(DetectionWaits, TextTriesEvery200MsUntilTheTextAppears) {
    platform.set_screen(screen_with({}));
    // Lies between the tries at 400 and 600 ms, so the fourth reading is the first that can find
    // the text.
    at(500ms, [this] { recognition.page = RecognizedPage{{RecognizedWord{"abc", 40, 60, 80, 20}}}; });
    play({find("abc", OnFound::Move, 5000)});
    EXPECT_EQ(events(), Words{"@145,230"});
    EXPECT_EQ(recognition.recognize_calls, 4); // 0, 200, 400, 600 ms
}

TEST_F(DetectionWaits, TextWithoutARecognizerSaysRecognitionIsUnavailable) {
    // Replaces the fixture's engine by one that was given neither a recognizer nor audio devices.
    engine = Engine::create(platform, State{}).engine;
    platform.set_screen(screen_with({}));
    play({find("abc", OnFound::Move)});
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest of its wording free.
    EXPECT_EQ(status().rfind("Playback interrupted: Windows text recognition is not available", 0), 0u) << status();
}

// --- Sound --------------------------------------------------------------------------

TEST_F(DetectionWaits, SoundLevelWaitGoesOnWhenHeardOrAppliesOnFail) {
    at(300ms, [this] { audio->meter->readings.push_back({StreamCall::Ok, 0.7f}); });
    play({sound_level(0.5f, 0), wheel(1)});
    EXPECT_EQ(events(), Words{"wheel 1"});
    EXPECT_GE(platform.elapsed(), 300ms);
    EXPECT_LT(platform.elapsed(), 320ms); // polled every 15 ms

    SetUp();
    play({sound_level(0.5f, 400, OnFail::Stop)});
    EXPECT_EQ(status(), "Playback interrupted: no sound heard (action 1)");
    SetUp();
    play({sound_level(0.5f, 400, OnFail::Continue), wheel(1)});
    EXPECT_EQ(events(), Words{"wheel 1"});

    SetUp();
    audio->meter_error = "no device here";
    // sound_level() asks for Continue here, but that covers silence only; a meter that cannot be
    // opened ends the run with its own message.
    play({sound_level(0.5f, 400)});
    EXPECT_EQ(status(), "Playback interrupted: no device here");
}

TEST_F(DetectionWaits, RecordedSoundIsHeardWhenItPlays) {
    const std::vector<float> heard = testing::beeps(48000, 1000.0f, 3);
    Action::Sound wait;
    wait.source = SoundSource::Microphone; // a capture device delivers from the start, so frames align
    wait.specific = true;
    // The sample is made from the very samples played later, at the same rate, so a miss points to
    // the matching and not to the test's signal.
    wait.sample = encode_sound_sample(testing::frames_of(48000, heard));
    wait.match_level = 0.6f;
    wait.timeout_ms = 2000;
    // Makes a missed sound visible in the status, where Continue would reach wheel 1 just as a
    // match does.
    wait.on_fail = OnFail::Stop;
    at(300ms, [&] { queue_sound(heard); });
    play({Action{wait}, wheel(1)});
    EXPECT_EQ(status(), "Playback finished");
    EXPECT_EQ(events(), Words{"wheel 1"});
    // The packets are queued in one go at 300 ms, and the match must follow within 100 ms, long
    // before the limit of 2000 ms.
    EXPECT_LT(platform.elapsed(), 400ms);
    EXPECT_TRUE(audio->stream->dropped); // the capture is closed when the wait ends

    SetUp();
    wait.sample = "";
    play({Action{wait}});
    EXPECT_EQ(status(), "Playback interrupted: action 1: no recorded sound");
}

// At 705.6 and 768 kHz a 10 ms step is longer than the analyser's window. The sound
// comes in 46 ms packets, and a late read makes the loopback stream's fill-in 46 ms,
// so that steps end beyond what a read delivered.
TEST_F(DetectionWaits, RecordedSoundIsHeardAtRatesWhoseStepIsLongerThanTheWindow) {
    struct Row {
        std::uint32_t rate;
        SoundSource source;
    };
    // One rate for each source. A 10 ms step is 7680 frames at 768 kHz and 7056 frames at 705.6
    // kHz.
    const Row rows[] = {{768000, SoundSource::Computer}, {705600, SoundSource::Microphone}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        SetUp();
        // Set after SetUp, which makes new devices, and before play(). The 8 is the frame size,
        // two channels of 4 bytes, as queue_sound() packs them.
        audio->format = {SampleFormat::Float32, 2, 8, row.rate};
        const std::vector<float> heard = testing::beeps(row.rate, 1000.0f, 3);
        Action::Sound wait;
        wait.source = row.source;
        wait.specific = true;
        wait.sample = encode_sound_sample(testing::frames_of(row.rate, heard));
        wait.match_level = 0.6f;
        wait.timeout_ms = 2000;
        wait.on_fail = OnFail::Stop;
        // Moves the clock by 6 ms beyond the player's own sleeping, which makes its next read
        // late.
        at(100ms, [this] { platform.advance(6ms); });
        // A 46 ms packet holds 4.6 steps, so its end falls inside a step and the analysis has to
        // carry the remainder over to the next packet.
        at(300ms, [&] { queue_sound(heard, 46); });
        play({Action{wait}, wheel(1)});
        EXPECT_EQ(status(), "Playback finished");
        EXPECT_EQ(events(), Words{"wheel 1"});
        EXPECT_LT(platform.elapsed(), 400ms);
    }
}

// Mend: a vanished device used to read as silence, so a wait without a time limit
// would hang with no word; the run now ends with the source's no-device text.
TEST_F(DetectionWaits, AVanishedDeviceEndsTheSoundWaitWithTheNoDeviceText) {
    const std::string expected = "Playback interrupted: " + no_device_error(SoundSource::Computer);
    at(200ms, [this] { audio->meter->readings.push_back({StreamCall::DeviceLost, 0.0f}); });
    // Without a time limit nothing but the lost device can end this run, so a regression would
    // show as a test that hangs.
    play({sound_level(0.5f, 0)});
    EXPECT_EQ(status(), expected);
    EXPECT_LT(platform.elapsed(), 250ms);

    SetUp();
    Action::Sound specific;
    specific.specific = true;
    specific.sample = encode_sound_sample(testing::frames_of(48000, testing::beeps(48000, 1000.0f, 2)));
    at(200ms, [this] {
        // A wait for a recorded sound reads the capture stream, not the meter, so the loss has to
        // arrive there, here as a packet without data.
        audio->stream->packets.push_back(testing::ScriptedPacket{{}, 0, false, false, StreamCall::DeviceLost});
    });
    play({Action{specific}});
    EXPECT_EQ(status(), expected);
    EXPECT_LT(platform.elapsed(), 250ms);
}

TEST_F(DetectionWaits, SoundWithoutDevicesReportsNoDevice) {
    // An engine without audio devices. The wait has no limit, so it must report the missing device
    // at once instead of listening on.
    engine = Engine::create(platform, State{}).engine;
    play({sound_level(0.5f, 0)});
    EXPECT_EQ(status(), "Playback interrupted: " + no_device_error(SoundSource::Computer));
}

// --- Every wait: time limits and stops ----------------------------------------------

TEST_F(DetectionWaits, TimeLimitsAreNotScaledBySpeed) {
    struct Row {
        const char* name;
        Action wait;
        // The time between two tries plus a small margin: 150 + 10, 200 + 10 and 15 + 5 ms.
        Duration pause; // the longest the end may come after the limit
    };
    const Row rows[] = {
        {"image", image(OnFound::Move, 1000), 160ms},
        {"text", find("abc", OnFound::Move, 1000), 210ms},
        {"sound", sound_level(0.5f, 1000), 20ms},
    };
    for (const Row& row : rows) {
        for (const float speed : {0.1f, 10.0f}) {
            SetUp();
            platform.set_screen(screen_with({}));
            play({row.wait, wheel(1)}, {1, speed, false, 2.0f});
            EXPECT_EQ(events(), Words{"wheel 1"}) << row.name << " " << speed;
            EXPECT_GE(platform.elapsed(), 1000ms) << row.name << " " << speed;
            EXPECT_LE(platform.elapsed(), 1000ms + row.pause) << row.name << " " << speed;
        }
    }
}

TEST_F(DetectionWaits, AStopEndsEveryWaitWithinOnePause) {
    struct Row {
        const char* name;
        Action wait;
    };
    const Row rows[] = {
        {"image", image(OnFound::Move, 60'000)},
        {"text", find("abc", OnFound::Move, 60'000)},
        {"sound level without a limit", sound_level(0.5f, 0)},
    };
    for (const Row& row : rows) {
        SetUp();
        platform.set_screen(screen_with({}));
        // Far from the 60 s limits, so an early end can come only from the stop. The image wait
        // tries at 900 and next at 1050 ms; ending by 1020 ms shows that the stop cuts the pause
        // short and does not wait for the next try.
        stop_at(1000ms);
        play({row.wait, wheel(1)});
        EXPECT_EQ(status(), "Playback stopped") << row.name;
        // The wheel action after the wait must not run either.
        EXPECT_TRUE(events().empty()) << row.name;
        EXPECT_LE(platform.elapsed(), 1020ms) << row.name; // pauses sleep in steps of 10 ms
    }
}

} // namespace
} // namespace pentilay
