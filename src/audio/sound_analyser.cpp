#include "audio/sound_analyser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace pentilay {
namespace {

// A float converted to unsigned: fractions dropped, NaN and negatives 0, too large the
// largest value.
unsigned saturating_unsigned(float value) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}

unsigned fft_size_for(std::uint32_t rate) {
    const unsigned wanted = saturating_unsigned(0.045f * static_cast<float>(rate));
    if (wanted >= 4096) return 4096;
    return std::clamp(std::bit_ceil(wanted), 256u, 4096u);
}

} // namespace

SoundAnalyser::SoundAnalyser(std::uint32_t rate)
    : n_(fft_size_for(rate)), hop_(std::max<std::uint32_t>(rate / 100, 1)), window_(n_), cos_(n_ / 2),
      sin_(n_ / 2), reversed_(n_), re_(n_), im_(n_) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    const auto n = static_cast<float>(n_);
    for (unsigned i = 0; i < n_; ++i) window_[i] = 0.5f - 0.5f * std::cos(two_pi * static_cast<float>(i) / n);
    for (unsigned j = 0; j < n_ / 2; ++j) {
        cos_[j] = std::cos(two_pi * static_cast<float>(j) / n);
        sin_[j] = std::sin(two_pi * static_cast<float>(j) / n);
    }
    const int bits = std::countr_zero(n_);
    for (unsigned i = 0; i < n_; ++i) {
        unsigned r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
        reversed_[i] = r;
    }

    // Band edges, evenly spaced on a log scale; each band takes at least one bin and
    // starts where the one below it ended.
    const float bin_width = static_cast<float>(rate) / n;
    const float top = std::min(0.45f * static_cast<float>(rate), 7000.0f);
    const float log_low = std::log(150.0f);
    const float log_step = (std::log(top) - log_low) / static_cast<float>(sound_band_count);
    unsigned start = std::min(n_ / 2 - 2, saturating_unsigned(std::round(150.0f / bin_width)));
    for (std::size_t k = 1; k <= sound_band_count; ++k) {
        const float edge = std::exp(log_low + static_cast<float>(k) * log_step) / bin_width;
        const unsigned hi = std::min(std::max(saturating_unsigned(std::round(edge)), start + 1), n_ / 2);
        const unsigned lo = std::min(hi - 1, start);
        bands_[k - 1] = SoundBand{lo, hi};
        start = hi;
    }
}

void SoundAnalyser::push(std::span<const float> samples, std::vector<SoundFrame>& frames) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    std::size_t p = 0;
    const auto n = static_cast<float>(n_);
    for (; p + n_ <= pending_.size(); p += hop_) {
        for (unsigned i = 0; i < n_; ++i) {
            re_[reversed_[i]] = pending_[p + i] * window_[i];
            im_[i] = 0;
        }
        transform();
        SoundFrame& frame = frames.emplace_back();
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const SoundBand band = bands_[b];
            float power = 0;
            for (unsigned k = band.lo; k < band.hi; ++k) power += re_[k] * re_[k] + im_[k] * im_[k];
            frame[b] = 10.0f * std::log10(power / static_cast<float>(band.hi - band.lo) / n + 1e-12f);
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(p));
}

// Butterfly passes over data already in bit-reversed order (push writes it so):
// X[k] = sum of x[n] e^(-2 pi i k n / N).
void SoundAnalyser::transform() {
    for (unsigned length = 2; length <= n_; length *= 2) {
        const unsigned half = length / 2;
        const unsigned step = n_ / length;
        for (unsigned start = 0; start < n_; start += length) {
            for (unsigned j = 0; j < half; ++j) {
                const float wr = cos_[j * step];
                const float wi = -sin_[j * step];
                const unsigned a = start + j;
                const unsigned b = a + half;
                const float tr = wr * re_[b] - wi * im_[b];
                const float ti = wr * im_[b] + wi * re_[b];
                re_[b] = re_[a] - tr;
                im_[b] = im_[a] - ti;
                re_[a] += tr;
                im_[a] += ti;
            }
        }
    }
}

} // namespace pentilay
