/*
 * Replaces the state file step by step under one lock. The free functions forward to one shared
 * StateFileWriter, which remembers between calls whether a final save has begun, which file was
 * refused and which text the file already stands for. keep_refused and holds only note such facts
 * and write acts on them, so they have to be called before the save they are meant for.
 */
#include "model/state_file.h"

#include "platform/data_dir.h"
#include "model/file_io.h"

#include <system_error>

namespace pentilay {

namespace {

constexpr const char* state_file_name = "state.json";
constexpr const char* temporary_file_name = "state.json.tmp";
constexpr const char* refused_file_name = "state.json.bad";

} // namespace

std::filesystem::path state_file_path() { return data_dir() / state_file_name; }

void write_state_file(std::string_view text, SaveKind kind) { state_file_writer().write(text, kind); }

void keep_refused_state_file(const std::filesystem::path& state_file) { state_file_writer().keep_refused(state_file); }

void state_file_holds(const std::filesystem::path& state_file, std::string text) {
    state_file_writer().holds(state_file, std::move(text));
}

// Built on first use, which the language makes safe for several threads at once; sharing one
// object is what makes all callers share one mutex.
StateFileWriter& state_file_writer() {
    static StateFileWriter writer;
    return writer;
}

StateFileWriter::StateFileWriter(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

std::filesystem::path StateFileWriter::folder() const { return folder_ ? *folder_ : data_dir(); }

void StateFileWriter::keep_refused(const std::filesystem::path& state_file) {
    std::lock_guard lock(mutex_);
    refused_ = state_file;
}

void StateFileWriter::holds(const std::filesystem::path& state_file, std::string text) {
    std::lock_guard lock(mutex_);
    held_ = Held{state_file, std::move(text)};
}

void StateFileWriter::write(std::string_view text, SaveKind kind) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    if (kind == SaveKind::Final) finished_ = true;

    const std::filesystem::path folder = this->folder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path temporary = folder / temporary_file_name;
    const std::filesystem::path state_file = folder / state_file_name;
    // The path is compared as well as the text, because the data folder is looked up anew for each
    // save when no fixed folder was given.
    if (held_ && held_->state_file == state_file && held_->text == text) return;
    if (!write_file_flushed(temporary, text, CreateMode::Replace)) return;
    if (refused_ && *refused_ == state_file) {
        // The refused file's bytes are the only copy of the user's old state: without
        // a copy kept aside it is not replaced. Copied, not renamed, so that a crash
        // at any moment still leaves a "state.json".
        const std::filesystem::file_status status = std::filesystem::symlink_status(state_file, ignored);
        if (std::filesystem::is_regular_file(status)) {
            Result<std::string> bytes = read_file_bytes(state_file);
            if (!bytes) return;
            if (!write_file_flushed(folder / refused_file_name, bytes.value(), CreateMode::Replace)) return;
        }
        // Reached only once nothing is left to keep aside. The early returns above leave
        // `refused_` set, so the next save tries the copy again.
        refused_.reset();
    }
    // After a failed rename the old file is still in place, so the held text still describes it
    // and is kept.
    if (rename_replacing(temporary, state_file)) held_.reset();
}

} // namespace pentilay
