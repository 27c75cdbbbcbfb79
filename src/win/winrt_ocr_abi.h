#pragma once
// The few Windows Runtime interfaces that text recognition calls, declared from their
// documented ABI (MinGW-w64 has no headers for Windows.Media.Ocr,
// Windows.Graphics.Imaging or DataWriter). Each interface lists every method of its
// vtable in the documented order after IInspectable's; methods that are never called
// are declared without parameters, since only their slot matters.
//
//   OcrEngineStatics.TryCreateFromUserProfileLanguages -> OcrEngine
//   DataWriter.WriteBytes, DetachBuffer -> IBuffer
//   SoftwareBitmapStatics.CreateCopyWithAlphaFromBuffer(IBuffer) -> SoftwareBitmap
//   OcrEngine.RecognizeAsync(SoftwareBitmap) -> IAsyncOperation<OcrResult>
//   OcrResult.Lines -> IVectorView<OcrLine>; OcrLine.Words -> IVectorView<OcrWord>
//
// The IDs of the parameterised interfaces are derived at run time from their
// signatures (ocr/winrt_signature.h).

#include <windows.h>

#include <hstring.h>
#include <inspectable.h>
#include <oleauto.h>

namespace pentilay::winrt_abi {

// Windows.Foundation.AsyncStatus.
enum class AsyncStatus : INT32 { started = 0, completed = 1, canceled = 2, error = 3 };

// Windows.Foundation.IAsyncInfo, which every asynchronous operation also implements.
struct IAsyncInfo : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

// Windows.Foundation.Rect.
struct Rect {
    float x;
    float y;
    float width;
    float height;
};

// Windows.Graphics.Imaging values used here.
enum class BitmapPixelFormat : INT32 { bgra8 = 87 };
enum class BitmapAlphaMode : INT32 { ignore = 2 };

// Passed on, never called into.
struct IBuffer : IInspectable {};
struct ISoftwareBitmap : IInspectable {};

struct IOcrWord : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_BoundingRect(Rect* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* value) = 0;
};

// IVectorView<T> for an interface type T.
template <typename Item> struct IVectorView : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, Item** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE IndexOf() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMany() = 0;
};

struct IOcrLine : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Words(IVectorView<IOcrWord>** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Text() = 0;
};

struct IOcrResult : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Lines(IVectorView<IOcrLine>** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TextAngle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Text() = 0;
};

struct IOcrResultOperation;

// AsyncOperationCompletedHandler<OcrResult>: a delegate, so based on IUnknown.
struct IOcrResultCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(IOcrResultOperation* operation, AsyncStatus status) = 0;
};

// IAsyncOperation<OcrResult>.
struct IOcrResultOperation : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IOcrResultCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IOcrResultCompletedHandler** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(IOcrResult** results) = 0;
};

struct IOcrEngine : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE RecognizeAsync(ISoftwareBitmap* bitmap, IOcrResultOperation** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RecognizerLanguage() = 0;
};

struct IOcrEngineStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_MaxImageDimension(UINT32* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AvailableRecognizerLanguages() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsLanguageSupported() = 0;
    virtual HRESULT STDMETHODCALLTYPE TryCreateFromLanguage() = 0;
    virtual HRESULT STDMETHODCALLTYPE TryCreateFromUserProfileLanguages(IOcrEngine** engine) = 0;
};

struct ISoftwareBitmapStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Copy() = 0;
    virtual HRESULT STDMETHODCALLTYPE Convert() = 0;
    virtual HRESULT STDMETHODCALLTYPE ConvertWithAlpha() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCopyFromBuffer() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCopyWithAlphaFromBuffer(IBuffer* source, BitmapPixelFormat format,
                                                                    INT32 width, INT32 height, BitmapAlphaMode alpha,
                                                                    ISoftwareBitmap** bitmap) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCopyFromSurfaceAsync() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCopyWithAlphaFromSurfaceAsync() = 0;
};

struct IDataWriter : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_UnstoredBufferLength() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UnicodeEncoding() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_UnicodeEncoding() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ByteOrder() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ByteOrder() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteByte() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteBytes(UINT32 count, const BYTE* bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteBuffer() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteBufferRange() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteBoolean() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteGuid() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteInt16() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteInt32() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteInt64() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteUInt16() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteUInt32() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteUInt64() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteSingle() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteDouble() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteDateTime() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteTimeSpan() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteString() = 0;
    virtual HRESULT STDMETHODCALLTYPE MeasureString() = 0;
    virtual HRESULT STDMETHODCALLTYPE StoreAsync() = 0;
    virtual HRESULT STDMETHODCALLTYPE FlushAsync() = 0;
    virtual HRESULT STDMETHODCALLTYPE DetachBuffer(IBuffer** buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE DetachStream() = 0;
};

struct IRestrictedErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* description, HRESULT* error, BSTR* restricted_description,
                                                      BSTR* capability_sid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetReference(BSTR* reference) = 0;
};

// --- Interface IDs ---------------------------------------------------------------

inline constexpr GUID iid_ocr_engine_statics = {0x5bffa85a, 0x3384, 0x3540, {0x99, 0x40, 0x69, 0x91, 0x20, 0xd4, 0x28, 0xa8}};
inline constexpr GUID iid_software_bitmap_statics = {0xdf0385db, 0x672f, 0x4a9d, {0x80, 0x6e, 0xc2, 0x44, 0x2f, 0x34, 0x3e, 0x86}};
inline constexpr GUID iid_data_writer = {0x64b89265, 0xd341, 0x4922, {0xb3, 0x8a, 0xdd, 0x4a, 0xf8, 0x80, 0x8c, 0x4e}};
inline constexpr GUID iid_async_info = {0x00000036, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The default interface of OcrResult, which its signature names.
inline constexpr GUID iid_ocr_result = {0x9bd235b2, 0x175b, 0x3d6a, {0x92, 0xe2, 0x38, 0x8c, 0x20, 0x6e, 0x2f, 0x63}};

// Generic interfaces whose instances are derived.
inline constexpr GUID iid_async_operation = {0x9fc2b0bb, 0xe446, 0x44e2, {0xaa, 0x61, 0x9c, 0xab, 0x8f, 0x63, 0x6a, 0xf2}};
inline constexpr GUID iid_async_operation_completed_handler = {0xfcdcf02c, 0xe5d8, 0x4478, {0x91, 0x5a, 0x4d, 0x90, 0xb7, 0x4b, 0x83, 0xa5}};

// IAsyncOperation<OcrResult> and AsyncOperationCompletedHandler<OcrResult>, derived
// once (the vector views come typed from the calls that return them and need no ID).
const GUID& iid_ocr_result_operation();
const GUID& iid_ocr_result_completed_handler();

} // namespace pentilay::winrt_abi
