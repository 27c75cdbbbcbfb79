#pragma once
// Removing a whole folder of the program's own (the install folder, the data folder)
// without ever leaving it: a link inside (a junction, a symbolic link, any other
// reparse point) is removed as a link and never entered, so what it leads to is left
// untouched even when it is a folder the user cares about.

#include "shell/install_seams.h"

#include <filesystem>

namespace pentilay {

// Removes `root` with everything in it, going on past entries that cannot be removed;
// a `root` that is itself a link is removed as a link. True when nothing is left at
// `root` afterwards (also when nothing was there).
bool remove_tree(InstallFiles& files, const std::filesystem::path& root);

} // namespace pentilay
