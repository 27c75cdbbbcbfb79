// The macro file commands of the File tab and of Ctrl+N, Ctrl+O, Ctrl+S: new, open
// (through the native dialog or a path) and save.

#include "app/app.h"

namespace pentilay {

void App::new_macro() {}

void App::open_dialog() {}

void App::open_file(const std::filesystem::path& path) { (void)path; }

void App::save_macro(bool save_as) { (void)save_as; }

} // namespace pentilay
