#pragma once
// The clipboard as the screen-area capture watches it (app/tasks/editor_tasks.h).

#include "app/tasks/editor_tasks.h"

namespace pentilay {

class Win32ClipboardWatch final : public ClipboardWatch {
public:
    std::uint32_t sequence_number() override;
    std::optional<PixelImage> read_picture() override;
};

} // namespace pentilay
