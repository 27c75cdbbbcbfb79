#pragma once
// Pictures that the Image form's "Import…" and "Paste" buttons bring in.
//
//   import_picture(path)
//     the program's own PNG and BMP decoder (vision/stored_picture.h: size checked
//     before allocating, 512 MiB at most), on the file's bytes
//     then the Windows Imaging Component, for every other format the dialog offers
//     (jpg, jpeg, gif, tif, tiff, webp) and whatever the own decoder refused:
//       imaging factory -> decoder from the file name (read, metadata on demand)
//       -> frame 0 -> converted to 32-bit RGBA -> size: 0 or more than 100,000,000
//       pixels refused before anything is allocated -> pixels copied, stride width x 4
//     neither: "Could not read this image."
//
// Runs on the calling thread (the UI thread, right after the open-file dialog). The
// imaging component is reached in a single-threaded apartment, joined for the call and
// left again, so that the UI thread never becomes multithreaded: that would be for
// good, and the shell's dialogs and the clipboard need the single-threaded kind.

#include "platform/result.h"
#include "vision/stored_picture.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay {

// The most pixels a picture decoded by the imaging component may have.
inline constexpr std::uint64_t imported_picture_max_pixels = 100'000'000;

// The picture in the file at `path` (UTF-8) as 8-bit RGBA.
Result<PixelImage> import_picture(std::string_view path);

// The imaging component's part of import_picture alone.
std::optional<PixelImage> decode_with_imaging_component(std::string_view path);

// The picture on the clipboard, or "The clipboard does not contain an image."; the
// caller keeps its old picture on a failure.
Result<PixelImage> paste_picture();

} // namespace pentilay
