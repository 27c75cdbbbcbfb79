/*
 * Turns one action into a line of display text. summary switches on the action's kind and hands
 * the matching alternative to a helper, which fills a template with translated words, durations
 * and numbers. The helpers keep no state; several start from a base phrase and append details only
 * when the fields behind them are set. Missing content gives a placeholder phrase or an empty
 * string rather than an error.
 */
#include "app/action_summary.h"

#include "app/duration_estimate.h"
#include "app/value_format.h"
#include "audio/sound_fingerprint.h"
#include "engine/key_names.h"
#include "lang/tr.h"
#include "lang/utf8.h"

#include <cstdlib>

namespace pentilay {

namespace {

constexpr std::size_t text_summary_characters = 80;

// A signed number with its sign always shown: "+5", "-3", "+0".
std::string signed_text(std::int32_t value) {
    // A negative number already brings its minus sign from to_string, so only zero and above need
    // one added.
    return value < 0 ? std::to_string(value) : "+" + std::to_string(value);
}

// The magnitude of an int32 in 64 bits, so that INT32_MIN has one.
std::int64_t magnitude(std::int32_t value) { return std::llabs(static_cast<std::int64_t>(value)); }

// "{:.0} %" of a 0-to-1 fraction.
std::string percent(float fraction) { return format_fixed(static_cast<double>(fraction) * 100.0, 0) + " %"; }

// "{} — {}": what was done, then how.
std::string with_detail(const std::string& text, std::string_view detail) {
    return fill_placeholders("{} — {}", {text, detail});
}

std::string held_text(std::uint32_t hold_ms) { return trf("held {}", {format_duration_ms(hold_ms)}); }

// Built in order: button, then mode, then position. A release at (5, 7) reads as the button name,
// " — released", then " (5, 7)". hold_ms is shown in Click mode only.
std::string click_summary(const Action::Click& click) {
    std::string text(mouse_button_name(click.button));
    switch (click.mode) {
    case ClickMode::Click:
        if (click.hold_ms != 0) text = with_detail(text, held_text(click.hold_ms));
        break;
    case ClickMode::Double: text = with_detail(text, tr("double click")); break;
    case ClickMode::Press: text = with_detail(text, tr("pressed")); break;
    case ClickMode::Release: text = with_detail(text, tr("released")); break;
    }
    if (click.pos) text = fill_placeholders("{} ({}, {})", {text, click.pos->x, click.pos->y});
    return text;
}

std::string move_summary(const Action::Move& move) {
    if (move.duration_ms == 0) return fill_placeholders("X: {}   Y: {}", {move.x, move.y});
    return fill_placeholders("X: {}   Y: {}   ({}, {})",
                             {move.x, move.y, tr("indirect"), format_duration_ms(move.duration_ms)});
}

std::string scroll_summary(const Action::Scroll& scroll) {
    // The direction word carries the sign, so -3 reads "3 notch(es) down"; zero counts as up.
    return fill_placeholders("{} {}", {magnitude(scroll.amount),
                                       scroll.amount >= 0 ? tr("notch(es) up") : tr("notch(es) down")});
}

std::string path_summary(const Action::Path& path) {
    const std::string duration = format_duration_ms(path_duration_ms(path));
    if (!path.rel.empty()) {
        // Relative steps take precedence over points and are summed to a net movement, so opposite
        // steps cancel: (5, 0) and (-2, 3) give 3 × 3. The sums are 64-bit to leave room for long
        // paths.
        std::int64_t dx = 0, dy = 0;
        for (const PathPoint& step : path.rel) {
            dx += step.x;
            dy += step.y;
        }
        return fill_placeholders("{}   · {}", {trf("camera moved by {} × {}", {dx, dy}), duration});
    }
    // front() and back() need at least one point; a path with neither kind of data shows nothing,
    // not even its duration.
    if (path.points.empty()) return {};
    const PathPoint& first = path.points.front();
    const PathPoint& last = path.points.back();
    return fill_placeholders("({}, {}) → ({}, {})   · {}", {first.x, first.y, last.x, last.y, duration});
}

std::string key_summary(const Action::Key& key, const Platform& platform) {
    std::string text;
    for (const std::uint16_t code : key.keys) {
        if (!text.empty()) text += " + ";
        text += key_name(platform, code);
    }
    // Set before the mode is added, so an empty combination can still read "(no key) — pressed".
    if (key.keys.empty()) text = tr("(no key)");
    switch (key.mode) {
    case KeyMode::Tap:
        if (key.hold_ms != 0) text = with_detail(text, held_text(key.hold_ms));
        break;
    case KeyMode::Press: text = with_detail(text, tr("pressed")); break;
    case KeyMode::Release: text = with_detail(text, tr("released")); break;
    }
    return text;
}

// Line feeds become " ⏎ " and the result is cut to 80 characters, without building
// more than that from a long text.
std::string text_summary(const Action::Text& typed) {
    // Three pieces of one character each, so the limit can fall inside the mark: a line feed met
    // after 79 characters adds only the first space.
    static constexpr std::string_view line_feed_mark[] = {" ", "\u23CE", " "};
    std::string out;
    std::size_t characters = 0;
    std::string_view rest = typed.text;
    // Each pass adds at least one character to the count, so the loop ends after at most 80 passes
    // however long the text is.
    while (!rest.empty() && characters < text_summary_characters) {
        if (rest.front() == '\n') {
            for (std::size_t i = 0; i < 3 && characters < text_summary_characters; ++i, ++characters) {
                out += line_feed_mark[i];
            }
            rest.remove_prefix(1);
            continue;
        }
        // Steps by a whole UTF-8 character, so the cut never splits a multi-byte sequence that is
        // well formed.
        const std::size_t size = utf8_prefix_size(rest, 1);
        out += rest.substr(0, size);
        rest.remove_prefix(size);
        ++characters;
    }
    return out;
}

std::string wait_summary(const Action::Wait& wait) {
    if (wait.random_ms == 0) return format_duration_ms(wait.ms);
    return trf("{} (+ up to {} at random)", {format_duration_ms(wait.ms), format_duration_ms(wait.random_ms)});
}

std::string image_summary(const Action::Image& image) {
    // Without a main picture nothing else is described, not even the other images.
    if (image.png.empty()) return std::string(tr("No image"));
    // Brings its own leading space because the template puts it directly after the percentage;
    // when off, it leaves no gap.
    const std::string any_color = image.any_color ? fill_placeholders(" ({})", {tr("any color")}) : std::string();
    std::string text = fill_placeholders("{}×{} · {}{} · {} → {}",
                                         {image.w, image.h, percent(image.threshold), any_color,
                                          timeout_text(image.timeout_ms), on_found_name(image.on_found)});
    const bool aims = image.on_found == OnFound::Move || image.on_found == OnFound::Click ||
                      image.on_found == OnFound::DoubleClick || image.on_found == OnFound::RightClick;
    // With random set, the offset is shown as a range, so (-5, 3) reads "±5, ±3"; otherwise it is
    // a fixed shift and reads "(-5, +3)". The range is also shown for OnFound::Nothing, the fixed
    // shift only for the outcomes in aims, and a zero shift is left out.
    if ((aims || image.on_found == OnFound::Nothing) && image.random) {
        text += fill_placeholders(" ({} ±{}, ±{})",
                                  {tr("random"), magnitude(image.offset.x), magnitude(image.offset.y)});
    } else if (aims && image.offset != Point{}) {
        text += fill_placeholders(" ({}, {})", {signed_text(image.offset.x), signed_text(image.offset.y)});
    }
    if (image.on_fail == OnFail::Stop) text += fill_placeholders(" · {}", {tr("otherwise stop")});
    std::size_t pictures = 0;
    // Entries without a picture are not counted: three others with one empty give "+ 2".
    for (const OtherImage& other : image.others) pictures += other.png.empty() ? 0 : 1;
    if (pictures > 0) text += fill_placeholders("  · {}", {trf("+ {} other image(s)", {pictures})});
    return text;
}

std::string find_text_summary(const Action::FindText& find) {
    std::string text = fill_placeholders("\u201C{}\u201D · {} → {}",
                                         {find.text, timeout_text(find.timeout_ms), on_found_name(find.on_found)});
    if (find.on_fail == OnFail::Stop) text += fill_placeholders(" · {}", {tr("otherwise stop")});
    return text;
}

std::string sound_summary(const Action::Sound& sound) {
    const std::string_view source = sound.source == SoundSource::Microphone ? tr("Microphone") : tr("Computer sound");
    const std::string limit = sound.timeout_ms == 0 ? std::string(tr("no time limit"))
                                                    : trf("max {}", {format_duration_ms(sound.timeout_ms)});
    // A sound that is not specific is judged by its level alone; the later forms describe a
    // recorded sample and use match_level instead.
    if (!sound.specific) return fill_placeholders("{} ≥ {} · {}", {source, percent(sound.level), limit});
    if (sound.sample.empty()) return fill_placeholders("{} · {}", {source, tr("no sound recorded")});
    // Each frame counts as 10 ms, so 150 frames show as 1500 ms. The count is widened before the
    // multiplication so that it cannot overflow 32 bits.
    const std::uint64_t length_ms = 10 * static_cast<std::uint64_t>(sound_sample_frame_count(sound.sample));
    return fill_placeholders("{} · {} ({}) ≥ {} · {}", {source, tr("recorded sound"), format_duration_ms(length_ms),
                                                        percent(sound.match_level), limit});
}

std::string run_summary(const Action::Run& run) {
    if (run.path.empty()) return std::string(tr("No program"));
    // Empty args leave a trailing space here, which the trimming below removes.
    const std::string joined = run.path + " " + run.args;
    const std::size_t first = joined.find_first_not_of(' ');
    // The result is empty when the path and args hold only spaces; substr would throw if given
    // npos as its start.
    if (first == std::string::npos) return {};
    // The + 1 counts both ends: for "  a b ", first is 2 and the last non-space is 4, giving
    // length 3.
    return joined.substr(first, joined.find_last_not_of(' ') - first + 1);
}

} // namespace

// kind() must agree with the alternative held in value, or std::get throws.
std::string summary(const Action& action, const Platform& platform) {
    switch (action.kind()) {
    case ActionKind::Click: return click_summary(std::get<Action::Click>(action.value));
    case ActionKind::Move: return move_summary(std::get<Action::Move>(action.value));
    case ActionKind::Scroll: return scroll_summary(std::get<Action::Scroll>(action.value));
    case ActionKind::Path: return path_summary(std::get<Action::Path>(action.value));
    case ActionKind::Key: return key_summary(std::get<Action::Key>(action.value), platform);
    case ActionKind::Text: return text_summary(std::get<Action::Text>(action.value));
    case ActionKind::Wait: return wait_summary(std::get<Action::Wait>(action.value));
    case ActionKind::Image: return image_summary(std::get<Action::Image>(action.value));
    case ActionKind::FindText: return find_text_summary(std::get<Action::FindText>(action.value));
    case ActionKind::Sound: return sound_summary(std::get<Action::Sound>(action.value));
    case ActionKind::LoopStart: {
        const std::uint32_t count = std::get<Action::LoopStart>(action.value).count;
        // A count of zero means no limit, not zero passes.
        return count == 0 ? std::string(tr("Forever")) : trf("{} times in total", {count});
    }
    case ActionKind::LoopEnd: return std::string(tr("End of the block"));
    case ActionKind::Run: return run_summary(std::get<Action::Run>(action.value));
    // Returned with any line breaks it holds; the action table flattens and shortens it when
    // drawing.
    case ActionKind::Comment: return std::get<Action::Comment>(action.value).text;
    }
    // Reached only for a kind outside the cases above. With no default label, a compiler can warn
    // when a new kind lacks a case.
    return {};
}

} // namespace pentilay
