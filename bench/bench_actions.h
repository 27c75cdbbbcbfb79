/*
 * Builds synthetic action lists purely from the arguments, so equal arguments give equal lists and
 * timings stay comparable between runs. One builder derives each action's values from its index;
 * the other walks a cursor with a small generator that restarts from a fixed seed on each call.
 * Neither keeps state between calls, and the caller owns the returned list.
 */
#pragma once
// Large lists of actions for the benchmarks: every kind in turn, and recorded paths.
// Plain C++, so that the timing programs under Wine use them too.

#include "model/action.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pentilay::bench {

// `count` actions of every kind in turn, with values that vary along the list.
inline ActionList mixed_actions(std::size_t count) {
    ActionList actions;
    actions.reserve(count);
    // The loop tests the list's size, not i, so a kind without a case below would be skipped and
    // the list would still reach `count`.
    for (std::uint32_t i = 0; actions.size() < count; ++i) {
        const std::int32_t n = static_cast<std::int32_t>(i);
        switch (static_cast<ActionKind>(i % kActionKindCount)) {
        case ActionKind::Click:
            actions.push_back({Action::Click{MouseButton::Left, ClickMode::Click, Point{n % 1920, n % 1080}, 0}});
            break;
        case ActionKind::Move: actions.push_back({Action::Move{n % 2560, -(n % 300), i % 500}}); break;
        case ActionKind::Scroll: actions.push_back({Action::Scroll{(n % 7) - 3}}); break;
        case ActionKind::Path: {
            Action::Path path;
            // Six points drifting right and up over 80 ms: n = 1003 gives (3, 400) at 0 up to (18,
            // 395) at 80.
            for (std::int32_t p = 0; p < 6; ++p) path.points.push_back({n % 1000 + p * 3, 400 - p, static_cast<std::uint32_t>(p * 16)});
            actions.push_back({path});
            break;
        }
        case ActionKind::Key: actions.push_back({Action::Key{{0x11, static_cast<std::uint16_t>(0x41 + i % 26)}, KeyMode::Tap, 20}}); break;
        case ActionKind::Text: actions.push_back({Action::Text{"Hello, world " + std::to_string(i) + " \"quoted\"", 10}}); break;
        case ActionKind::Wait: actions.push_back({Action::Wait{i % 5000, i % 3 == 0 ? 250u : 0u}}); break;
        case ActionKind::Image: {
            Action::Image image;
            // Every image shares this short text; the history benchmark replaces it with large,
            // distinct ones.
            image.png = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEklEQVR4nGNgYGD4z8DAwMAAAAUEAQEH";
            image.w = 2;
            image.h = 2;
            image.threshold = 0.85f;
            image.timeout_ms = 5000;
            image.on_found = OnFound::Click;
            image.others.push_back({"", 0, 0, OnFound::Nothing, Then::go_to(3)});
            actions.push_back({image});
            break;
        }
        case ActionKind::FindText: actions.push_back({Action::FindText{"Save", 3000, OnFound::Click, {0, 0}, OnFail::Stop}}); break;
        case ActionKind::Sound: {
            Action::Sound sound;
            sound.level = 0.3f + static_cast<float>(i % 10) / 100.0f;
            sound.timeout_ms = 10000;
            actions.push_back({sound});
            break;
        }
        // Indices divisible by 10 give a count of 0, an endless loop; callers that need a walk
        // through the whole list change it to 2.
        case ActionKind::LoopStart: actions.push_back({Action::LoopStart{i % 10}}); break;
        case ActionKind::LoopEnd: actions.push_back({Action::LoopEnd{}}); break;
        case ActionKind::Run: actions.push_back({Action::Run{"C:\\Windows\\notepad.exe", "C:\\notes.txt"}}); break;
        case ActionKind::Comment: actions.push_back({Action::Comment{"next step"}}); break;
        }
    }
    return actions;
}

// What a recorded macro mostly is: `count` mouse paths of `points` points each, the
// cursor wandering over a 1920 x 1080 screen, 16 ms apart.
inline ActionList recorded_paths(std::size_t count, std::size_t points) {
    ActionList actions;
    actions.reserve(count);
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by design. The low bits of such a generator repeat
    // quickly, so they are shifted out. `range` must not be 0. The first draw, next(1920), gives
    // 540.
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (std::size_t i = 0; i < count; ++i) {
        Action::Path path;
        auto x = static_cast<std::int32_t>(next(1920));
        auto y = static_cast<std::int32_t>(next(1080));
        for (std::size_t p = 0; p < points; ++p) {
            // The cast comes before the subtraction so that steps run from -20 to 20 instead of
            // wrapping; at x = 1910 a step of 15 is clamped to 1919.
            x = std::clamp(x + static_cast<std::int32_t>(next(41)) - 20, 0, 1919);
            y = std::clamp(y + static_cast<std::int32_t>(next(41)) - 20, 0, 1079);
            path.points.push_back({x, y, static_cast<std::uint32_t>(p * 16)});
        }
        actions.push_back({path});
    }
    return actions;
}

} // namespace pentilay::bench
