#include "shell/folder_tree.h"

namespace pentilay {

namespace {

// The program's folders are shallow; a deeper tree is not ours to walk to the end.
constexpr int max_depth = 64;

void remove_entry(InstallFiles& files, const std::filesystem::path& path, EntryKind kind, int depth) {
    if (kind == EntryKind::folder && depth < max_depth) {
        // A folder that cannot be listed is still tried: it may be empty.
        if (const auto entries = files.list_folder(path)) {
            for (const FolderEntry& entry : *entries) remove_entry(files, path / entry.name, entry.kind, depth + 1);
        }
    }
    files.remove(path);
}

} // namespace

bool remove_tree(InstallFiles& files, const std::filesystem::path& root) {
    const std::optional<EntryKind> kind = files.entry_kind(root);
    if (!kind) return true;
    remove_entry(files, root, *kind, 0);
    return !files.entry_kind(root).has_value();
}

} // namespace pentilay
