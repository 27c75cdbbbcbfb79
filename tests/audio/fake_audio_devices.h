#pragma once
// Scripted stand-ins for the system's audio: a capture stream that hands out the packets
// a test queued (or fails a call on request), a peak meter that answers queued readings,
// and the devices that open them. The script is shared, so a test keeps queueing after
// the capture took the stream over.

#include "audio/capture_stream.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pentilay::testing {

struct ScriptedPacket {
    std::vector<std::uint8_t> bytes;
    std::uint32_t frames = 0;
    bool silent = false;
    bool no_data = false;
    StreamCall size_call = StreamCall::Ok;   // how next_packet_size answers for it
    StreamCall buffer_call = StreamCall::Ok; // how get_buffer answers for it
};

struct StreamScript {
    std::deque<ScriptedPacket> packets;
    std::vector<std::uint32_t> released; // frame counts given to release_buffer
    int size_calls = 0;
    bool dropped = false;

    // A packet of whole frames built from its bytes.
    void add(std::vector<std::uint8_t> bytes, unsigned block_align) {
        const auto frames = static_cast<std::uint32_t>(bytes.size() / block_align);
        packets.push_back(ScriptedPacket{std::move(bytes), frames});
    }
};

class FakeCaptureStream final : public CaptureStream {
public:
    explicit FakeCaptureStream(std::shared_ptr<StreamScript> script) : script_(std::move(script)) {}
    ~FakeCaptureStream() override { script_->dropped = true; }

    PacketSize next_packet_size() override {
        ++script_->size_calls;
        if (script_->packets.empty()) return {StreamCall::Ok, 0};
        const ScriptedPacket& next = script_->packets.front();
        if (next.size_call != StreamCall::Ok) {
            const StreamCall call = next.size_call;
            script_->packets.pop_front();
            return {call, 0};
        }
        return {StreamCall::Ok, next.frames};
    }
    CapturePacket get_buffer() override {
        lent_ = script_->packets.front();
        script_->packets.pop_front();
        if (lent_.buffer_call != StreamCall::Ok) return {lent_.buffer_call};
        return {StreamCall::Ok, lent_.no_data ? nullptr : lent_.bytes.data(), lent_.frames, lent_.silent};
    }
    void release_buffer(std::uint32_t frames) override { script_->released.push_back(frames); }

private:
    std::shared_ptr<StreamScript> script_;
    ScriptedPacket lent_;
};

struct MeterScript {
    std::deque<PeakReading> readings; // answered in order; then the last one again
    PeakReading last{StreamCall::Ok, 0};
};

class FakePeakMeter final : public PeakMeter {
public:
    explicit FakePeakMeter(std::shared_ptr<MeterScript> script) : script_(std::move(script)) {}
    PeakReading peak_value() override {
        if (!script_->readings.empty()) {
            script_->last = script_->readings.front();
            script_->readings.pop_front();
        }
        return script_->last;
    }

private:
    std::shared_ptr<MeterScript> script_;
};

class FakeAudioDevices final : public AudioDevices {
public:
    MixFormat format{SampleFormat::Float32, 2, 8, 48000};
    std::shared_ptr<StreamScript> stream = std::make_shared<StreamScript>();
    std::shared_ptr<MeterScript> meter = std::make_shared<MeterScript>();
    std::optional<std::string> capture_error; // open_capture fails with it
    std::optional<std::string> meter_error;   // open_meter fails with it
    std::vector<SoundSource> captures_opened;

    Result<OpenedStream> open_capture(SoundSource source) override {
        if (capture_error) return Failure{*capture_error};
        captures_opened.push_back(source);
        return OpenedStream{std::make_unique<FakeCaptureStream>(stream), format};
    }
    Result<std::unique_ptr<PeakMeter>> open_meter(SoundSource) override {
        if (meter_error) return Failure{*meter_error};
        return std::unique_ptr<PeakMeter>(std::make_unique<FakePeakMeter>(meter));
    }
};

} // namespace pentilay::testing
