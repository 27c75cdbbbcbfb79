#include "win/picture_import.h"

#include "lang/tr.h"
#include "model/file_io.h"
#include "win/clipboard_watch.h"
#include "win/shell.h"

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <filesystem>
#include <span>
#include <system_error>

namespace pentilay {

namespace {

using Microsoft::WRL::ComPtr;

// COM for one call in a single-threaded apartment. A thread that is already in one
// (the file dialog put the UI thread there) only counts one more use; a thread that is
// multithreaded already stays so, and the imaging component works there too.
class ApartmentForCall {
public:
    ApartmentForCall() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ApartmentForCall() {
        if (joined_) CoUninitialize();
    }
    ApartmentForCall(const ApartmentForCall&) = delete;
    ApartmentForCall& operator=(const ApartmentForCall&) = delete;

private:
    bool joined_;
};

std::optional<PixelImage> decode_with_own_decoder(const std::filesystem::path& file) {
    // A file larger than the decoder's memory limit cannot decode within it: the
    // imaging component reads such files itself, without loading them whole here.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > picture_decode_memory_limit) return std::nullopt;
    const Result<std::string> bytes = read_file_bytes(file);
    if (!bytes) return std::nullopt;
    const std::string& data = bytes.value();
    return decode_picture_file(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

} // namespace

std::optional<PixelImage> decode_with_imaging_component(std::string_view path) {
    const ApartmentForCall apartment;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return std::nullopt;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(to_wide(path).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder)))
        return std::nullopt;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame))) return std::nullopt;
    ComPtr<IWICBitmapSource> rgba;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.Get(), &rgba))) return std::nullopt;
    UINT width = 0, height = 0;
    if (FAILED(rgba->GetSize(&width, &height))) return std::nullopt;
    // In 64 bits: the header of a damaged or hostile file may claim any size.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels == 0 || pixels > imported_picture_max_pixels) return std::nullopt;

    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(pixels * 4);
    if (FAILED(rgba->CopyPixels(nullptr, width * 4, static_cast<UINT>(image.pixels.size()), image.pixels.data())))
        return std::nullopt;
    return image;
}

Result<PixelImage> import_picture(std::string_view path) {
    if (std::optional<PixelImage> own = decode_with_own_decoder(std::filesystem::path(to_wide(path)))) return *own;
    if (std::optional<PixelImage> decoded = decode_with_imaging_component(path)) return *decoded;
    return Failure{std::string(tr("Could not read this image."))};
}

Result<PixelImage> paste_picture() {
    std::optional<PixelImage> image = Win32ClipboardWatch().read_picture();
    if (!image) return Failure{std::string(tr("The clipboard does not contain an image."))};
    return std::move(*image);
}

} // namespace pentilay
