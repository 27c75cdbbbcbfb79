/*
 * Decodes the first audio stream of a sound file to float samples through a Media Foundation
 * source reader and turns them into the text a Sound action stores. Each request runs start-up,
 * reading and shutdown on one new thread while the caller waits. Failures inside come back as an
 * empty optional, which becomes a single message for the user.
 */
#include "win/sound_file_reader.h"

#include "lang/tr.h"
#include "win/shell.h"

#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <windows.h>
#include <wrl/client.h>

#include <exception>
#include <optional>
#include <span>
#include <thread>

namespace pentilay {

namespace {

using Microsoft::WRL::ComPtr;

constexpr DWORD first_audio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);

// Every reader object is released here, before MFShutdown.
std::optional<SoundFileSamples> read_first_audio_stream(const std::wstring& path) {
    ComPtr<IMFSourceReader> reader;
    if (FAILED(MFCreateSourceReaderFromURL(path.c_str(), nullptr, &reader))) return std::nullopt;
    const auto all_streams = static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS);
    // Everything is deselected first, so that a video or second audio stream is not decoded along
    // with the wanted one.
    if (FAILED(reader->SetStreamSelection(all_streams, FALSE))) return std::nullopt;
    if (FAILED(reader->SetStreamSelection(first_audio, TRUE))) return std::nullopt;

    ComPtr<IMFMediaType> wanted;
    if (FAILED(MFCreateMediaType(&wanted))) return std::nullopt;
    if (FAILED(wanted->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio))) return std::nullopt;
    if (FAILED(wanted->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_Float))) return std::nullopt;
    // The wanted type names only audio and float; the reader settles the rest, which is why the
    // complete type is read back for the channel count and rate.
    if (FAILED(reader->SetCurrentMediaType(first_audio, nullptr, wanted.Get()))) return std::nullopt;
    ComPtr<IMFMediaType> current;
    if (FAILED(reader->GetCurrentMediaType(first_audio, &current))) return std::nullopt;

    SoundFileSamples samples(MFGetAttributeUINT32(current.Get(), MF_MT_AUDIO_NUM_CHANNELS, 0),
                             MFGetAttributeUINT32(current.Get(), MF_MT_AUDIO_SAMPLES_PER_SECOND, 0));
    for (;;) {
        DWORD stream = 0, flags = 0;
        LONGLONG timestamp = 0;
        ComPtr<IMFSample> sample;
        if (FAILED(reader->ReadSample(first_audio, 0, &stream, &flags, &timestamp, &sample))) return std::nullopt;
        if (flags & MF_SOURCE_READERF_ERROR) return std::nullopt;
        if (sample) {
            ComPtr<IMFMediaBuffer> buffer;
            if (FAILED(sample->ConvertToContiguousBuffer(&buffer))) return std::nullopt;
            BYTE* data = nullptr;
            DWORD length = 0;
            if (FAILED(buffer->Lock(&data, nullptr, &length))) return std::nullopt;
            // The buffer's memory is valid only until Unlock, so the samples are taken before it,
            // and the loop is left only after it.
            const bool wants_more = samples.append(std::span<const std::uint8_t>(data, length));
            buffer->Unlock();
            if (!wants_more) break;
        }
        // Tested after the sample is taken, so data arriving together with the end flag still
        // counts. A stream that ends without any data returns an empty result, not a failure.
        if (flags & MF_SOURCE_READERF_ENDOFSTREAM) break;
    }
    return samples;
}

// The body of the decoding thread, which owns its COM and Media Foundation set-up.
std::optional<SoundFileSamples> decode_on_this_thread(const std::wstring& path) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    std::optional<SoundFileSamples> samples;
    if (SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_FULL))) {
        samples = read_first_audio_stream(path);
        MFShutdown();
    }
    // Only a successful CoInitializeEx is balanced, and only after MFShutdown.
    if (com) CoUninitialize();
    return samples;
}

Failure unreadable() { return Failure{std::string(tr("This sound file cannot be read."))}; }

} // namespace

Result<SoundFileSamples> decode_sound_file(std::string_view path) {
    const std::wstring wide = to_wide(path);
    std::optional<SoundFileSamples> samples;
    try {
        // Joining in the same statement keeps `wide` and `samples` alive for the thread that
        // refers to them, and makes the result complete before it is tested.
        std::thread([&] { samples = decode_on_this_thread(wide); }).join();
    } catch (const std::exception&) { // std::system_error when no thread can be made
        return unreadable();
    }
    if (!samples) return unreadable();
    return std::move(*samples);
}

Result<std::string> read_sound_file_sample(std::string_view path) {
    const Result<SoundFileSamples> decoded = decode_sound_file(path);
    // A decoding failure passes its text on unchanged; otherwise the analysis gets the samples
    // with their own rate, as nothing here resamples them.
    if (!decoded) return Failure{decoded.error()};
    return sound_sample_from_samples(decoded->samples(), decoded->rate());
}

} // namespace pentilay
