/*
 * Reads sound packets from a capture stream as mono float samples, and reads a peak level for a
 * meter. A capture is opened once and then read repeatedly; each read empties the stream into the
 * caller's vector and, for the computer's own sound, fills quiet gaps with zeros measured by the
 * clock. A level meter on the microphone holds a capture of its own and empties it before each
 * peak reading. A lost device ends in the same translated error in both.
 */
#include "audio/audio_capture.h"

#include "lang/tr.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

namespace pentilay {

std::string no_device_error(SoundSource source) {
    switch (source) {
    case SoundSource::Computer: return std::string(tr("No sound output found on this PC."));
    case SoundSource::Microphone: return std::string(tr("No microphone found on this PC."));
    }
    return std::string(tr("No sound output found on this PC."));
}

// Float is recognised by its own tag or by the extensible tag with sub-format 3; whatever is left
// is judged as integer by its width alone. A float of another width, such as 64 bits, fails rather
// than being read as an integer.
Result<SampleFormat> sample_format_of(const WaveFormatFields& fields) {
    const bool is_float = fields.format_tag == wave_format_ieee_float ||
                          (fields.format_tag == wave_format_extensible && fields.sub_format_data1 == 3);
    if (is_float) {
        if (fields.bits_per_sample == 32) return SampleFormat::Float32;
    } else {
        switch (fields.bits_per_sample) {
        case 16: return SampleFormat::Int16;
        case 24: return SampleFormat::Int24;
        case 32: return SampleFormat::Int32;
        default: break;
        }
    }
    return Failure{std::string(tr("This sound format is not supported."))};
}

// --- Decoding ------------------------------------------------------------------------

namespace {

std::size_t sample_size(SampleFormat format) {
    switch (format) {
    case SampleFormat::Float32: return 4;
    case SampleFormat::Int16: return 2;
    case SampleFormat::Int24: return 3;
    case SampleFormat::Int32: return 4;
    }
    return 4;
}

// The count may be at most 4, as a shift by 32 would be undefined. Bytes 34 12 (hex) give 0x1234.
std::uint32_t little_endian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
    return value;
}

// Integers are scaled by their full range into -1 to 1: the 16-bit value -32768 gives -1 and 16384
// gives 0.5. Floats pass through unclamped.
float decode_sample(const std::uint8_t* bytes, SampleFormat format) {
    switch (format) {
    case SampleFormat::Float32: return std::bit_cast<float>(little_endian(bytes, 4));
    case SampleFormat::Int16:
        return static_cast<float>(static_cast<std::int16_t>(little_endian(bytes, 2))) * 0x1p-15f;
    case SampleFormat::Int24: {
        // Shift the 24 bits to the top of a 32-bit value and back, which extends the sign.
        const auto value = static_cast<std::int32_t>(little_endian(bytes, 3) << 8) / 256;
        // Bytes FF FF FF became 0xFFFFFF00, which is -256, and then -1. The division is exact
        // because the low eight bits are zero.
        return static_cast<float>(value) * 0x1p-23f;
    }
    case SampleFormat::Int32:
        return static_cast<float>(static_cast<std::int32_t>(little_endian(bytes, 4))) * 0x1p-31f;
    }
    return 0;
}

} // namespace

// Appends exactly `frames` samples, each the average of a frame's channels, and keeps what the
// vector already held. The channel count and block_align must not be zero, which the AudioCapture
// constructor ensures for its own format.
void decode_mono_samples(std::span<const std::uint8_t> bytes, std::uint32_t frames, const MixFormat& format,
                         std::vector<float>& samples) {
    // The distance in bytes from one channel's sample to the next: packed 24-bit stereo has 6 / 2
    // = 3.
    const std::size_t share = format.block_align / format.channels;
    const std::size_t size = sample_size(format.format);
    const std::size_t whole_frames = std::min<std::size_t>(frames, bytes.size() / format.block_align);
    samples.reserve(samples.size() + frames);
    for (std::size_t f = 0; f < whole_frames; ++f) {
        const std::uint8_t* frame = bytes.data() + f * format.block_align;
        float sum = 0;
        // With less room per channel than a sample needs, decoding would run past the frame, so
        // such a frame counts as silence.
        if (share >= size) {
            for (unsigned c = 0; c < format.channels; ++c) sum += decode_sample(frame + c * share, format.format);
        }
        samples.push_back(sum / static_cast<float>(format.channels));
    }
    // A packet shorter than its frame count says (never from the system) reads as silence.
    samples.resize(samples.size() + (frames - whole_frames), 0.0f);
}

// --- AudioCapture --------------------------------------------------------------------

Result<AudioCapture> AudioCapture::open(AudioDevices& devices, const Platform& clock, SoundSource source) {
    Result<OpenedStream> opened = devices.open_capture(source);
    if (!opened) return Failure{opened.error()};
    return AudioCapture(std::move(opened).value(), clock, source);
}

AudioCapture::AudioCapture(OpenedStream opened, const Platform& clock, SoundSource source)
    : stream_(std::move(opened.stream)), clock_(&clock), format_(opened.format), source_(source),
      loopback_(source == SoundSource::Computer), last_packet_(clock.now()) {
    // These lower bounds keep the divisions in decode_mono_samples defined, whatever format the
    // stream reported.
    format_.channels = std::max(format_.channels, 1u);
    format_.block_align = std::max(format_.block_align, 1u);
    format_.rate = std::max<std::uint32_t>(format_.rate, 8000);
}

// Samples are appended, so those read before a device loss stay in the vector although the call
// fails. The loss is remembered: later calls fail at once without asking the stream.
Result<void> AudioCapture::read(std::vector<float>& samples) {
    if (device_lost_) return Failure{no_device_error(source_)};
    bool packet_read = false;
    for (;;) {
        const PacketSize size = stream_->next_packet_size();
        if (size.call == StreamCall::DeviceLost) device_lost_ = true;
        // A call that merely failed ends this round like an empty stream does; the next read tries
        // again.
        if (size.call != StreamCall::Ok || size.frames == 0) break;
        const CapturePacket packet = stream_->get_buffer();
        if (packet.call == StreamCall::DeviceLost) device_lost_ = true;
        if (packet.call != StreamCall::Ok) break;
        // A silent packet still adds its frames as zeros, so that the sample count keeps up with
        // time.
        if (packet.silent || packet.data == nullptr) {
            samples.resize(samples.size() + packet.frames, 0.0f);
        } else {
            const std::span<const std::uint8_t> bytes(packet.data, std::size_t{packet.frames} * format_.block_align);
            decode_mono_samples(bytes, packet.frames, format_, samples);
        }
        // The buffer goes back only after decoding, because packet.data points into it. Silent
        // packets are given back as well.
        stream_->release_buffer(packet.frames);
        packet_read = true;
    }
    if (device_lost_) return Failure{no_device_error(source_)};

    const Instant now = clock_->now();
    // Loopback capture may deliver no packets while nothing plays, so a gap of 40 ms or more is
    // filled from the clock. A shorter gap leaves last_packet_ alone and goes on growing until a
    // packet or the limit comes.
    if (packet_read) {
        last_packet_ = now;
    } else if (loopback_ && now - last_packet_ >= std::chrono::milliseconds(40)) {
        // floor(rate x elapsed seconds), exactly: whole seconds and the rest apart, so
        // that no product leaves 64 bits.
        constexpr std::uint64_t ns_per_second = 1'000'000'000;
        const auto elapsed_ns = static_cast<std::uint64_t>(std::chrono::nanoseconds(now - last_packet_).count());
        // At a rate of 48000, 2.5 s gives 2 x 48000 + 500,000,000 x 48000 / 1,000,000,000 =
        // 120,000 zeros.
        const std::uint64_t zeros = elapsed_ns / ns_per_second * format_.rate +
                                    elapsed_ns % ns_per_second * format_.rate / ns_per_second;
        samples.resize(samples.size() + static_cast<std::size_t>(zeros), 0.0f);
        // The gap is now paid for; without this the next read would add the same zeros again.
        last_packet_ = now;
    }
    return {};
}

// --- LevelMeter ----------------------------------------------------------------------

Result<LevelMeter> LevelMeter::open(AudioDevices& devices, const Platform& clock, SoundSource source) {
    Result<std::unique_ptr<PeakMeter>> meter = devices.open_meter(source);
    if (!meter) return Failure{meter.error()};
    std::unique_ptr<AudioCapture> capture;
    // Only the microphone needs a capture beside its meter. If that capture cannot be opened, the
    // whole open fails and the meter is released.
    if (source == SoundSource::Microphone) {
        Result<AudioCapture> opened = AudioCapture::open(devices, clock, source);
        if (!opened) return Failure{opened.error()};
        capture = std::make_unique<AudioCapture>(std::move(opened).value());
    }
    return LevelMeter(std::move(meter).value(), std::move(capture), source);
}

LevelMeter::LevelMeter(std::unique_ptr<PeakMeter> meter, std::unique_ptr<AudioCapture> capture, SoundSource source)
    : meter_(std::move(meter)), capture_(std::move(capture)), source_(source) {}

Result<float> LevelMeter::peak() {
    if (capture_) {
        // The samples are thrown away; reading them just keeps the stream emptied. Clearing the
        // scratch vector first stops it from growing with each call.
        scratch_.clear();
        PENTILAY_TRY(capture_->read(scratch_));
    }
    const PeakReading reading = meter_->peak_value();
    switch (reading.call) {
    // NaN is tested first because clamp would let it through.
    case StreamCall::Ok: return std::isnan(reading.value) ? 0.0f : std::clamp(reading.value, 0.0f, 1.0f);
    case StreamCall::Failed: return 0.0f;
    case StreamCall::DeviceLost: return Failure{no_device_error(source_)};
    }
    return 0.0f;
}

} // namespace pentilay
