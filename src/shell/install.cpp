/*
 * Copies the running executable into the install folder and registers it there, or removes both
 * again, reaching the system through the interfaces in InstallSystem. An install fails only while
 * the executable's path, the folder or the copy is missing; language files, shortcuts and registry
 * values are best effort. An uninstall ignores the results of its single steps and looks
 * afterwards at what still exists, so its closing message rests on that look. The two run_
 * functions add the dialogs around this work.
 */
#include "shell/install.h"

#include "lang/tr.h"
#include "model/path_text.h"
#include "shell/folder_tree.h"

#include <string>
#include <variant>

namespace pentilay {

namespace {

// Each shortcut gets the same link, which points at the installed executable even when the program
// was started from elsewhere.
void write_shortcuts(ShortcutWriter& shortcuts, const InstallLocations& locations) {
    const ShortcutLink link{locations.installed_exe(), locations.install_dir, locations.installed_exe(), 0,
                            std::string(shortcut_description)};
    for (const std::filesystem::path& file : locations.shortcuts) {
        (void)shortcuts.write(link, file); // a shortcut that cannot be written is skipped
    }
}

// Has to run after the copy, because the size it records is read from the installed file; when
// that cannot be read, "EstimatedSize" becomes 0.
void write_uninstall_entry(InstallSystem& system, const InstallLocations& locations) {
    const auto values = uninstall_values(locations.installed_exe(), locations.install_dir,
                                         system.files.file_size(locations.installed_exe()));
    for (const RegistryValue& value : values) {
        // The variant holds either a string or a 32-bit number, so the std::get in the else branch
        // cannot throw.
        if (const auto* text = std::get_if<std::string>(&value.data)) {
            (void)system.registry.set_string(uninstall_key, value.name, *text);
        } else {
            (void)system.registry.set_dword(uninstall_key, value.name, std::get<std::uint32_t>(value.data));
        }
    }
}

// The Quit event makes the running copy save its state and end; its last save must not
// land after the data folder is gone, so wait until the copy has really ended.
void stop_running_copy(InstallSystem& system) {
    if (!system.copies.other_instance_running()) return;
    system.copies.signal_quit();
    // The wait is bounded: with polls 100 ms apart and a limit of 10 s it sleeps about 100 times
    // at most. After that the uninstall goes on even if the copy still runs, and what could not be
    // removed shows up in what_is_left.
    const Instant deadline = system.platform.now() + quit_wait_limit;
    while (system.copies.other_instance_running() && system.platform.now() < deadline) {
        system.platform.sleep_for(quit_poll_interval);
    }
}

// entry_kind does not follow links, so a link whose target is gone still counts as existing.
bool exists(const InstallFiles& files, const std::filesystem::path& path) { return files.entry_kind(path).has_value(); }

std::vector<std::string> what_is_left(InstallSystem& system, const InstallLocations& locations) {
    std::vector<std::string> left;
    // Asks for existence whatever the type, unlike run_value_present, so a Run value that is not a
    // string is reported too.
    if (system.registry.value_exists(run_key, run_value_name))
        left.emplace_back(tr("the entry that starts Pentilay with Windows"));
    if (system.registry.key_exists(uninstall_key))
        left.emplace_back(tr("the entry in the list of installed programs"));
    for (const std::filesystem::path& file : locations.shortcuts) {
        if (exists(system.files, file)) left.push_back(path_to_utf8_lossy(file));
    }
    for (const std::filesystem::path& folder : {locations.data_dir, locations.install_dir}) {
        if (exists(system.files, folder)) left.push_back(path_to_utf8_lossy(folder));
    }
    return left;
}

} // namespace

Result<void> copy_with_retries(InstallFiles& files, Platform& platform, const std::filesystem::path& from,
                               const std::filesystem::path& to) {
    for (int attempt = 1;; ++attempt) {
        Result<void> copied = files.copy_file(from, to);
        if (copied) return {};
        // Tested before the pause, so the last failure returns without sleeping: 21 attempts have
        // 20 pauses between them, 5 s in all. The test is for equality and counting starts at 1,
        // so copy_attempts must be at least 1 for the loop to end.
        if (attempt == copy_attempts) return Failure{trf("copy failed: {}", {copied.error()})};
        platform.sleep_for(copy_retry_pause);
    }
}

void copy_language_files(InstallFiles& files, const std::filesystem::path& source,
                         const std::filesystem::path& installed, const std::filesystem::path& user) {
    const auto entries = files.list_folder(source);
    // Without a readable source folder nothing is created in the install folder either.
    if (!entries) return;
    (void)files.create_folders(installed);
    for (const FolderEntry& entry : *entries) {
        // The comparison is case-sensitive, so "de.JSON" is skipped, and so is a file named just
        // ".json", whose extension() is empty. Links pass, since only folders are excluded.
        if (entry.kind == EntryKind::folder || entry.name.extension() != ".json") continue;
        (void)files.copy_file(source / entry.name, installed / entry.name);
        // Only packs the user has installed are refreshed; none is added.
        const std::filesystem::path users_copy = user / entry.name;
        // A link or folder under that name in the user's folder is not a plain file and is left
        // alone.
        if (files.entry_kind(users_copy) == EntryKind::file) (void)files.copy_file(source / entry.name, users_copy);
    }
}

Result<std::filesystem::path> install(InstallSystem& system, const InstallLocations& locations, Installer installer) {
    if (!locations.running_exe) return Failure{locations.running_exe.error()};
    const std::filesystem::path& running = locations.running_exe.value();
    if (Result<void> created = system.files.create_folders(locations.install_dir); !created)
        return Failure{trf("could not create the folder: {}", {created.error()})};

    const std::filesystem::path installed = locations.installed_exe();
    // When the installed copy itself runs there is nothing to copy, and the language files stay as
    // they are; such an install only renews the shortcuts and registry values.
    if (!system.files.same_file(running, installed)) {
        if (installer == Installer::command_line && system.copies.other_instance_running())
            system.copies.signal_quit(); // the copy ends and frees the installed file within the retries
        // The executable goes first: if it cannot be copied, the install ends here with the
        // language files, shortcuts and registry untouched.
        PENTILAY_TRY(copy_with_retries(system.files, system.platform, running, installed));
        copy_language_files(system.files, running.parent_path() / "languages", locations.installed_languages(),
                            locations.user_languages_dir);
    }

    write_shortcuts(system.shortcuts, locations);
    write_uninstall_entry(system, locations);
    // A copy that started with Windows from elsewhere starts the installed copy from now on.
    if (run_value_present(system.registry)) set_run_value(system.registry, installed, true);
    return installed;
}

// Decides in install whether the Run value is re-pointed: a value that does not read as a string
// counts as absent, so start with Windows is never switched on by an install.
bool run_value_present(const UserRegistry& registry) {
    return registry.read_string(run_key, run_value_name).has_value();
}

// `exe` is not used when disabling, which is why run_uninstall can pass an empty path.
void set_run_value(UserRegistry& registry, const std::filesystem::path& exe, bool enable) {
    if (enable) (void)registry.set_string(run_key, run_value_name, run_value_data(exe));
    else registry.delete_value(run_key, run_value_name);
}

void run_command_line_install(InstallSystem& system, const InstallLocations& locations, AfterInstall after) {
    const Result<std::filesystem::path> installed = install(system, locations, Installer::command_line);
    if (!installed) {
        system.dialog.tell(trf("Installation failed: {}", {installed.error()}));
        return;
    }
    // Reached only after a successful install, and starts the path that install returned, not the
    // running executable.
    if (after == AfterInstall::launch) system.copies.launch_installed_copy(installed.value());
}

// The order matters: the running copy ends before its data is deleted, and the current folder
// moves to the temporary one before the install folder goes, because Windows does not remove a
// folder that is a process's current folder. The check for leftovers comes after the last removal.
UninstallReport run_uninstall(InstallSystem& system, const InstallLocations& locations) {
    UninstallReport report;
    report.confirmed = system.dialog.ask(
        tr("Do you want to uninstall Pentilay from this PC?\n\nYour macro files (.ptl) will not be deleted."));
    // `left` is empty here as well, so callers must look at `confirmed` before taking an empty
    // list for a finished uninstall.
    if (!report.confirmed) return report;

    stop_running_copy(system);
    set_run_value(system.registry, {}, false);
    system.registry.delete_key(uninstall_key);
    for (const std::filesystem::path& file : locations.shortcuts) (void)system.files.remove(file);
    (void)remove_tree(system.files, locations.data_dir);
    // A running executable cannot be deleted, but it can be renamed out of the folder.
    system.files.set_current_folder(locations.temp_dir);
    // A copy started from outside the install folder is not moved; it stays where the user put it.
    if (locations.running_exe && system.files.same_file(locations.running_exe.value(), locations.installed_exe())) {
        // The process id keeps the names of separate uninstalls apart: id 4312 gives
        // "Pentilay-uninstalled-4312.exe". If the rename fails, the install folder cannot be
        // emptied and appears in the report.
        const std::string moved = "Pentilay-uninstalled-" + std::to_string(locations.process_id) + ".exe";
        (void)system.files.rename(locations.running_exe.value(), locations.temp_dir / moved);
    }
    (void)remove_tree(system.files, locations.install_dir);

    report.left = what_is_left(system, locations);
    system.dialog.tell(uninstall_message(report));
    return report;
}

std::string uninstall_message(const UninstallReport& report) {
    if (report.left.empty()) return std::string(tr("Pentilay has been uninstalled."));
    std::string lines;
    for (const std::string& item : report.left) {
        // The line break goes before each item but the first, so the list neither starts nor ends
        // with one.
        if (!lines.empty()) lines += '\n';
        lines += item;
    }
    return trf("Pentilay could not be removed completely. These are still there:\n\n{}", {lines});
}

} // namespace pentilay
