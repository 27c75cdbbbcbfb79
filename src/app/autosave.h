#pragma once
// The autosave: at most every 1.5 s the frame hands the state over, and the state file
// is rewritten only when its JSON text changed.
//
//   UI thread (autosave_when_due)               saver thread (Autosaver)
//   1.5 s since the last comparison? if not,
//     and the state may have changed since, a
//     frame when it is due (nothing else may
//     draw one: a recording that ended while
//     another program is in front)
//   StateSnapshot::take: the five values in       State from the parts (a copy)
//   the Engine's lock order; a part whose         State::to_json (compact)
//   revision stood still is the copy kept         none (a failed serialisation): nothing
//   from last time, a changed list is derived     equal to the last text: nothing
//   from the last one (shared_action_list.h)      else write it, and remember it even
//   Autosaver::offer(parts) ───────────────▶       when the write failed
//
// A 100,000-action state takes tens of milliseconds to serialise, so the frame only
// takes the parts (nothing at all is copied while nothing changed) and the text is built
// and compared on the saver's thread. Offers that arrive while the saver is busy replace
// each other: only the newest state is compared next. The writes go through the one
// save lock of state_file.h (the writer given here is write_state_file in the program).

#include "app/history.h"
#include "app/shared_action_list.h"
#include "engine/engine.h"
#include "model/key_macros.h"
#include "model/settings.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace pentilay {

// The state as the frame took it: copies of the small values, shared immutable copies
// of the large ones.
struct StateParts {
    Settings settings;
    SharedActionList actions;
    std::optional<std::filesystem::path> file;
    std::shared_ptr<const KeyMacros> key_macros;
    std::shared_ptr<const std::optional<KeyEdit>> key_edit;

    // The State these parts make, for its JSON text.
    State to_state() const;
};

// Takes StateParts from the Engine, copying only what changed since the last take.
// UI thread.
class StateSnapshot {
public:
    // Holds the settings, actions, current file, key macros and key edit locks together,
    // in that order, like Engine::snapshot, lending each for reading only. A list that
    // `history` has already found identical to its baseline at the list's revision is
    // that baseline, shared (the frame's undo check has just compared it).
    StateParts take(const Engine& engine, const History* history = nullptr);
    // Whether the state may differ from the last take: the settings or the current file
    // compared, the other parts by their revisions (a lending for writing counts as a
    // change). True before the first take.
    bool changed_since_take(const Engine& engine) const;

private:
    struct Kept {
        std::uint64_t revision = 0;
        bool valid = false;
    };
    Kept actions_seen_, key_macros_seen_, key_edit_seen_;
    std::optional<Settings> settings_;
    std::optional<std::filesystem::path> file_;
    SharedActionList actions_;
    std::shared_ptr<const KeyMacros> key_macros_;
    std::shared_ptr<const std::optional<KeyEdit>> key_edit_;
};

class Autosaver {
public:
    using Writer = std::function<void(std::string_view text)>;

    // `write` runs on the saver's thread. The first offer is compared with the text of
    // `initial` (the loaded state), which is built on the saver's thread too.
    Autosaver(Writer write, StateParts initial);
    // Finishes the comparison under way, drops a waiting one, ends the thread.
    ~Autosaver();
    Autosaver(const Autosaver&) = delete;
    Autosaver& operator=(const Autosaver&) = delete;

    // The frame's hand-over; replaces an offer still waiting.
    void offer(StateParts parts);
    // Blocks until every offer made so far has been compared (and written).
    void wait_until_idle();
    // No offer is taken after this; the one under way is finished first. For closing the
    // window, whose own save must be the last one.
    void stop();

    // The text last written (or loaded), once the saver has built it.
    std::string last_text() const;
    // How many texts the saver wrote, for tests and benchmarks.
    std::uint64_t writes() const;

private:
    void run();

    Writer write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<StateParts> initial_;   // the loaded state, compared with nothing
    std::optional<StateParts> waiting_;   // guarded by mutex_
    bool busy_ = false;                   // a comparison runs
    bool stopping_ = false;
    std::string last_text_;               // guarded by mutex_
    std::uint64_t writes_ = 0;            // guarded by mutex_
    std::thread thread_;
};

} // namespace pentilay
