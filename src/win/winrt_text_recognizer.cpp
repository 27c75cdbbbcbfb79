/*
 * Recognises text in an image with the Windows.Media.Ocr engine, called through hand-declared COM
 * interfaces. create_engine makes the engine, or returns null when the runtime or a recogniser is
 * not available. recognize copies the pixels into a runtime buffer, turns that into a bitmap and
 * starts an asynchronous operation; await_ocr_result blocks until it ends, and
 * read_recognized_page copies lines and words into plain structures. ComPtr holds the interface
 * references, so early returns release them, and failures before the page is read travel as a
 * Failure with the system's text.
 */
#include "win/winrt_text_recognizer.h"

#include "ocr/winrt_signature.h"
#include "win/winrt_runtime.h"

#include <atomic>
#include <limits>

namespace pentilay {

using Microsoft::WRL::ComPtr;
using namespace winrt_abi;

namespace winrt_abi {
namespace {

// Copies field by field, as the signature code has its own Guid type; from_win32 is the inverse.
GUID to_win32(const Guid& guid) {
    GUID out{guid.data1, guid.data2, guid.data3, {}};
    for (std::size_t i = 0; i < 8; ++i) out.Data4[i] = guid.data4[i];
    return out;
}

Guid from_win32(const GUID& guid) {
    Guid out{guid.Data1, guid.Data2, guid.Data3, {}};
    for (std::size_t i = 0; i < 8; ++i) out.data4[i] = guid.Data4[i];
    return out;
}

// Derives the ID of a generic interface instantiated for OcrResult. The operation and its handler
// share the class signature and differ only in the generic ID passed in, so each gets its own
// result.
GUID ocr_result_instance_of(const GUID& generic) {
    return to_win32(guid_from_signature(parameterized_signature(
        from_win32(generic), {runtime_class_signature("Windows.Media.Ocr.OcrResult", from_win32(iid_ocr_result))})));
}

} // namespace

const GUID& iid_ocr_result_operation() {
    static const GUID iid = ocr_result_instance_of(iid_async_operation);
    return iid;
}

const GUID& iid_ocr_result_completed_handler() {
    static const GUID iid = ocr_result_instance_of(iid_async_operation_completed_handler);
    return iid;
}

} // namespace winrt_abi

namespace {

Failure runtime_failure(HRESULT code) { return Failure{winrt_error_text(code)}; }

// The completion handler of one recognition: sets its event when the operation ends.
// It owns the event, and the waiter holds a reference until it has waited, so the
// event outlives every use. Agile: the runtime may call it on any thread.
class CompletionSignal final : public IOcrResultCompletedHandler {
public:
    // Manual-reset and initially unset: once Invoke has set it, it stays set, so a wait that
    // begins after completion returns at once.
    CompletionSignal() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CompletionSignal() {
        if (event_ != nullptr) CloseHandle(event_);
    }
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;

    HANDLE event() const { return event_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // IAgileObject adds no methods of its own, so the same pointer can answer for it.
        // Answering tells COM that calls from other threads need no marshalling.
        if (iid == IID_IUnknown || iid == IID_IAgileObject || iid == iid_ocr_result_completed_handler()) {
            *object = static_cast<IOcrResultCompletedHandler*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone by the return. The atomic
        // decrement lets just one thread see zero, even when the runtime and the waiter release
        // together.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    // The status is ignored here: a failed or cancelled operation also has to wake the waiter,
    // which learns the outcome from GetResults.
    HRESULT STDMETHODCALLTYPE Invoke(IOcrResultOperation*, AsyncStatus) override {
        SetEvent(event_);
        return S_OK;
    }

private:
    HANDLE event_;
    // Starts at one for the creator, which is why await_ocr_result takes the object with Attach; a
    // plain assignment would add a second reference and leak it.
    std::atomic<ULONG> references_{1};
};

// Keeps the statics beside the engine because the size limit is asked of them. The function table
// is held by reference and must outlive this object, as the process-wide one does.
class WinRtOcrEngine final : public TextRecognitionEngine {
public:
    WinRtOcrEngine(const WinRtFunctions& runtime, ComPtr<IOcrEngineStatics> statics, ComPtr<IOcrEngine> engine)
        : runtime_(runtime), statics_(std::move(statics)), engine_(std::move(engine)) {}

    // recognize does not compare its input with this limit, so keeping within it falls to the
    // caller.
    std::optional<std::uint32_t> max_image_dimension() override {
        UINT32 dimension = 0;
        if (FAILED(statics_->get_MaxImageDimension(&dimension))) return std::nullopt;
        return dimension;
    }

    Result<RecognizedPage> recognize(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                     std::uint32_t height) override {
        constexpr auto largest = static_cast<std::uint32_t>(std::numeric_limits<INT32>::max());
        // Guards the narrowing casts below: WriteBytes takes a UINT32 count and the bitmap INT32
        // sides. A width of 3,000,000,000 would otherwise turn into -1,294,967,296.
        if (pixels.size() > std::numeric_limits<UINT32>::max() || width > largest || height > largest) {
            return runtime_failure(E_INVALIDARG);
        }

        ComPtr<IInspectable> instance;
        // The temporary HString lives until the end of the full statement, so its handle is valid
        // throughout the call.
        HRESULT code = runtime_.activate_instance(HString(runtime_, L"Windows.Storage.Streams.DataWriter").get(),
                                                  instance.GetAddressOf());
        if (FAILED(code)) return runtime_failure(code);
        ComPtr<IDataWriter> writer;
        // Activation yields only IInspectable; the writer's methods need its own interface, since
        // calls go by vtable slot.
        if (FAILED(code = instance->QueryInterface(iid_data_writer, reinterpret_cast<void**>(writer.GetAddressOf())))) {
            return runtime_failure(code);
        }
        if (FAILED(code = writer->WriteBytes(static_cast<UINT32>(pixels.size()), pixels.data()))) {
            return runtime_failure(code);
        }
        ComPtr<IBuffer> buffer;
        // Takes the written bytes out of the writer as an IBuffer, the form in which the bitmap
        // factory accepts pixels.
        if (FAILED(code = writer->DetachBuffer(buffer.GetAddressOf()))) return runtime_failure(code);

        ComPtr<ISoftwareBitmapStatics> bitmaps;
        code = runtime_.get_activation_factory(HString(runtime_, L"Windows.Graphics.Imaging.SoftwareBitmap").get(),
                                               iid_software_bitmap_statics,
                                               reinterpret_cast<void**>(bitmaps.GetAddressOf()));
        if (FAILED(code)) return runtime_failure(code);
        ComPtr<ISoftwareBitmap> bitmap;
        // Bgra8 takes four bytes a pixel, so a 100 by 50 image needs 20,000 bytes of input. The
        // fourth byte is present but ignored as alpha.
        code = bitmaps->CreateCopyWithAlphaFromBuffer(buffer.Get(), BitmapPixelFormat::bgra8, static_cast<INT32>(width),
                                                      static_cast<INT32>(height), BitmapAlphaMode::ignore,
                                                      bitmap.GetAddressOf());
        if (FAILED(code)) return runtime_failure(code);

        ComPtr<IOcrResultOperation> operation;
        if (FAILED(code = engine_->RecognizeAsync(bitmap.Get(), operation.GetAddressOf()))) return runtime_failure(code);
        Result<ComPtr<IOcrResult>> result = await_ocr_result(operation.Get());
        if (!result) return Failure{result.error()};
        return read_recognized_page(result.value().Get());
    }

private:
    const WinRtFunctions& runtime_;
    ComPtr<IOcrEngineStatics> statics_;
    ComPtr<IOcrEngine> engine_;
};

} // namespace

// Each step that fails gives null rather than an error text, so callers can tell only that no
// engine is available.
std::unique_ptr<TextRecognitionEngine> WinRtTextRecognizer::create_engine() {
    const WinRtFunctions* runtime = winrt_functions();
    if (runtime == nullptr) return nullptr;
    // Has to precede the activation calls, and covers only the calling thread; recognize makes no
    // such call itself.
    initialize_winrt_for_this_thread(*runtime);

    ComPtr<IOcrEngineStatics> statics;
    const HRESULT code = runtime->get_activation_factory(HString(*runtime, L"Windows.Media.Ocr.OcrEngine").get(),
                                                         iid_ocr_engine_statics,
                                                         reinterpret_cast<void**>(statics.GetAddressOf()));
    if (FAILED(code) || !statics) return nullptr;
    ComPtr<IOcrEngine> engine;
    // The call can succeed and still give no engine, when none of the user's languages has a
    // recogniser, hence the second test.
    if (FAILED(statics->TryCreateFromUserProfileLanguages(engine.GetAddressOf())) || !engine) return nullptr;
    return std::make_unique<WinRtOcrEngine>(*runtime, std::move(statics), std::move(engine));
}

Result<ComPtr<IOcrResult>> await_ocr_result(IOcrResultOperation* operation) {
    ComPtr<IAsyncInfo> info;
    HRESULT code = operation->QueryInterface(iid_async_info, reinterpret_cast<void**>(info.GetAddressOf()));
    if (FAILED(code)) return runtime_failure(code);
    AsyncStatus status = AsyncStatus::started;
    if (FAILED(code = info->get_Status(&status))) return runtime_failure(code);
    // An operation that has already ended needs no event and goes straight to GetResults.
    if (status == AsyncStatus::started) {
        ComPtr<CompletionSignal> signal;
        signal.Attach(new CompletionSignal());
        // Read before anything else can overwrite the thread's last error from CreateEventW.
        if (signal->event() == nullptr) return runtime_failure(HRESULT_FROM_WIN32(GetLastError()));
        // An operation that ended in the meantime calls the handler at once.
        if (FAILED(code = operation->put_Completed(signal.Get()))) return runtime_failure(code);
        // There is no time-out: the thread stays here until the runtime invokes the handler.
        WaitForSingleObject(signal->event(), INFINITE);
    }
    ComPtr<IOcrResult> result;
    // Also reports how the operation ended: after an error or a cancellation this call fails, and
    // its code becomes the Failure.
    if (FAILED(code = operation->GetResults(result.GetAddressOf()))) return runtime_failure(code);
    if (!result) return runtime_failure(E_POINTER);
    return result;
}

Result<RecognizedPage> read_recognized_page(IOcrResult* result) {
    const WinRtFunctions* runtime = winrt_functions();
    RecognizedPage page;
    ComPtr<IVectorView<IOcrLine>> lines;
    UINT32 line_count = 0;
    // Without a readable list of lines the page comes back empty, just like an image with no text.
    if (FAILED(result->get_Lines(lines.GetAddressOf())) || !lines || FAILED(lines->get_Size(&line_count))) return page;
    for (UINT32 i = 0; i < line_count; ++i) {
        ComPtr<IOcrLine> line;
        // A line that can't be fetched ends the loop, but the lines before it are kept.
        if (FAILED(lines->GetAt(i, line.GetAddressOf())) || !line) break;
        // Added before its words are read, so a line whose words can't be read stays in the page
        // as an empty one.
        std::vector<RecognizedWord>& words_out = page.emplace_back();
        ComPtr<IVectorView<IOcrWord>> words;
        UINT32 word_count = 0;
        if (FAILED(line->get_Words(words.GetAddressOf())) || !words || FAILED(words->get_Size(&word_count))) continue;
        for (UINT32 j = 0; j < word_count; ++j) {
            ComPtr<IOcrWord> word;
            if (FAILED(words->GetAt(j, word.GetAddressOf())) || !word) break;
            RecognizedWord& out = words_out.emplace_back();
            HSTRING text = nullptr;
            // A word whose text can't be read keeps its default text and still gets its box.
            if (runtime != nullptr && SUCCEEDED(word->get_Text(&text))) {
                out.text = utf8_from_hstring(*runtime, text);
                // get_Text hands over ownership of the string, so it is deleted here, after the
                // UTF-8 copy is made.
                runtime->delete_string(text);
            }
            Rect box{};
            // Stricter than the steps above: one word without a box discards the whole page and
            // returns a Failure.
            if (const HRESULT code = word->get_BoundingRect(&box); FAILED(code)) return runtime_failure(code);
            out.x = box.x;
            out.y = box.y;
            out.width = box.width;
            out.height = box.height;
        }
    }
    return page;
}

} // namespace pentilay
