/*
 * Compares the one-line summary of an action, as shown in the table's value column, with its exact
 * expected text. The tests build rows of an action and its text and hand them to the fixture's
 * check, which asks summary with a fake platform that supplies the key names. The words come from
 * the current language, which is global state: one test installs a pack, and the fixture removes
 * it afterwards. Limits are covered as well, such as the lowest 32-bit number, text cut to 80
 * characters and actions with nothing in them.
 */
#include "app/action_summary.h"

#include "audio/sound_fingerprint.h"
#include "lang/current_language.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
const std::string picture = "iVBORw0KGgo="; // any non-empty text counts as a picture here

struct Row {
    const char* why;
    Action action;
    std::string summary;
};

// Gives each test a fresh platform, and makes sure that no language pack outlives the test that
// installed it.
class ActionSummary : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }
    // The language test makes a pack current that is local to its body, so the pointer must be
    // dropped before another test asks for words.
    void TearDown() override { make_current(nullptr); }

    // Goes on after a mismatch, so one run reports each wrong row of a table, by its why text.
    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) EXPECT_EQ(summary(row.action, platform), row.summary) << row.why;
    }

    testing::FakePlatform platform; // a US layout
};

// Sets only what the summaries vary; the other fields keep their defaults. The default time limit,
// for example, is what reads as "searched once" in the expected texts.
Action::Image image_of(std::uint32_t w, std::uint32_t h, float threshold, OnFound on_found) {
    Action::Image image;
    image.png = picture;
    image.w = w;
    image.h = h;
    image.threshold = threshold;
    image.on_found = on_found;
    return image;
}

// A hold time shows only where it has an effect: Click and Tap name it, while Double and Press
// drop the 300 and 50 ms they are given. The magnitude of the lowest scroll amount, 2147483648,
// does not fit into 32 signed bits, so it cannot be made by negating the amount in its own type.
TEST_F(ActionSummary, MouseAndKeyActionsNameTheirButtonsKeysAndModes) {
    check({
        {"plain click", {Action::Click{}}, "Left"},
        {"held click at a point", {Action::Click{MouseButton::Right, ClickMode::Click, Point{100, 200}, 200}},
         "Right \u2014 held 200 ms (100, 200)"},
        {"double click ignores the hold", {Action::Click{MouseButton::Middle, ClickMode::Double, {}, 300}},
         "Middle \u2014 double click"},
        {"press", {Action::Click{MouseButton::X1, ClickMode::Press, {}, 0}}, "Back button \u2014 pressed"},
        {"release at a point", {Action::Click{MouseButton::X2, ClickMode::Release, Point{-5, 7}, 0}},
         "Forward button \u2014 released (-5, 7)"},
        {"move at once", {Action::Move{10, 20, 0}}, "X: 10   Y: 20"},
        {"move over time", {Action::Move{10, -20, 500}}, "X: 10   Y: -20   (indirect, 500 ms)"},
        {"wheel up", {Action::Scroll{3}}, "3 notch(es) up"},
        {"no notches read as up", {Action::Scroll{0}}, "0 notch(es) up"},
        {"the lowest amount has a magnitude", {Action::Scroll{int32_min}}, "2147483648 notch(es) down"},
        {"keys in list order", {Action::Key{{0xA2, 'A'}, KeyMode::Tap, 0}}, "Left Ctrl + A"},
        {"no key", {Action::Key{{}, KeyMode::Tap, 0}}, "(no key)"},
        {"held tap", {Action::Key{{'A'}, KeyMode::Tap, 50}}, "A \u2014 held 50 ms"},
        {"press ignores the hold", {Action::Key{{'A'}, KeyMode::Press, 50}}, "A \u2014 pressed"},
        {"release", {Action::Key{{}, KeyMode::Release, 0}}, "(no key) \u2014 released"},
    });
}

// Two relative steps of 2147483647 add up to 4294967294 and two of -2147483648 to -4294967296,
// both beyond 32 bits. The length is the later of the two lists' last times: 40 ms from the points
// against 25 ms from the motion.
TEST_F(ActionSummary, PathsSumTheirMotionInSixtyFourBitsAndTakeTheLaterEndTime) {
    check({
        {"absolute points", {Action::Path{{{1, 2, 0}, {5, 5, 400}, {30, 40, 1000}}, {}}},
         "(1, 2) \u2192 (30, 40)   \u00B7 1 s"},
        {"relative motion is what plays",
         {Action::Path{{{0, 0, 0}, {9, 9, 40}}, {{int32_max, int32_min, 10}, {int32_max, int32_min, 25}}}},
         "camera moved by 4294967294 \u00D7 -4294967296   \u00B7 40 ms"},
        {"empty", {Action::Path{}}, ""},
    });
}

// The limit applies to the finished line, after a line break has become a space, the mark and
// another space.
TEST_F(ActionSummary, TypedTextIsOneLineOfAtMostEightyCharacters) {
    std::string long_ascii(200, 'x');
    // Each of these characters takes three bytes in UTF-8, so 80 of them are 240 bytes; a cut
    // after 80 bytes would split a character.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\u4E2D";
    std::string expected_wide;
    for (int i = 0; i < 80; ++i) expected_wide += "\u4E2D";
    // 79 letters leave room for one more character, so of the three that stand for the line break
    // only the first space stays, and the "b" is gone.
    std::string cut_in_mark(79, 'a');
    check({
        {"two lines", {Action::Text{"first\nsecond", 10}}, "first \u23CE second"},
        {"200 characters", {Action::Text{long_ascii, 10}}, std::string(80, 'x')},
        {"cut by characters, not bytes", {Action::Text{wide, 10}}, expected_wide},
        {"the line mark counts three characters", {Action::Text{cut_in_mark + "\nb", 10}}, cut_in_mark + " "},
        {"empty", {Action::Text{"", 10}}, ""},
    });
}

// A loop count of 0 means without end, and the random part of a wait is mentioned only when it is
// not 0.
TEST_F(ActionSummary, WaitsAndBlocks) {
    check({
        {"fixed wait", {Action::Wait{2000, 0}}, "2 s"},
        {"random part", {Action::Wait{1500, 500}}, "1 s 500 ms (+ up to 500 ms at random)"},
        {"repeat", {Action::LoopStart{3}}, "3 times in total"},
        {"endless loop", {Action::LoopStart{0}}, "Forever"},
        {"end", {Action::LoopEnd{}}, "End of the block"},
    });
}

TEST_F(ActionSummary, ImageWaitsShowSizeThresholdSearchAndWhatFollows) {
    Action::Image offset = image_of(40, 30, 0.85f, OnFound::Click);
    offset.offset = {5, -3};
    // 0.9f is stored slightly below 0.9, so the percentage has to be rounded: cutting off the
    // decimals of its exact value would give 89.
    Action::Image everything = image_of(10, 10, 0.9f, OnFound::DoubleClick);
    everything.any_color = true;
    everything.timeout_ms = 2000;
    everything.on_fail = OnFail::Stop;
    // Three entries, one of them without a picture: only the two with one are counted in the text.
    everything.others = {OtherImage{picture}, OtherImage{}, OtherImage{picture}};
    Action::Image random = image_of(8, 8, 1.0f, OnFound::Nothing);
    random.random = true;
    // With random set the offset is a spread to both sides, so its signs are dropped: -3 reads as
    // 3, and the lowest number as 2147483648.
    random.offset = {-3, int32_min};
    Action::Image no_offset = image_of(8, 8, 1.0f, OnFound::Move);
    // The block gets both an offset and the random flag on purpose, to show that neither reaches
    // the text when there is no point to aim at.
    Action::Image block = image_of(8, 8, 1.0f, OnFound::Block);
    block.offset = {5, 5};
    block.random = true;
    Action::Image exit_loop = image_of(8, 8, 0.5f, OnFound::ExitLoop);
    exit_loop.random = true;
    // Size, threshold and offset are kept, so the missing picture alone must replace the whole
    // summary.
    Action::Image no_picture = offset;
    no_picture.png.clear();
    check({
        {"the given example", {offset}, "40\u00D730 \u00B7 85 % \u00B7 searched once \u2192 click on it (+5, -3)"},
        {"every addition",
         {everything},
         "10\u00D710 \u00B7 90 % (any color) \u00B7 max 2 s \u2192 double-click \u00B7 otherwise stop  \u00B7 + 2 other "
         "image(s)"},
        {"random spread as magnitudes",
         {random},
         "8\u00D78 \u00B7 100 % \u00B7 searched once \u2192 continue (random \u00B13, \u00B12147483648)"},
        {"no offset", {no_offset}, "8\u00D78 \u00B7 100 % \u00B7 searched once \u2192 move the mouse there"},
        {"a block has no point to aim at", {block}, "8\u00D78 \u00B7 100 % \u00B7 searched once \u2192 play the actions inside"},
        {"nor has leaving the loop", {exit_loop}, "8\u00D78 \u00B7 50 % \u00B7 searched once \u2192 leave the loop"},
        {"no picture", {no_picture}, "No image"},
    });
}

TEST_F(ActionSummary, TextAndSoundWaits) {
    // 50 frames read as 500 ms in the expected text, so a frame stands for 10 ms. Their content
    // does not matter here; the length is taken from the encoded sample.
    const std::string sample = encode_sound_sample(std::vector<SoundFrame>(50));
    check({
        {"found text", {Action::FindText{"OK", 0, OnFound::Click, {}, OnFail::Continue}},
         "\u201COK\u201D \u00B7 searched once \u2192 click on it"},
        {"braces in the text stay as they are", {Action::FindText{"Save {}", 1000, OnFound::Nothing, {}, OnFail::Stop}},
         "\u201CSave {}\u201D \u00B7 max 1 s \u2192 continue \u00B7 otherwise stop"},
        {"level", {Action::Sound{SoundSource::Computer, 0.1f, false, "", 0.6f, 0, OnFail::Continue}},
         "Computer sound \u2265 10 % \u00B7 no time limit"},
        {"level with a limit", {Action::Sound{SoundSource::Microphone, 0.25f, false, "", 0.6f, 5000, OnFail::Continue}},
         "Microphone \u2265 25 % \u00B7 max 5 s"},
        {"recorded sound", {Action::Sound{SoundSource::Computer, 0.1f, true, sample, 0.6f, 0, OnFail::Continue}},
         "Computer sound \u00B7 recorded sound (500 ms) \u2265 60 % \u00B7 no time limit"},
        {"nothing recorded yet", {Action::Sound{SoundSource::Microphone, 0.1f, true, "", 0.6f, 0, OnFail::Continue}},
         "Microphone \u00B7 no sound recorded"},
    });
}

// Path and arguments are joined by one space and then trimmed at the ends, so " x.exe" and "a  "
// give "x.exe a". Without a path the arguments are not shown either. A note must not pass through
// formatting, which would turn "{{x}}" into "{x}".
TEST_F(ActionSummary, ProgramsAndNotes) {
    check({
        {"path only", {Action::Run{"notepad.exe", ""}}, "notepad.exe"},
        {"path and arguments", {Action::Run{"C:\\a b\\x.exe", "--go"}}, "C:\\a b\\x.exe --go"},
        {"spaces at both ends", {Action::Run{" x.exe", "a  "}}, "x.exe a"},
        {"no program", {Action::Run{"", "a"}}, "No program"},
        {"a note is shown verbatim", {Action::Comment{"{} 100% {{x}} \u2014 %s"}}, "{} 100% {{x}} \u2014 %s"},
    });
}

TEST_F(ActionSummary, WordsFollowTheCurrentLanguageAndPunctuationDoesNot) {
    // The English text is the key of an entry. "{} gehalten" puts the number before the word, so
    // the value must be filled in after the translation; the dash and the brackets are not in the
    // pack and stay.
    Pack pack{"Pentilay", "de", "Deutsch", {{"Left", "Links"}, {"held {}", "{} gehalten"}}};
    make_current(&pack);
    EXPECT_EQ(summary({Action::Click{MouseButton::Left, ClickMode::Click, Point{1, 2}, 200}}, platform),
              "Links \u2014 200 ms gehalten (1, 2)");
}

} // namespace
} // namespace pentilay
