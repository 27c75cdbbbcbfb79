#pragma once
// Core Audio behind the AudioDevices seam: the default device of a source opened in
// shared mode with its own mix format.
//
//   default_audio_device: CoInitializeEx (multithreaded, result ignored),
//     MMDeviceEnumerator, GetDefaultAudioEndpoint (eRender for Computer, eCapture for
//     Microphone; role eConsole)
//   open_capture: Activate IAudioClient, GetMixFormat -> sample format, Initialize
//     (loopback for Computer, 200 ms buffer, the mix format), GetService
//     IAudioCaptureClient, Start
//   open_meter: Activate IAudioMeterInformation
//
// Every failing step gives the source's no-device text. A call that answers
// AUDCLNT_E_DEVICE_INVALIDATED while reading reports the device as lost.
//
// Wine 8 answers AUDCLNT_E_WRONG_ENDPOINT_TYPE for loopback capture on a render
// device, so there Computer always gives its no-device text.

#include "audio/capture_stream.h"
#include "platform/result.h"

#include <windows.h>

#include <mmdeviceapi.h>
#include <wrl/client.h>

namespace pentilay {

class Win32AudioDevices final : public AudioDevices {
public:
    Result<OpenedStream> open_capture(SoundSource source) override;
    Result<std::unique_ptr<PeakMeter>> open_meter(SoundSource source) override;
};

// The default device of a source, on a thread made multithreaded for COM if it was
// in no apartment yet.
Result<Microsoft::WRL::ComPtr<IMMDevice>> default_audio_device(SoundSource source);

// Success passes; a failed call gives the source's no-device text.
Result<void> check_device_hresult(HRESULT result, SoundSource source);

// How a call made while reading went: DeviceLost for AUDCLNT_E_DEVICE_INVALIDATED.
StreamCall stream_call_of(HRESULT result);

} // namespace pentilay
