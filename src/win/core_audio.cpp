/*
 * Opens the default playback or recording endpoint through WASAPI and wraps it as a capture stream
 * or a peak meter. Both openers get their device from default_audio_device and give up at the
 * first step that fails. A running stream is used in rounds: next_packet_size, get_buffer, then
 * release_buffer with the frame count just lent. Results of calls on a running stream or meter
 * become a StreamCall, while failures during opening become an error for the chosen source.
 */
#include "win/core_audio.h"

#include "win/core_audio_meter_abi.h"

#include <audioclient.h>
#include <objbase.h>

#include <memory>

namespace pentilay {
namespace {

using Microsoft::WRL::ComPtr;

// 200 ms in units of 100 ns.
constexpr REFERENCE_TIME buffer_duration = 2'000'000;

// WAVEFORMATEXTENSIBLE's extra bytes after WAVEFORMATEX: valid bits, channel mask, GUID.
constexpr WORD extensible_extra_size = 22;

class CoreAudioStream final : public CaptureStream {
public:
    CoreAudioStream(ComPtr<IAudioClient> client, ComPtr<IAudioCaptureClient> capture)
        : client_(std::move(client)), capture_(std::move(capture)) {}
    // Needs a non-null client. open_capture builds this object last, after Start has succeeded, so
    // there is a running stream to stop before the members release their interfaces.
    ~CoreAudioStream() override { client_->Stop(); }
    CoreAudioStream(const CoreAudioStream&) = delete;
    CoreAudioStream& operator=(const CoreAudioStream&) = delete;

    PacketSize next_packet_size() override {
        UINT32 frames = 0;
        const HRESULT result = capture_->GetNextPacketSize(&frames);
        return {stream_call_of(result), frames};
    }

    CapturePacket get_buffer() override {
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        const HRESULT result = capture_->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
        // AUDCLNT_S_BUFFER_EMPTY succeeds without lending a buffer: nothing to release.
        if (result == AUDCLNT_S_BUFFER_EMPTY) return {StreamCall::Failed};
        const StreamCall call = stream_call_of(result);
        if (call != StreamCall::Ok) return {call};
        // The data still belongs to the audio engine and is valid until release_buffer. With the
        // silent flag set, the packet counts as silence whatever its bytes hold.
        return {StreamCall::Ok, data, frames, (flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0};
    }

    void release_buffer(std::uint32_t frames) override { capture_->ReleaseBuffer(frames); }

private:
    ComPtr<IAudioClient> client_;
    ComPtr<IAudioCaptureClient> capture_;
};

class CoreAudioMeter final : public PeakMeter {
public:
    explicit CoreAudioMeter(ComPtr<core_audio_abi::IAudioMeterInformation> meter) : meter_(std::move(meter)) {}

    PeakReading peak_value() override {
        float value = 0;
        const HRESULT result = meter_->GetPeakValue(&value);
        return {stream_call_of(result), value};
    }

private:
    ComPtr<core_audio_abi::IAudioMeterInformation> meter_;
};

struct CoTaskMemDeleter {
    void operator()(void* block) const { CoTaskMemFree(block); }
};

WaveFormatFields fields_of(const WAVEFORMATEX& format) {
    WaveFormatFields fields{format.wFormatTag, format.wBitsPerSample, 0};
    // The cast is valid when cbSize promises the 22 extra bytes; with fewer it would read past the
    // block. Otherwise the sub-format stays 0. Data1 carries the plain format tag, for example 1
    // for PCM and 3 for float.
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= extensible_extra_size) {
        fields.sub_format_data1 = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat.Data1;
    }
    return fields;
}

} // namespace

// Every success code becomes Ok, so a caller for whom one has its own meaning must test it first,
// as get_buffer does. A lost device is kept apart from other failures because its stream cannot
// resume and has to be opened again.
StreamCall stream_call_of(HRESULT result) {
    if (SUCCEEDED(result)) return StreamCall::Ok;
    return result == AUDCLNT_E_DEVICE_INVALIDATED ? StreamCall::DeviceLost : StreamCall::Failed;
}

// Drops the HRESULT itself: whichever step failed, the caller gets the same no-device error for
// the source.
Result<void> check_device_hresult(HRESULT result, SoundSource source) {
    if (FAILED(result)) return Failure{no_device_error(source)};
    return {};
}

Result<ComPtr<IMMDevice>> default_audio_device(SoundSource source) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED); // a thread in another apartment keeps it
    ComPtr<IMMDeviceEnumerator> enumerator;
    const HRESULT created = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                             IID_PPV_ARGS(enumerator.GetAddressOf()));
    if (FAILED(created) || !enumerator) return Failure{no_device_error(source)};
    ComPtr<IMMDevice> device;
    // Computer sound is taken from the playback endpoint, which the loopback flag in open_capture
    // requires.
    const EDataFlow flow = source == SoundSource::Computer ? eRender : eCapture;
    const HRESULT found = enumerator->GetDefaultAudioEndpoint(flow, eConsole, device.GetAddressOf());
    if (FAILED(found) || !device) return Failure{no_device_error(source)};
    return device;
}

Result<OpenedStream> Win32AudioDevices::open_capture(SoundSource source) {
    Result<ComPtr<IMMDevice>> device = default_audio_device(source);
    if (!device) return Failure{device.error()};
    ComPtr<IAudioClient> client;
    PENTILAY_TRY(check_device_hresult(
        device.value()->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                 reinterpret_cast<void**>(client.GetAddressOf())),
        source));
    if (!client) return Failure{no_device_error(source)};

    WAVEFORMATEX* raw_format = nullptr;
    PENTILAY_TRY(check_device_hresult(client->GetMixFormat(&raw_format), source));
    // GetMixFormat hands over a block from the COM task allocator. The holder frees it on every
    // return below, and it has to outlive both Initialize and the reading of the mix fields.
    const std::unique_ptr<WAVEFORMATEX, CoTaskMemDeleter> format(raw_format);
    if (!format) return Failure{no_device_error(source)};
    Result<SampleFormat> sample_format = sample_format_of(fields_of(*format));
    if (!sample_format) return Failure{sample_format.error()};

    const DWORD flags = source == SoundSource::Computer ? AUDCLNT_STREAMFLAGS_LOOPBACK : 0;
    // The flags request no event callback, so packets are found by polling. The buffer must bridge
    // the gaps between polls: 200 ms at 48000 Hz is 9600 frames. The period argument has to be 0
    // in shared mode.
    PENTILAY_TRY(check_device_hresult(
        client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, buffer_duration, 0, format.get(), nullptr), source));
    ComPtr<IAudioCaptureClient> capture;
    PENTILAY_TRY(check_device_hresult(
        client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(capture.GetAddressOf())), source));
    if (!capture) return Failure{no_device_error(source)};
    PENTILAY_TRY(check_device_hresult(client->Start(), source));

    const MixFormat mix{sample_format.value(), format->nChannels, format->nBlockAlign, format->nSamplesPerSec};
    return OpenedStream{std::make_unique<CoreAudioStream>(std::move(client), std::move(capture)), mix};
}

Result<std::unique_ptr<PeakMeter>> Win32AudioDevices::open_meter(SoundSource source) {
    Result<ComPtr<IMMDevice>> device = default_audio_device(source);
    if (!device) return Failure{device.error()};
    ComPtr<core_audio_abi::IAudioMeterInformation> meter;
    // The meter is activated straight from the device, so it needs no audio client and no started
    // stream.
    PENTILAY_TRY(check_device_hresult(device.value()->Activate(core_audio_abi::iid_audio_meter_information,
                                                               CLSCTX_ALL, nullptr,
                                                               reinterpret_cast<void**>(meter.GetAddressOf())),
                                      source));
    if (!meter) return Failure{no_device_error(source)};
    return std::unique_ptr<PeakMeter>(std::make_unique<CoreAudioMeter>(std::move(meter)));
}

} // namespace pentilay
