#pragma once
// The seam between sound capture and the system's audio interfaces.
//
//   AudioCapture / LevelMeter (portable)  --open_capture, open_meter-->  AudioDevices
//                                         <--stream + mix format, meter, or error text--
//   AudioCapture::read  --next_packet_size, get_buffer, release_buffer-->  CaptureStream
//   LevelMeter::peak    --peak_value-->  PeakMeter
//
// Win32AudioDevices (src/win/core_audio.*) is the real one (Core Audio, shared mode);
// the native tests script packets through a fake. The system side neither decodes
// samples nor fills in silence: AudioCapture does both.

#include "model/action.h"
#include "platform/result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pentilay {

// How the device's mix format stores one sample; integers are signed little-endian.
enum class SampleFormat : std::uint8_t { Float32, Int16, Int24, Int32 };

// The mix format of a stream, as the system reports it (AudioCapture applies its
// lower bounds: at least 1 channel, 1 byte per frame, 8000 Hz).
struct MixFormat {
    SampleFormat format = SampleFormat::Float32;
    unsigned channels = 0;
    unsigned block_align = 0; // bytes per frame, all channels
    std::uint32_t rate = 0;   // frames per second
};

// The fields of the system's format block that decide the sample format.
struct WaveFormatFields {
    std::uint16_t format_tag = 0;
    std::uint16_t bits_per_sample = 0;
    std::uint32_t sub_format_data1 = 0; // first field of the extensible sub-format GUID
};

// The format tags that name IEEE float samples (documented values of the system).
inline constexpr std::uint16_t wave_format_ieee_float = 0x0003;
inline constexpr std::uint16_t wave_format_extensible = 0xFFFE;

// Float32 for a 32-bit float format, Int16/Int24/Int32 for any other tag by its sample
// size; anything else fails with "This sound format is not supported.".
Result<SampleFormat> sample_format_of(const WaveFormatFields& fields);

// How one call into the system went. DeviceLost: the device is gone (unplugged,
// disabled, the audio service restarted); the stream will never deliver again.
enum class StreamCall : std::uint8_t { Ok, Failed, DeviceLost };

struct PacketSize {
    StreamCall call = StreamCall::Failed;
    std::uint32_t frames = 0;
};

// One packet lent by the stream until release_buffer. `data` may be null.
struct CapturePacket {
    StreamCall call = StreamCall::Failed;
    const std::uint8_t* data = nullptr;
    std::uint32_t frames = 0;
    bool silent = false; // the system marks the packet as silence
};

// One running shared-mode capture stream. Dropping it stops the stream (a failure is
// ignored) and releases it. Used by the thread that opened it only.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    virtual PacketSize next_packet_size() = 0;
    virtual CapturePacket get_buffer() = 0;
    virtual void release_buffer(std::uint32_t frames) = 0; // its failure is ignored
};

struct OpenedStream {
    std::unique_ptr<CaptureStream> stream;
    MixFormat format;
};

struct PeakReading {
    StreamCall call = StreamCall::Failed;
    float value = 0;
};

// The device's own peak meter. Used by the thread that opened it only.
class PeakMeter {
public:
    virtual ~PeakMeter() = default;
    virtual PeakReading peak_value() = 0;
};

// Opens the default device of a source: the default render device as loopback for
// Computer, the default capture device for Microphone. Each call works on the calling
// thread (which then owns what it returns). Errors are the translated texts of
// no_device_error and sample_format_of.
class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual Result<OpenedStream> open_capture(SoundSource source) = 0;
    virtual Result<std::unique_ptr<PeakMeter>> open_meter(SoundSource source) = 0;
};

// "No microphone found on this PC." or "No sound output found on this PC.", translated.
std::string no_device_error(SoundSource source);

// Stands in where no sound devices were given: every open reports the source's
// no-device text, as a system without that device would.
class NoAudioDevices final : public AudioDevices {
public:
    Result<OpenedStream> open_capture(SoundSource source) override { return Failure{no_device_error(source)}; }
    Result<std::unique_ptr<PeakMeter>> open_meter(SoundSource source) override {
        return Failure{no_device_error(source)};
    }
};

} // namespace pentilay
