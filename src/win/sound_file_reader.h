#pragma once
// "Choose a sound file…": a sound file decoded by Media Foundation, turned into a
// Sound action's fingerprint (audio/sound_file.h does the arithmetic).
//
//   on a short-lived thread of its own, joined (CoInitializeEx multithreaded there,
//   so the UI thread's single-threaded apartment is never touched):
//     MFStartup -> source reader from the path -> only the first audio stream
//     -> 32-bit float output -> channels (0 counts as 1), rate (at least 8000)
//     -> ReadSample until the end of the stream or 60 s are held; a sample may be
//        absent (a gap or the end); the error flag ends the reading as a failure
//     -> MFShutdown, whenever MFStartup succeeded
//   any failure: "This sound file cannot be read."
//
// Under Wine, Media Foundation decodes through GStreamer: what it reads depends on the
// GStreamer plugins installed (scripts/setup.sh installs the base and good sets).

#include "audio/sound_file.h"
#include "platform/result.h"

#include <string>
#include <string_view>

namespace pentilay {

// The first 60 s of the file at `path` (UTF-8) as mono samples at their rate.
Result<SoundFileSamples> decode_sound_file(std::string_view path);

// The stored `sample` text of the file's sound: decoded, analysed and trimmed. Fails
// with "This sound file cannot be read." or with trim_recording's text.
Result<std::string> read_sound_file_sample(std::string_view path);

} // namespace pentilay
