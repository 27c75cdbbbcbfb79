// The Language window: the installed and the built-in languages, installing, removing
// and importing language files; and making a language current.

#include "app/app.h"

namespace pentilay {

void App::show_language_window(AppFrame& frame) { (void)frame; }

void App::apply_language(std::string_view code) { (void)code; }

} // namespace pentilay
