/*
 * Gives callers the vtable layout and interface ID they need to ask COM for an audio device's peak
 * meter.
 */
#pragma once
// IAudioMeterInformation, declared from its documented ABI: MinGW-w64's endpointvolume.h
// only forward-declares it.

#include <windows.h>

#include <unknwn.h>

namespace pentilay::core_audio_abi {

inline constexpr IID iid_audio_meter_information = {
    0xC02216F6, 0x8C67, 0x4B5B, {0x9D, 0x00, 0xD0, 0x08, 0xE7, 0x3E, 0x00, 0x64}};

// Methods stand in vtable order after IUnknown's three; moving one would send calls to the wrong
// slot.
struct IAudioMeterInformation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPeakValue(float* peak) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 count, float* peaks) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* mask) = 0;
};

} // namespace pentilay::core_audio_abi
