#include "win/detection_devices.h"

#include "win/core_audio.h"
#include "win/winrt_text_recognizer.h"

namespace pentilay {

DetectionDevices windows_detection_devices() {
    // Stateless; static so that the engine's pointers never dangle.
    static WinRtTextRecognizer recognizer;
    static Win32AudioDevices audio;
    return {&recognizer, &audio};
}

} // namespace pentilay
