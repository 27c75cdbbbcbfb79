#pragma once
// Sound capture and level metering: mono samples from the default device of a source,
// and the device's current peak level.
//
//   AudioCapture::read, per call:
//     while next_packet_size > 0:
//       get_buffer -> silent or no data: n zeros; else each frame's channels decoded
//                     and averaged into one sample
//       release_buffer(n)
//     no packet + loopback + 40 ms or more since the last one -> zeros for the gap
//
// A loopback stream delivers nothing while nothing plays, so the gap is filled in to
// keep the analyser's time running; a microphone always delivers, so it never is.
//
// A device that vanishes (StreamCall::DeviceLost) ends reading for good: every read
// from then on reports the source's no-device text instead of pretending silence,
// so that a wait for a sound without a time limit does not hang with no word.

#include "audio/capture_stream.h"
#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pentilay {

// Appends one mono sample per frame of `bytes` (the mean of its channels, each channel
// taking an equal share of the frame's bytes): Int16 x 2^-15, Int24 sign-extended
// x 2^-23, Int32 x 2^-31, Float32 as it is. A channel share too small for one sample
// reads as 0. `format` must already hold its lower bounds (channels, block_align >= 1).
void decode_mono_samples(std::span<const std::uint8_t> bytes, std::uint32_t frames, const MixFormat& format,
                         std::vector<float>& samples);

// One running capture stream; owned by the thread that opened it.
class AudioCapture {
public:
    static Result<AudioCapture> open(AudioDevices& devices, const Platform& clock, SoundSource source);

    // Takes over an opened stream (its format's lower bounds are applied here).
    AudioCapture(OpenedStream opened, const Platform& clock, SoundSource source);

    // Appends the mono samples that arrived since the last call (nominally -1 to 1).
    // An ordinary failure of the system ends the read early and keeps what was read;
    // a lost device fails with the no-device text, now and on every later call.
    Result<void> read(std::vector<float>& samples);

    const MixFormat& format() const { return format_; }
    bool loopback() const { return loopback_; }

private:
    std::unique_ptr<CaptureStream> stream_;
    const Platform* clock_;
    MixFormat format_;
    SoundSource source_;
    bool loopback_;
    bool device_lost_ = false;
    Instant last_packet_;
};

// The peak level of a source's device. For Microphone it keeps a capture running and
// drains it on each reading, since the meter of a capture device only moves while a
// stream reads from it.
class LevelMeter {
public:
    static Result<LevelMeter> open(AudioDevices& devices, const Platform& clock, SoundSource source);

    LevelMeter(std::unique_ptr<PeakMeter> meter, std::unique_ptr<AudioCapture> capture, SoundSource source);

    // The current peak in 0 to 1; a failed reading is 0; a lost device fails with the
    // no-device text.
    Result<float> peak();

private:
    std::unique_ptr<PeakMeter> meter_;
    std::unique_ptr<AudioCapture> capture_; // Microphone only
    SoundSource source_;
    std::vector<float> scratch_;
};

} // namespace pentilay
