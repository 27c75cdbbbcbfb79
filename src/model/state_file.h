#pragma once
// The state file on the disk: where it is and how its text is written.
//
// write_state_file puts the text into "state.json.tmp", flushes it to the disk and
// renames it over "state.json" (file_io.h), so that a crash or a power cut leaves
// either the old or the new state, never an empty or partial file. It reports nothing:
// a failure leaves the old "state.json" as it was.
//
// Saves come from the autosaver's own thread, from the UI thread (closing, installing)
// and from whichever thread ends the program (Engine::quit). One process-wide lock makes them take turns,
// so two saves never interleave their writes of "state.json.tmp"; and the save that
// ends the program is a final one, after which no other save writes anything, so an
// autosave that was already under way cannot land over it.
//
// A state file that exists but could not be read (see load_state) is not lost to the
// next save either: once it has been reported with keep_refused_state_file, the next
// save first copies its bytes to "state.json.bad" beside it, replacing an older one.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pentilay {

// The data folder joined with "state.json".
std::filesystem::path state_file_path();

enum class SaveKind {
    Ordinary, // autosave, closing the window, installing
    Final,    // the last save before the process ends: later saves write nothing
};

// Writes `text` as the whole state file through the process-wide StateFileWriter.
void write_state_file(std::string_view text, SaveKind kind = SaveKind::Ordinary);

// Tells the process-wide StateFileWriter that `state_file` exists but could not be
// read: before the next save replaces it, its bytes are kept as "state.json.bad".
void keep_refused_state_file(const std::filesystem::path& state_file);

// Tells the process-wide StateFileWriter that `state_file` holds the state whose text
// is `text` (start-up read it), so that a save of the very same text leaves the file
// as it is, byte order marks and older forms included.
void state_file_holds(const std::filesystem::path& state_file, std::string text);

// The writer behind write_state_file. The process has one (state_file_writer); tests
// make their own, with a fixed folder, to try final saves and failures in isolation.
class StateFileWriter {
public:
    // With no folder, every save writes into data_dir() as it is at that moment.
    explicit StateFileWriter(std::optional<std::filesystem::path> folder = std::nullopt);
    StateFileWriter(const StateFileWriter&) = delete;
    StateFileWriter& operator=(const StateFileWriter&) = delete;

    // One save, holding the writer's lock throughout:
    //   create the folder (a failure shows in the next step)
    //   write and flush "state.json.tmp"          failure: stop, "state.json" untouched
    //   keep a refused "state.json" aside         failure: stop, "state.json" untouched
    //   rename "state.json.tmp" over "state.json" failure: ignored
    // After a Final save (whatever its outcome) every later save returns at once. A
    // save of the text given to `holds` for this save's state file writes nothing.
    void write(std::string_view text, SaveKind kind);
    // See state_file_holds; forgotten once a save has written the file.
    void holds(const std::filesystem::path& state_file, std::string text);

    // See keep_refused_state_file. Only a regular file at that path is kept aside, and
    // only when the next save's state file is that path.
    void keep_refused(const std::filesystem::path& state_file);

    std::filesystem::path folder() const;

private:
    const std::optional<std::filesystem::path> folder_;
    std::mutex mutex_;
    bool finished_ = false;                        // guarded by mutex_
    std::optional<std::filesystem::path> refused_; // guarded by mutex_
    struct Held {
        std::filesystem::path state_file;
        std::string text;
    };
    std::optional<Held> held_; // guarded by mutex_
};

StateFileWriter& state_file_writer();

} // namespace pentilay
