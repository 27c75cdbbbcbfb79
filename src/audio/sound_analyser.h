#pragma once
// Spectral frames of a mono sound: one frame every 10 ms, each the loudness in dB of 24
// frequency bands spaced evenly on a logarithmic scale from 150 Hz to
// min(0.45 x rate, 7000 Hz).
//
//   push(samples):
//     pending += samples
//     for each start p = 0, hop, 2 hop, ... with N samples from p pending:
//       Hann window -> N-point FFT -> per band: 10 log10(mean bin power / N + 1e-12)
//     drop the samples before the first start not used (when that start lies beyond
//     them, as when the step is longer than the window, the rest are dropped as
//     they arrive)
//
// N is about 45 ms of sound rounded up to a power of two (256 to 4096); the hop is
// 10 ms. All arithmetic is in 32-bit floats, so that frames recorded and frames heard
// compare alike. The FFT is a plain in-place radix-2 transform over tables computed
// once per analyser, on interleaved complex values so that the compiler vectorises
// the butterflies; push allocates only when pending grows.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pentilay {

inline constexpr std::size_t sound_band_count = 24;

// The 24 band levels of one 10 ms step in dB, band 1 (lowest) first.
using SoundFrame = std::array<float, sound_band_count>;

// The FFT bins [lo, hi) that one band sums; hi > lo.
struct SoundBand {
    unsigned lo = 0;
    unsigned hi = 0;
    friend bool operator==(const SoundBand&, const SoundBand&) = default;
};

// One per sample rate and continuous stream; owned by one thread.
class SoundAnalyser {
public:
    explicit SoundAnalyser(std::uint32_t rate);

    // Appends the samples and emits every frame that has become complete.
    void push(std::span<const float> samples, std::vector<SoundFrame>& frames);

    unsigned fft_size() const { return n_; }
    unsigned hop() const { return hop_; }
    const std::array<SoundBand, sound_band_count>& bands() const { return bands_; }
    std::size_t pending() const { return pending_.size(); }

private:
    void transform();

    unsigned n_;
    unsigned hop_;
    std::vector<float> pending_;
    std::size_t skip_ = 0; // samples still to drop before the next frame's start
    std::vector<float> window_;
    // The pairs cos(2 pi j / N), sin(2 pi j / N), laid out per butterfly pass so that
    // each pass reads its factors in order: the pass over blocks of 2h holds its h
    // pairs (j = 0, N / 2h, 2 N / 2h, ...) from pair h - 1 on.
    std::vector<float> twiddles_;
    std::vector<unsigned> reversed_; // bit-reversal permutation of 0 to N - 1
    std::array<SoundBand, sound_band_count> bands_{};
    std::vector<float> work_; // the transform's N complex values, real and imaginary parts in turn
};

} // namespace pentilay
