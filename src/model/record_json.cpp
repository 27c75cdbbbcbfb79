/*
 * Converts action lists and file system paths between JSON and memory for the records that contain
 * them. The readers hand a failure back and assign `out` only after success; the path writers put
 * nothing into the JSON when a path has no UTF-8 form.
 */
#include "model/record_json.h"

#include "model/action_json.h"
#include "model/path_text.h"

namespace pentilay {

Result<void> read_value(JsonValue value, ActionList& out) { return assign_read(read_action_list(value), out); }

void write_value(JsonWriter& json, const ActionList& actions) { write_actions(json, actions); }

Result<void> read_value(JsonValue value, std::filesystem::path& out) {
    Result<std::string_view> text = value.as_string();
    if (!text) return Failure{text.error()};
    out = path_from_utf8(text.value());
    return {};
}

Result<void> read_value(JsonValue value, std::optional<std::filesystem::path>& out) {
    if (value.is_null()) {
        out.reset();
        return {};
    }
    // Read into a local first, so that a value that is neither null nor a string leaves `out` as
    // it was.
    std::filesystem::path path;
    PENTILAY_TRY(read_value(value, path));
    out = std::move(path);
    return {};
}

Result<void> write_path(JsonWriter& json, const std::filesystem::path& path) {
    Result<std::string> text = path_to_utf8(path);
    if (!text) return Failure{text.error()};
    json.string(text.value());
    return {};
}

Result<void> write_optional_path(JsonWriter& json, const std::optional<std::filesystem::path>& path) {
    if (!path) {
        json.null_value();
        return {};
    }
    return write_path(json, *path);
}

} // namespace pentilay
