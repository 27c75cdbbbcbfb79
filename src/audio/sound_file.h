#pragma once
// A sound file turned into a Sound action's fingerprint. The system decodes the file
// into buffers of interleaved 32-bit float frames (src/win/sound_file_reader.*); what
// happens to those buffers is here, so that it is tested natively:
//
//   channels: 0 counts as 1        rate: at least 8000
//   each buffer: whole frames only (a partial last frame is dropped), each frame's
//                channels averaged into one mono sample
//   at most the first 60 s: reading stops once rate x 60 samples are held
//   then: SoundAnalyser for the rate -> trim_recording -> encode_sound_sample

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pentilay {

inline constexpr std::uint32_t sound_file_min_rate = 8000;
inline constexpr std::uint32_t sound_file_max_seconds = 60;

// The channel count and rate that the decoded file is read with.
unsigned sound_file_channels(std::uint32_t reported);
std::uint32_t sound_file_rate(std::uint32_t reported);

// Mono samples collected from a file, up to the first 60 s.
class SoundFileSamples {
public:
    SoundFileSamples(unsigned channels, std::uint32_t rate);

    // Appends one buffer of interleaved float frames (the bytes as the system holds
    // them, little-endian); false once the 60 s are full, when reading may stop.
    bool append(std::span<const std::uint8_t> bytes);

    bool full() const { return samples_.size() >= cap_; }
    std::uint32_t rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    unsigned channels_;
    std::uint32_t rate_;
    std::size_t cap_;
    std::vector<float> samples_;
};

// The stored `sample` text of the sound: analysed at `rate`, trimmed to its loud part.
// A trimming failure is trim_recording's text.
Result<std::string> sound_sample_from_samples(std::span<const float> samples, std::uint32_t rate);

} // namespace pentilay
