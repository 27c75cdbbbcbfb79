// What listening for a recorded sound costs: 60 s of 48 kHz stereo float packets, 10 ms
// each as the capture hands them over, decoded to mono, analysed into frames and
// matched against a 10 s fingerprint (1000 frames). The counter per_s_of_sound is the
// time one core spends per second of sound (goal: under 10 ms, 1 %).

#include "audio/audio_capture.h"
#include "audio/sound_analyser.h"
#include "audio/sound_fingerprint.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace pentilay {
namespace {

constexpr std::uint32_t rate = 48000;
constexpr int seconds = 60;
const MixFormat stereo_float{SampleFormat::Float32, 2, 8, rate};

// Tones that change every 250 ms over a little noise, so that no window is flat.
float signal_at(std::size_t i, std::minstd_rand& noise) {
    const double t = static_cast<double>(i) / rate;
    const double frequency = 300.0 + 250.0 * static_cast<double>((i / (rate / 4)) % 11);
    const double jitter = std::uniform_real_distribution<double>(-0.01, 0.01)(noise);
    return static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * frequency * t) + jitter);
}

std::vector<std::uint8_t> stereo_packets() {
    std::minstd_rand noise(7);
    std::vector<std::uint8_t> bytes(std::size_t{rate} * seconds * stereo_float.block_align);
    for (std::size_t i = 0; i < std::size_t{rate} * seconds; ++i) {
        const float left = signal_at(i, noise);
        const float right = 0.5f * left;
        std::memcpy(&bytes[i * 8], &left, 4);
        std::memcpy(&bytes[i * 8 + 4], &right, 4);
    }
    return bytes;
}

std::vector<SoundFrame> fingerprint_of(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> mono;
    decode_mono_samples(bytes, rate * 11, stereo_float, mono);
    SoundAnalyser analyser(rate);
    std::vector<SoundFrame> frames;
    analyser.push(mono, frames);
    frames.resize(max_fingerprint_frames);
    return frames;
}

void count_seconds_of_sound(benchmark::State& state) {
    state.counters["per_s_of_sound"] = benchmark::Counter(static_cast<double>(state.iterations()) * seconds,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the player's listening loop over the whole minute, one 10 ms packet at a time.
template <bool analyse, bool match> void listen(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = stereo_packets();
    const std::vector<SoundFrame> fingerprint = fingerprint_of(bytes);
    const std::uint32_t packet_frames = rate / 100;
    const std::size_t packet_bytes = std::size_t{packet_frames} * stereo_float.block_align;
    std::vector<float> samples;
    std::vector<SoundFrame> frames;
    std::vector<SoundFrame> analysed;
    {
        std::vector<float> mono;
        decode_mono_samples(bytes, rate * seconds, stereo_float, mono);
        SoundAnalyser analyser(rate);
        analyser.push(mono, analysed);
    }
    for (auto _ : state) {
        SoundAnalyser analyser(rate);
        SoundMatcher matcher(fingerprint);
        float best = 0;
        if constexpr (analyse) {
            for (std::size_t offset = 0; offset + packet_bytes <= bytes.size(); offset += packet_bytes) {
                samples.clear();
                frames.clear();
                decode_mono_samples({bytes.data() + offset, packet_bytes}, packet_frames, stereo_float, samples);
                analyser.push(samples, frames);
                if constexpr (match) {
                    for (const SoundFrame& frame : frames) best = std::max(best, matcher.push(frame));
                }
            }
        } else {
            for (const SoundFrame& frame : analysed) best = std::max(best, matcher.push(frame));
        }
        benchmark::DoNotOptimize(best);
        if constexpr (match) {
            if (best < 0.99f) state.SkipWithError("the fingerprint was not found in its own sound");
        }
    }
    count_seconds_of_sound(state);
}

void BM_DecodeAnalyseAndMatch(benchmark::State& state) { listen<true, true>(state); }
void BM_DecodeAndAnalyse(benchmark::State& state) { listen<true, false>(state); }
void BM_MatchFrames(benchmark::State& state) { listen<false, true>(state); }

BENCHMARK(BM_DecodeAnalyseAndMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndAnalyse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pentilay
