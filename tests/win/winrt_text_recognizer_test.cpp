/*
 * Runs the awaiting and page-reading code against hand-made COM objects, so each test sets its own
 * results, failures and timing. The page tests mostly nest words in lines and lines in a result
 * through word, line and result_of, then pass it to read_recognized_page. The awaiting tests pass
 * a FakeOperation to await_ocr_result and end it with finish. The fakes share the reference
 * counting of Fake, which starts at one, so they are created through make, which takes over that
 * first reference. Only the activation test goes through find_text with a real recogniser.
 */
#include "win/winrt_text_recognizer.h"

#include "ocr/find_text.h"
#include "support/fake_platform.h"
#include "win/under_wine.h"
#include "win/winrt_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using Microsoft::WRL::ComPtr;
using namespace winrt_abi;
using testing::running_under_wine;

// The braced form of a GUID has 38 characters, so 40 leaves room for it and the terminating null.
std::string text_of(const GUID& guid) {
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return utf8_from_wide(text);
}

// A COM object for the tests: reference counted, and every interface a test asks for
// is this object (the code under test only asks for what the fakes implement).
template <typename Interface> class Fake : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = static_cast<Interface*>(this);
        // By COM's rules the returned pointer carries a reference that the caller releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the counter itself is gone after delete this.
        // The atomic decrement lets exactly one thread see zero.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
    // Release deletes through the Fake type, so the destructor has to be virtual for a derived
    // fake's strings and ComPtrs to be destroyed.
    virtual ~Fake() = default;

private:
    std::atomic<ULONG> references_{1};
};

template <typename Object, typename... Arguments> ComPtr<Object> make(Arguments&&... arguments) {
    ComPtr<Object> object;
    // Attach takes over the reference the object is born with. Assigning the raw pointer would add
    // a second one, and the object would never be deleted.
    object.Attach(new Object(std::forward<Arguments>(arguments)...));
    return object;
}

// --- Activation under Wine ------------------------------------------------------

TEST(WinRtTextRecognizer, ReportsRecognitionAsNotAvailableUnderWine) {
    testing::FakePlatform platform;
    ScreenCapture screen;
    screen.width = 64;
    screen.height = 32;
    // Four bytes per pixel, 64 * 32 * 4 = 8192 in total, all 0xFF: a blank white screen.
    screen.pixels.assign(64 * 32 * 4, 0xFF);
    platform.set_screen(screen);
    WinRtTextRecognizer recognizer;
    const std::string not_available = "Windows text recognition is not available (add a language with optical "
                                      "character recognition in the Windows settings)";
    Result<std::optional<ScreenPoint>> found = find_text(platform, recognizer, "Pentilay");
    // Skips only outside Wine, and only if recognition worked or failed for another reason. A
    // Windows without a recogniser still goes through the assertions, and under Wine any other
    // outcome fails the test.
    if (!running_under_wine() && (found || found.error() != not_available)) {
        GTEST_SKIP() << "this Windows has text recognition: " << (found ? "recognised" : found.error());
    }
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), not_available);
    // FakeWord creates its strings through these functions, so the page tests depend on them too.
    EXPECT_NE(winrt_functions(), nullptr) << "combase.dll's entry points should load under Wine too";
}

// These IDs belong to generic interfaces and are computed from the type signature. A slip in the
// signature gives a wholly different ID, which a real object would not answer to.
TEST(WinRtTextRecognizer, DerivesThePublishedIdsOfTheOperationAndItsHandler) {
    EXPECT_EQ(text_of(iid_ocr_result_operation()), "{C7D7118E-AE36-59C0-AC76-7BADEE711C8B}");
    EXPECT_EQ(text_of(iid_ocr_result_completed_handler()), "{989C1371-444A-5E7E-B197-9EAAF9D2829A}");
}

// --- Awaiting the recognition -----------------------------------------------------

class FakeResult final : public Fake<IOcrResult> {
public:
    HRESULT STDMETHODCALLTYPE get_Lines(IVectorView<IOcrLine>** value) override;
    HRESULT STDMETHODCALLTYPE get_TextAngle() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Text() override { return E_NOTIMPL; }
    // Null unless result_of fills it, and get_Lines fails while it is null.
    ComPtr<IVectorView<IOcrLine>> lines;
};

// An operation that ends when the test says so, from any thread.
class FakeOperation final : public Fake<IOcrResultOperation>, public IAsyncInfo {
public:
    // The two base interfaces have separate vtables, so each needs its own cast. Any ID other than
    // that of IAsyncInfo gets the operation pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == iid_async_info) {
            *object = static_cast<IAsyncInfo*>(this);
        } else {
            *object = static_cast<IOcrResultOperation*>(this);
        }
        Fake::AddRef();
        return S_OK;
    }
    // Both bases declare AddRef and Release. These overrides serve both with one counter, so a
    // reference taken through one interface may be released through the other.
    ULONG STDMETHODCALLTYPE AddRef() override { return Fake::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Fake::Release(); }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE get_Id(UINT32*) override { return E_NOTIMPL; }
    // Reports only started or completed. A failed recognition also shows as completed, and its
    // error comes out of GetResults.
    HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
        *status = finished_ ? AsyncStatus::completed : AsyncStatus::started;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Cancel() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

    HRESULT STDMETHODCALLTYPE put_Completed(IOcrResultCompletedHandler* handler) override {
        // The ComPtr holds a reference, so the handler outlives the wait and a test can still
        // query it afterwards.
        handler_ = handler;
        ++handlers_registered;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Completed(IOcrResultCompletedHandler**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResults(IOcrResult** results) override {
        if (!finished_) return E_UNEXPECTED;
        // A failing outcome is returned before the result pointer is written.
        if (FAILED(outcome)) return outcome;
        *results = result.Get();
        result->AddRef();
        return S_OK;
    }

    // The flag is set before the handler runs, because the waiter it wakes may call GetResults at
    // once and would get E_UNEXPECTED. Without a handler only the reported status changes.
    void finish() {
        finished_ = true;
        if (handler_) handler_->Invoke(this, AsyncStatus::completed);
    }

    ComPtr<IOcrResultCompletedHandler> handler_;
    ComPtr<IOcrResult> result = make<FakeResult>();
    HRESULT outcome = S_OK;
    int handlers_registered = 0;

private:
    std::atomic<bool> finished_{false};
};

TEST(AwaitOcrResult, WaitsForARunningOperationToComplete) {
    ComPtr<FakeOperation> operation = make<FakeOperation>();
    // The lambda's copy of the ComPtr keeps the operation alive for this thread.
    std::thread finisher([operation] {
        // Gives await_ocr_result time to see a running operation and register its handler, since
        // only finish invokes one.
        Sleep(100);
        operation->finish(); // from another thread, as the runtime does
    });
    Result<ComPtr<IOcrResult>> result = await_ocr_result(operation.Get());
    // Joined before the first ASSERT, which returns from the test on failure: destroying a thread
    // that is still joinable ends the process.
    finisher.join();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result.value().Get(), operation->result.Get());
    EXPECT_EQ(operation->handlers_registered, 1);

    // The handler is agile and answers to its derived ID.
    ComPtr<IUnknown> agile;
    // IAgileObject marks an object that may be called from any apartment without marshalling,
    // which matters as the completion arrives on another thread.
    EXPECT_EQ(operation->handler_->QueryInterface(IID_IAgileObject, reinterpret_cast<void**>(agile.GetAddressOf())), S_OK);
    ComPtr<IUnknown> typed;
    EXPECT_EQ(operation->handler_->QueryInterface(iid_ocr_result_completed_handler(),
                                                  reinterpret_cast<void**>(typed.GetAddressOf())),
              S_OK);
    ComPtr<IUnknown> other;
    // An interface the handler does not implement has to be refused, not answered with a pointer
    // of the wrong type.
    EXPECT_EQ(operation->handler_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(other.GetAddressOf())),
              E_NOINTERFACE);
}

TEST(AwaitOcrResult, TakesAFinishedOperationsResultWithoutAHandler) {
    ComPtr<FakeOperation> operation = make<FakeOperation>();
    operation->finish();
    Result<ComPtr<IOcrResult>> result = await_ocr_result(operation.Get());
    ASSERT_TRUE(result) << result.error();
    // The status has to be looked at before registering: this fake would never invoke a handler
    // registered after finish.
    EXPECT_EQ(operation->handlers_registered, 0);
}

TEST(AwaitOcrResult, GivesTheSystemsTextOfAFailedRecognition) {
    ComPtr<FakeOperation> operation = make<FakeOperation>();
    operation->outcome = E_OUTOFMEMORY;
    operation->finish();
    Result<ComPtr<IOcrResult>> result = await_ocr_result(operation.Get());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), winrt_error_text(E_OUTOFMEMORY));
    EXPECT_FALSE(result.error().empty());
    // System messages usually end in a line break, which must not reach the error text.
    EXPECT_EQ(result.error().find('\n'), std::string::npos);
}

// --- Reading the page -------------------------------------------------------------

class FakeWord final : public Fake<IOcrWord> {
public:
    // The text and the box can fail independently, as the reader treats the two failures
    // differently.
    FakeWord(const wchar_t* text, Rect box, HRESULT text_outcome = S_OK, HRESULT box_outcome = S_OK)
        : text_(text), box_(box), text_outcome_(text_outcome), box_outcome_(box_outcome) {}
    HRESULT STDMETHODCALLTYPE get_BoundingRect(Rect* value) override {
        if (FAILED(box_outcome_)) return box_outcome_;
        *value = box_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Text(HSTRING* value) override {
        if (FAILED(text_outcome_)) return text_outcome_;
        // The length is passed explicitly and the UTF-16 units go through unchanged, so an
        // unpaired surrogate reaches the reader.
        return winrt_functions()->create_string(text_.data(), static_cast<UINT32>(text_.size()), value);
    }

private:
    std::wstring text_;
    Rect box_;
    HRESULT text_outcome_;
    HRESULT box_outcome_;
};

// A vector view whose items from `failing_from` on cannot be fetched.
template <typename Item> class FakeVector final : public Fake<IVectorView<Item>> {
public:
    explicit FakeVector(std::vector<ComPtr<Item>> items, UINT32 failing_from = UINT32_MAX)
        : items_(std::move(items)), failing_from_(failing_from) {}
    HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, Item** item) override {
        // With the default UINT32_MAX only the real end of the list stops a fetch.
        if (index >= failing_from_ || index >= items_.size()) return E_INVALIDARG;
        *item = items_[index].Get();
        (*item)->AddRef();
        return S_OK;
    }
    // Reports the full count even when later items fail, so the reader meets the failure in the
    // middle of its loop.
    HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) override {
        *size = static_cast<UINT32>(items_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IndexOf() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMany() override { return E_NOTIMPL; }

private:
    std::vector<ComPtr<Item>> items_;
    UINT32 failing_from_;
};

class FakeLine final : public Fake<IOcrLine> {
public:
    explicit FakeLine(ComPtr<IVectorView<IOcrWord>> words) : words_(std::move(words)) {}
    HRESULT STDMETHODCALLTYPE get_Words(IVectorView<IOcrWord>** value) override {
        *value = words_.Get();
        words_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Text() override { return E_NOTIMPL; }

private:
    ComPtr<IVectorView<IOcrWord>> words_;
};

HRESULT FakeResult::get_Lines(IVectorView<IOcrLine>** value) {
    if (!lines) return E_FAIL;
    *value = lines.Get();
    lines->AddRef();
    return S_OK;
}

ComPtr<IOcrWord> word(const wchar_t* text, Rect box, HRESULT text_outcome = S_OK, HRESULT box_outcome = S_OK) {
    return make<FakeWord>(text, box, text_outcome, box_outcome);
}

// The limit is an index into this line's words: 1 leaves only the first one fetchable.
ComPtr<IOcrLine> line(std::vector<ComPtr<IOcrWord>> words, UINT32 failing_from = UINT32_MAX) {
    return make<FakeLine>(make<FakeVector<IOcrWord>>(std::move(words), failing_from));
}

// Here the limit counts lines, independently of any limit inside a line.
ComPtr<FakeResult> result_of(std::vector<ComPtr<IOcrLine>> lines, UINT32 failing_from = UINT32_MAX) {
    ComPtr<FakeResult> result = make<FakeResult>();
    result->lines = make<FakeVector<IOcrLine>>(std::move(lines), failing_from);
    return result;
}

TEST(ReadRecognizedPage, ReadsEveryLinesWordsWithTextsAndBoxes) {
    ComPtr<FakeResult> result = result_of({
        line({word(L"Caf\u00e9", {1, 2, 3, 4}), word(L"\U0001F600", {5, 6, 7, 8})}),
        line({word(L"unreadable", {9, 9, 9, 9}, E_FAIL), // its text cannot be read: an empty word
              word(L"\xD800x", {})}),                    // an unpaired surrogate
    });
    Result<RecognizedPage> page = read_recognized_page(result.Get());
    ASSERT_TRUE(page) << page.error();
    ASSERT_EQ(page->size(), 2u);
    ASSERT_EQ(page.value()[0].size(), 2u);
    // The text is converted from UTF-16 to UTF-8: U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(page.value()[0][0].text, "Caf\xC3\xA9");
    EXPECT_EQ(page.value()[0][0].x, 1);
    EXPECT_EQ(page.value()[0][0].y, 2);
    EXPECT_EQ(page.value()[0][0].width, 3);
    EXPECT_EQ(page.value()[0][0].height, 4);
    // U+1F600 is a surrogate pair in UTF-16 and has to be joined into one four-byte sequence.
    EXPECT_EQ(page.value()[0][1].text, "\xF0\x9F\x98\x80");
    ASSERT_EQ(page.value()[1].size(), 2u);
    EXPECT_EQ(page.value()[1][0].text, "");
    // The word whose text failed keeps its place and its box.
    EXPECT_EQ(page.value()[1][0].x, 9);
    // The lone surrogate becomes U+FFFD, the bytes EF BF BD, and the x after it survives.
    EXPECT_EQ(page.value()[1][1].text, "\xEF\xBF\xBDx");
}

TEST(ReadRecognizedPage, StopsAtTheFirstLineOrWordThatCannotBeFetched) {
    // The first line fails from word 1, so "a" is kept, "b" fails and "c" is dropped. The lines
    // fail from index 2, so "d" is read and "e" is not. A word failure ends only its own line.
    ComPtr<FakeResult> result = result_of({line({word(L"a", {}), word(L"b", {}), word(L"c", {})}, 1),
                                           line({word(L"d", {})}), line({word(L"e", {})})},
                                          2);
    Result<RecognizedPage> page = read_recognized_page(result.Get());
    ASSERT_TRUE(page) << page.error();
    ASSERT_EQ(page->size(), 2u);
    ASSERT_EQ(page.value()[0].size(), 1u);
    EXPECT_EQ(page.value()[0][0].text, "a");
    EXPECT_EQ(page.value()[1][0].text, "d");

    // Its lines pointer is null, so get_Lines fails, and this counts as an empty page and not as
    // an error.
    ComPtr<FakeResult> without_lines = make<FakeResult>();
    page = read_recognized_page(without_lines.Get());
    ASSERT_TRUE(page) << page.error();
    EXPECT_TRUE(page->empty());
}

TEST(ReadRecognizedPage, FailsWithTheSystemsTextWhenABoxCannotBeRead) {
    // The first word is readable, but the second one's box failure discards the whole page: unlike
    // a missing text, a missing box is an error.
    ComPtr<FakeResult> result = result_of({line({word(L"a", {}), word(L"b", {}, S_OK, E_ACCESSDENIED)})});
    Result<RecognizedPage> page = read_recognized_page(result.Get());
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error(), winrt_error_text(E_ACCESSDENIED));
}

TEST(WinRtErrorText, GivesTheSystemMessageOrTheCode) {
    EXPECT_FALSE(winrt_error_text(E_ACCESSDENIED).empty());
    // The set covers the characters of the fallback form, such as 0xA0DEF123, so any other
    // character proves that a message was found.
    EXPECT_NE(winrt_error_text(E_ACCESSDENIED).find_first_not_of("0123456789ABCDEFx"), std::string::npos)
        << "a known code has a message";
    // A code without a system message is given as 0x and eight uppercase hex digits. The cast is
    // needed because HRESULT is signed and this value exceeds its positive range.
    EXPECT_EQ(winrt_error_text(static_cast<HRESULT>(0xA0DEF123)), "0xA0DEF123");
}

} // namespace
} // namespace pentilay
