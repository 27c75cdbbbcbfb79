#include "audio/sound_fingerprint.h"

#include "lang/tr.h"
#include "vision/base64.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pentilay {

// --- Largest values ------------------------------------------------------------------

float max_with(std::span<const float> values, float start) {
    float largest = start;
    for (const float v : values) {
        if (v > largest) largest = v; // a NaN compares false and is skipped
    }
    return largest;
}

float max_of_slice(std::span<const float> values) { return max_with(values, std::numeric_limits<float>::lowest()); }

float max_of_frames(std::span<const SoundFrame> frames) {
    float largest = std::numeric_limits<float>::lowest();
    for (const SoundFrame& frame : frames) largest = max_with(frame, largest);
    return largest;
}

// --- Trimming ------------------------------------------------------------------------

namespace {

constexpr float silence_db = -85.0f;   // a peak below this heard nothing
constexpr float loud_part_db = 30.0f;  // the loud part: frames within this of the peak
constexpr std::size_t margin_frames = 8;
constexpr std::size_t min_fingerprint_frames = 5;

} // namespace

Result<SoundFingerprint> trim_recording(std::span<const SoundFrame> frames) {
    const float peak = max_of_frames(frames);
    if (frames.size() < 3 || peak < silence_db) {
        return Failure{std::string(tr("No sound was heard. Start the recording, then play the sound."))};
    }
    const float threshold = peak - loud_part_db;
    const auto loud = [&](const SoundFrame& frame) { return max_of_slice(frame) > threshold; };
    const auto first = static_cast<std::size_t>(std::find_if(frames.begin(), frames.end(), loud) - frames.begin());
    const auto last =
        frames.size() - 1 - static_cast<std::size_t>(std::find_if(frames.rbegin(), frames.rend(), loud) - frames.rbegin());
    const std::size_t begin = first >= margin_frames ? first - margin_frames : 0;
    const std::size_t end = std::min(last + margin_frames, frames.size() - 1) + 1;
    const std::size_t kept = std::min(end - begin, max_fingerprint_frames);
    if (kept < min_fingerprint_frames) return Failure{std::string(tr("The sound is too short."))};
    return SoundFingerprint(frames.begin() + static_cast<std::ptrdiff_t>(begin),
                            frames.begin() + static_cast<std::ptrdiff_t>(begin + kept));
}

// --- Stored form ---------------------------------------------------------------------

namespace {

constexpr std::uint8_t sample_version = 1;

std::uint8_t level_byte(float db) {
    if (std::isnan(db)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round((db + 140.0f) * 2.0f), 0.0f, 255.0f));
}

} // namespace

std::string encode_sound_sample(std::span<const SoundFrame> frames) {
    std::vector<std::uint8_t> bytes{sample_version, static_cast<std::uint8_t>(sound_band_count)};
    bytes.reserve(2 + frames.size() * sound_band_count);
    for (const SoundFrame& frame : frames) {
        for (const float db : frame) bytes.push_back(level_byte(db));
    }
    return encode_base64(bytes.data(), bytes.size());
}

std::optional<std::vector<SoundFrame>> decode_sound_sample(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = decode_base64(text);
    if (!bytes || bytes->size() < 2 || (*bytes)[0] != sample_version || (*bytes)[1] != sound_band_count) {
        return std::nullopt;
    }
    const std::size_t count = (bytes->size() - 2) / sound_band_count;
    if (count == 0) return std::nullopt;
    std::vector<SoundFrame> frames(count);
    for (std::size_t f = 0; f < count; ++f) {
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            frames[f][b] = static_cast<float>((*bytes)[2 + f * sound_band_count + b]) * 0.5f - 140.0f;
        }
    }
    return frames;
}

std::size_t sound_sample_frame_count(std::string_view text) {
    if (text.size() < 4 || text.size() % 4 != 0) return 0;
    const std::optional<std::vector<std::uint8_t>> head = decode_base64(text.substr(0, 4));
    if (!head || head->size() < 2 || (*head)[0] != sample_version || (*head)[1] != sound_band_count) return 0;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    const std::size_t bytes = text.size() / 4 * 3 - padding;
    return (bytes - 2) / sound_band_count;
}

// --- Matching ------------------------------------------------------------------------
// The loops run band by band inside each frame with one accumulator per band, so the
// compiler can keep the 24 sums in vector registers without reordering any sum.

namespace {

constexpr float floor_below_peak_db = 45.0f;
// The range the stored form holds (bytes 0 to 255). The matcher compares every level
// within it, so that a fingerprint read back from its text, whose loud bands were cut
// at -12.5 dB, still matches the sound it was recorded from.
constexpr float lowest_stored_db = -140.0f;
constexpr float highest_stored_db = -12.5f;
constexpr float flat_norm = 0.001f;
using BandSums = std::array<float, sound_band_count>;

float sum_of(const BandSums& sums) {
    float total = 0;
    for (const float s : sums) total += s;
    return total;
}

float stored_range(float db) { return std::clamp(db, lowest_stored_db, highest_stored_db); }

// Writes the frames, in the stored range and floored at their peak minus 45 dB, less
// each band's mean, into `out`; returns their norm, or 0 when they are silent or flat.
float centre_frames(const float* values, std::size_t frames, float* out) {
    BandSums peaks;
    peaks.fill(std::numeric_limits<float>::lowest());
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const float v = stored_range(values[f * sound_band_count + b]);
            peaks[b] = v > peaks[b] ? v : peaks[b];
        }
    }
    const float peak = max_of_slice(peaks);
    if (frames == 0 || peak < silence_db) return 0;
    const float floor = peak - floor_below_peak_db;

    BandSums means{};
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const float v = stored_range(values[f * sound_band_count + b]);
            means[b] += v > floor ? v : floor; // a NaN takes the floor
        }
    }
    for (float& mean : means) mean /= static_cast<float>(frames);

    BandSums squares{};
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const float v = stored_range(values[f * sound_band_count + b]);
            const float c = (v > floor ? v : floor) - means[b];
            out[f * sound_band_count + b] = c;
            squares[b] += c * c;
        }
    }
    const float norm = std::sqrt(sum_of(squares));
    return norm < flat_norm ? 0 : norm;
}

} // namespace

SoundMatcher::SoundMatcher(std::span<const SoundFrame> fingerprint)
    : length_(fingerprint.size()), template_(length_ * sound_band_count, 0.0f),
      ring_(2 * length_ * sound_band_count, 0.0f), work_(length_ * sound_band_count, 0.0f) {
    const float norm = centre_frames(fingerprint.empty() ? nullptr : fingerprint.front().data(), length_,
                                     template_.data());
    usable_ = norm > 0;
    if (!usable_) {
        std::fill(template_.begin(), template_.end(), 0.0f);
        return;
    }
    for (float& v : template_) v /= norm;
}

float SoundMatcher::push(const SoundFrame& frame) {
    if (!usable_) return 0;
    std::copy(frame.begin(), frame.end(), ring_.begin() + static_cast<std::ptrdiff_t>(head_ * sound_band_count));
    std::copy(frame.begin(), frame.end(),
              ring_.begin() + static_cast<std::ptrdiff_t>((head_ + length_) * sound_band_count));
    head_ = (head_ + 1) % length_;
    filled_ = std::min(filled_ + 1, length_);
    if (filled_ < length_) return 0;

    // The oldest frame sits where the next one goes; the L frames from there are in order.
    const float norm = centre_frames(ring_.data() + head_ * sound_band_count, length_, work_.data());
    if (norm == 0) return 0;
    BandSums dots{};
    for (std::size_t f = 0; f < length_; ++f) {
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const std::size_t i = f * sound_band_count + b;
            dots[b] += work_[i] * template_[i];
        }
    }
    const float similarity = sum_of(dots) / norm;
    return std::isnan(similarity) ? 0.0f : std::clamp(similarity, 0.0f, 1.0f);
}

} // namespace pentilay
