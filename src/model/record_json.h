#pragma once
// Pieces shared by the JSON forms of the settings, the key macros and the state.

#include "model/action.h"
#include "model/json_reader.h"
#include "model/json_writer.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace pentilay {

// Stores what a record reader read into `out`, for the read_value overloads through
// which read_record_fields reads nested records.
template <typename T> Result<void> assign_read(Result<T> read, T& out) {
    if (!read) return Failure{read.error()};
    out = std::move(read).value();
    return {};
}

// `text` after every U+FEFF at its start: the files are read after any number of byte
// order marks, not only one.
inline std::string_view skip_byte_order_marks(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    while (text.starts_with(mark)) text.remove_prefix(mark.size());
    return text;
}

// A list of actions (read_action_list, write_actions).
Result<void> read_value(JsonValue value, ActionList& out);
void write_value(JsonWriter& json, const ActionList& actions);

// A path is a JSON string; an optional path is also null (none).
Result<void> read_value(JsonValue value, std::filesystem::path& out);
Result<void> read_value(JsonValue value, std::optional<std::filesystem::path>& out);

// Fail with "path contains invalid UTF-8 characters" when the path is not valid
// Unicode (path_text.h); the caller's whole text is then void.
Result<void> write_path(JsonWriter& json, const std::filesystem::path& path);
Result<void> write_optional_path(JsonWriter& json, const std::optional<std::filesystem::path>& path);

} // namespace pentilay
