#pragma once
// The system's text recognition (Windows.Media.Ocr) behind the TextRecognizer seam.
//
//   create_engine: RoInitialize once per thread, the OcrEngine factory (a failure
//     means "not available"), TryCreateFromUserProfileLanguages (none: the same)
//   recognize: the pixels through a DataWriter into an IBuffer, a SoftwareBitmap
//     copied from it (Bgra8, alpha ignored), RecognizeAsync awaited without a time
//     limit, then every line's words with their texts and boxes
//
// Wine has no text recognition: there create_engine gives none.

#include "ocr/text_recognizer.h"
#include "platform/result.h"
#include "win/winrt_ocr_abi.h"

#include <wrl/client.h>

namespace pentilay {

class WinRtTextRecognizer final : public TextRecognizer {
public:
    std::unique_ptr<TextRecognitionEngine> create_engine() override;
};

// --- The steps after RecognizeAsync, for the Windows tests -------------------------

// Blocks until the operation is over (a completion handler sets an event when it was
// still running) and returns its result.
Result<Microsoft::WRL::ComPtr<winrt_abi::IOcrResult>> await_ocr_result(winrt_abi::IOcrResultOperation* operation);

// The lines and words of a result. A word whose text cannot be read is an empty word;
// reading stops at the first line or word that cannot be fetched; a box that cannot be
// read fails the whole page with the system's text.
Result<RecognizedPage> read_recognized_page(winrt_abi::IOcrResult* result);

} // namespace pentilay
