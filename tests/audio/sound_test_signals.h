#pragma once
// Test sounds: tones and beeps as mono samples, and their frames.

#include "audio/sound_analyser.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pentilay::testing {

inline std::vector<float> tone(std::uint32_t rate, float frequency, float amplitude, float seconds) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * t));
    }
    return samples;
}

// `count` beeps of `frequency`, each `on` seconds of tone then `off` seconds of silence.
inline std::vector<float> beeps(std::uint32_t rate, float frequency, int count, float on = 0.1f, float off = 0.1f) {
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) {
        const std::vector<float> beep = tone(rate, frequency, 0.5f, on);
        samples.insert(samples.end(), beep.begin(), beep.end());
        samples.resize(samples.size() + static_cast<std::size_t>(off * static_cast<float>(rate)), 0.0f);
    }
    return samples;
}

inline std::vector<SoundFrame> frames_of(std::uint32_t rate, const std::vector<float>& samples) {
    SoundAnalyser analyser(rate);
    std::vector<SoundFrame> frames;
    analyser.push(samples, frames);
    return frames;
}

} // namespace pentilay::testing
