/*
 * Stands in for what the installer reaches outside its own code, so tests can run whole installs
 * and uninstalls and then read the outcome from public members. Registry contents stay in memory,
 * while files and shortcuts become real entries on disk that a test can look for afterwards.
 * Failures are set up before the call through plain members: flags, a countdown of failing copies
 * and a set of paths that refuse removal. The fakes hold no references to each other; a test links
 * them itself, for example by letting on_quit change running.
 */
#pragma once
// The install seams for native tests: an in-memory registry, real files in a temporary
// folder (through std::filesystem, which never follows a symbolic link when it
// classifies or removes one), a shortcut writer that records, scripted copies and a
// scripted user. Each can be told to fail.

#include "shell/install_seams.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace pentilay::testing {

// Keeps the type of each value, so a number can be told from text. A key comes into being with its
// first value and can outlast its last one.
class MemoryRegistry final : public UserRegistry {
public:
    using Data = std::variant<std::string, std::uint32_t>;
    struct Value {
        std::string name;
        Data data;
    };

    bool set_string(std::string_view key, std::string_view name, std::string_view text) override {
        store(key, name, std::string(text));
        return true;
    }
    bool set_dword(std::string_view key, std::string_view name, std::uint32_t number) override {
        store(key, name, number);
        return true;
    }
    // A value of the other type reads as nullopt, just like a missing one, and value_exists tells
    // the two apart: after set_dword(key, "x", 1) this gives nullopt while value_exists gives
    // true.
    std::optional<std::string> read_string(std::string_view key, std::string_view name) const override {
        const Value* value = find(key, name);
        if (value == nullptr) return std::nullopt;
        if (const auto* text = std::get_if<std::string>(&value->data)) return *text;
        return std::nullopt;
    }
    bool value_exists(std::string_view key, std::string_view name) const override { return find(key, name) != nullptr; }
    // Leaves the key in place, so key_exists stays true for a key whose values are all gone.
    // Nothing is returned, so a caller learns of a refusal only by looking again.
    void delete_value(std::string_view key, std::string_view name) override {
        if (refuse_deletes) return;
        auto found = keys.find(std::string(key));
        if (found == keys.end()) return;
        std::erase_if(found->second, [&](const Value& value) { return value.name == name; });
    }
    void delete_key(std::string_view key) override {
        if (!refuse_deletes) keys.erase(std::string(key));
    }
    bool key_exists(std::string_view key) const override { return keys.contains(std::string(key)); }

    // Values per key in the order they were first written.
    std::map<std::string, std::vector<Value>, std::less<>> keys;
    // Blocks delete_value and delete_key alike. Writes still work, so a fixture can be set up
    // again while this is on.
    bool refuse_deletes = false;

private:
    // Replaces in place, so a rewritten value keeps its position and may change its type: writing
    // A, B and then A again leaves A, B.
    void store(std::string_view key, std::string_view name, Data data) {
        std::vector<Value>& values = keys[std::string(key)];
        for (Value& value : values) {
            if (value.name == name) {
                value.data = std::move(data);
                return;
            }
        }
        values.push_back({std::string(name), std::move(data)});
    }
    // The pointer leads into the vector under the key, so it holds only until that key is next
    // changed.
    const Value* find(std::string_view key, std::string_view name) const {
        const auto found = keys.find(key);
        if (found == keys.end()) return nullptr;
        for (const Value& value : found->second) {
            if (value.name == name) return &value;
        }
        return nullptr;
    }
};

class TempFolderFiles final : public InstallFiles {
public:
    Result<void> create_folders(const std::filesystem::path& folder) override {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return Failure{error.message()};
        return {};
    }
    Result<void> copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // Counted before the scripted failure, so the error text carries the number of the
        // attempt: the third failure in a row from a fresh object says "busy 3".
        ++copy_attempts;
        if (copy_failures > 0) {
            --copy_failures;
            return Failure{"busy " + std::to_string(copy_attempts)};
        }
        // Removed first: the MinGW C++ library refuses to copy over an existing file.
        std::error_code error;
        // Checked before the removal below, so a missing source leaves the old target as it was.
        if (!std::filesystem::exists(from, error)) return Failure{"no such file"};
        std::filesystem::remove(to, error);
        std::filesystem::copy_file(from, to, error);
        if (error) return Failure{error.message()};
        return {};
    }
    bool same_file(const std::filesystem::path& first, const std::filesystem::path& second) const override {
        std::error_code error;
        // Compares the files themselves, not the spelling of the paths. On an error the answer is
        // false.
        return std::filesystem::equivalent(first, second, error);
    }
    std::optional<std::uint64_t> file_size(const std::filesystem::path& file) const override {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) return std::nullopt;
        return size;
    }
    std::optional<EntryKind> entry_kind(const std::filesystem::path& path) const override {
        std::error_code error;
        // A link counts as an entry even when its target is gone. The error needs no look: a
        // failed status has a type that kind_of turns into nullopt.
        return kind_of(std::filesystem::symlink_status(path, error));
    }
    // nullopt means the folder could not be opened, an empty vector that it holds nothing. The
    // entries carry bare names, which a caller must join to the folder again.
    std::optional<std::vector<FolderEntry>> list_folder(const std::filesystem::path& folder) const override {
        std::error_code error;
        std::filesystem::directory_iterator it(folder, error);
        if (error) return std::nullopt;
        std::vector<FolderEntry> entries;
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (const auto kind = kind_of(it->symlink_status(error))) entries.push_back({it->path().filename(), *kind});
        }
        return entries;
    }
    bool remove(const std::filesystem::path& path) override {
        // Matched by the path as written, so a test must insert the same spelling the code under
        // test will use.
        if (refuse_removal.contains(path)) return false;
        std::error_code error;
        // Removes one entry, not a tree. A folder that still holds something fails, so a refused
        // file keeps its folder too; a path that is already gone sets no error and counts as
        // removed.
        std::filesystem::remove(path, error);
        return !error;
    }
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::error_code error;
        std::filesystem::rename(from, to, error);
        return !error;
    }
    // Only recorded; the test process stays in its own working folder.
    void set_current_folder(const std::filesystem::path& folder) override { current_folder = folder; }

    int copy_failures = 0; // the next this many copies fail
    int copy_attempts = 0;
    std::set<std::filesystem::path> refuse_removal;
    std::filesystem::path current_folder;

private:
    static std::optional<EntryKind> kind_of(const std::filesystem::file_status& status) {
        switch (status.type()) {
        case std::filesystem::file_type::none:
        case std::filesystem::file_type::not_found: return std::nullopt;
        case std::filesystem::file_type::symlink: return EntryKind::link;
        case std::filesystem::file_type::directory: return EntryKind::folder;
        default: return EntryKind::file;
        }
    }
};

class RecordingShortcuts final : public ShortcutWriter {
public:
    bool write(const ShortcutLink& link, const std::filesystem::path& file) override {
        // Recorded before the failure check, so a refused shortcut still shows up as an attempt.
        written.emplace_back(link, file);
        if (fail) return false;
        std::ofstream(file) << "shortcut";
        return true;
    }
    std::vector<std::pair<ShortcutLink, std::filesystem::path>> written;
    bool fail = false;
};

class ScriptedCopies final : public OtherCopies {
public:
    bool other_instance_running() const override {
        ++polls;
        return running;
    }
    // Leaves running as it is. A copy that ends needs an on_quit that clears the flag, at once or
    // later; without one the copy never ends.
    void signal_quit() override {
        ++quits;
        if (on_quit) on_quit();
    }
    void launch_installed_copy(const std::filesystem::path& installed_exe) override { launched.push_back(installed_exe); }

    bool running = false;
    mutable int polls = 0;
    int quits = 0;
    std::function<void()> on_quit;
    std::vector<std::filesystem::path> launched;
};

class ScriptedDialog final : public UserDialog {
public:
    bool ask(std::string_view question) override {
        questions.emplace_back(question);
        return answer_yes;
    }
    void tell(std::string_view notice) override { notices.emplace_back(notice); }

    bool answer_yes = true;
    std::vector<std::string> questions;
    std::vector<std::string> notices;
};

} // namespace pentilay::testing
