/*
 * Serves the watcher from the system clipboard: its change counter and its picture.
 */
#include "win/clipboard_watch.h"

#include "win/clipboard_image.h"

#include <windows.h>

namespace pentilay {

std::uint32_t Win32ClipboardWatch::sequence_number() { return GetClipboardSequenceNumber(); }

std::optional<PixelImage> Win32ClipboardWatch::read_picture() {
    std::optional<ClipboardImage> image = read_clipboard_image();
    if (!image) return std::nullopt;
    // Both structs hold top-down RGBA rows, so the buffer moves over unconverted.
    return PixelImage{image->width, image->height, std::move(image->rgba)};
}

} // namespace pentilay
