/*
 * Collects decoded float buffers as mono samples up to a fixed cap, then turns the samples into
 * the stored fingerprint text through analysis, trimming and encoding.
 */
#include "audio/sound_file.h"

#include "audio/audio_capture.h"
#include "audio/sound_analyser.h"
#include "audio/sound_fingerprint.h"

#include <algorithm>

namespace pentilay {

unsigned sound_file_channels(std::uint32_t reported) { return reported == 0 ? 1u : reported; }

std::uint32_t sound_file_rate(std::uint32_t reported) { return std::max(reported, sound_file_min_rate); }

SoundFileSamples::SoundFileSamples(unsigned channels, std::uint32_t rate)
    : channels_(sound_file_channels(channels)), rate_(sound_file_rate(rate)),
      cap_(std::size_t{rate_} * sound_file_max_seconds) {}

bool SoundFileSamples::append(std::span<const std::uint8_t> bytes) {
    if (full()) return false;
    // Four bytes per float sample, so a stereo frame takes 8 bytes and a 20-byte buffer gives two
    // frames. The 4 bytes left over are not carried into the next call.
    const MixFormat format{SampleFormat::Float32, channels_, channels_ * 4u, rate_};
    // The first 60 s exactly, however long the last buffer is.
    const std::size_t wanted = std::min<std::size_t>(bytes.size() / format.block_align, cap_ - samples_.size());
    decode_mono_samples(bytes, static_cast<std::uint32_t>(wanted), format, samples_);
    return !full();
}

Result<std::string> sound_sample_from_samples(std::span<const float> samples, std::uint32_t rate) {
    SoundAnalyser analyser(sound_file_rate(rate));
    std::vector<SoundFrame> frames;
    // Only complete windows give frames. At 8000 Hz a window is 512 samples, so anything shorter
    // yields none and trim_recording fails.
    analyser.push(samples, frames);
    Result<SoundFingerprint> trimmed = trim_recording(frames);
    if (!trimmed) return Failure{trimmed.error()};
    return encode_sound_sample(trimmed.value());
}

} // namespace pentilay
