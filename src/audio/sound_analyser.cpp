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
    : n_(fft_size_for(rate)), hop_(std::max<std::uint32_t>(rate / 100, 1)), window_(n_),
      twiddles_(2 * (n_ - 1)), reversed_(n_), work_(2 * n_) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    const auto n = static_cast<float>(n_);
    for (unsigned i = 0; i < n_; ++i) window_[i] = 0.5f - 0.5f * std::cos(two_pi * static_cast<float>(i) / n);
    for (unsigned half = 1; half < n_; half *= 2) {
        const unsigned step = n_ / (2 * half);
        for (unsigned j = 0; j < half; ++j) {
            const float angle = two_pi * static_cast<float>(j * step) / n;
            twiddles_[2 * (half - 1 + j)] = std::cos(angle);
            twiddles_[2 * (half - 1 + j) + 1] = std::sin(angle);
        }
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
    const std::size_t skipped = std::min(skip_, samples.size());
    skip_ -= skipped;
    pending_.insert(pending_.end(), samples.begin() + static_cast<std::ptrdiff_t>(skipped), samples.end());
    std::size_t p = 0;
    const auto n = static_cast<float>(n_);
    for (; p + n_ <= pending_.size(); p += hop_) {
        for (unsigned i = 0; i < n_; ++i) {
            work_[2 * reversed_[i]] = pending_[p + i] * window_[i];
            work_[2 * reversed_[i] + 1] = 0;
        }
        transform();
        SoundFrame& frame = frames.emplace_back();
        for (std::size_t b = 0; b < sound_band_count; ++b) {
            const SoundBand band = bands_[b];
            float power = 0;
            for (unsigned k = band.lo; k < band.hi; ++k) {
                power += work_[2 * k] * work_[2 * k] + work_[2 * k + 1] * work_[2 * k + 1];
            }
            frame[b] = 10.0f * std::log10(power / static_cast<float>(band.hi - band.lo) / n + 1e-12f);
        }
    }
    // Above about 409.6 kHz the step is longer than the window, and the next start can
    // lie beyond the samples pending: what lies before it is skipped as it arrives.
    const std::size_t consumed = std::min(p, pending_.size());
    skip_ += p - consumed;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
}

// Butterfly passes over data already in bit-reversed order (push writes it so):
// X[k] = sum of x[n] e^(-2 pi i k n / N).
void SoundAnalyser::transform() {
    const std::size_t n = n_;
    // The first two passes at once, on blocks of 4: their factors are 1 and -i, and
    // the general loop below would spend more on its set-up than on such short runs.
    for (std::size_t start = 0; start < n; start += 4) {
        float* const x = work_.data() + 2 * start;
        const float r0 = x[0] + x[2], i0 = x[1] + x[3];
        const float r1 = x[0] - x[2], i1 = x[1] - x[3];
        const float r2 = x[4] + x[6], i2 = x[5] + x[7];
        const float r3 = x[4] - x[6], i3 = x[5] - x[7];
        x[0] = r0 + r2;
        x[1] = i0 + i2;
        x[4] = r0 - r2;
        x[5] = i0 - i2;
        x[2] = r1 + i3; // r1 + (r3 + i i3) x (-i)
        x[3] = i1 - r3;
        x[6] = r1 - i3;
        x[7] = i1 + r3;
    }
    for (std::size_t half = 4; half < n; half *= 2) {
        const float* const w = twiddles_.data() + 2 * (half - 1);
        for (std::size_t start = 0; start < n; start += 2 * half) {
            float* const a = work_.data() + 2 * start;
            float* const b = a + 2 * half;
            for (std::size_t j = 0; j < half; ++j) {
                // t = b x e^(-2 pi i j step / N); a, b = a + t, a - t
                const float wr = w[2 * j];
                const float wi = w[2 * j + 1];
                const float br = b[2 * j];
                const float bi = b[2 * j + 1];
                const float tr = wr * br + wi * bi;
                const float ti = wr * bi - wi * br;
                const float ar = a[2 * j];
                const float ai = a[2 * j + 1];
                b[2 * j] = ar - tr;
                b[2 * j + 1] = ai - ti;
                a[2 * j] = ar + tr;
                a[2 * j + 1] = ai + ti;
            }
        }
    }
}

} // namespace pentilay
