#pragma once
// The update check: fetch the manifest, compare its version with ours, leave the
// outcome in a slot that the About window takes.
//
//   About: "Check for updates" ─▶ start_update_check (UI thread)
//       running := true, result emptied, a new unnamed thread:
//           run_update_check: https GET of product::update_manifest_address
//               ─▶ outcome_from_body ─▶ result := outcome ─▶ running := false ─▶ repaint
//   every frame while About is open: take the result ─▶ update_outcome_message
//
// The manifest is one JSON object with the strings "version" (2.4.0, v2.4.0) and "url"
// (the download page, which must begin with "https://"). There is no automatic check.

#include "engine/guarded.h"
#include "platform/result.h"
#include "shell/https_body.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// Compared part by part; when one is a prefix of the other the longer one is greater
// (2.3.0.1 > 2.3.0 > 2.3), which is what std::vector's ordering does.
using VersionNumber = std::vector<std::uint32_t>;

// A part's number: white space trimmed, an optional "+", decimal digits that fit in 32
// bits; anything else is 0.
std::uint32_t parse_version_part(std::string_view part);
// Leading lower-case "v"s dropped, then the parts between the dots.
VersionNumber parse_version(std::string_view text);

struct UpdateOutcome {
    enum class Kind { new_version, up_to_date, failed };
    Kind kind = Kind::failed;
    std::string version; // new_version: the manifest's texts as they stand
    std::string url;
    friend bool operator==(const UpdateOutcome&, const UpdateOutcome&) = default;
};

// What a fetched body (none: nothing was fetched) says against `own_version`.
UpdateOutcome outcome_from_body(const std::optional<std::string>& body, std::string_view own_version);

// The slot the check fills and the window empties, and whether a check runs.
struct UpdateCheck {
    Guarded<std::optional<UpdateOutcome>> result;
    std::atomic<bool> running{false};
};

// The check's thread body: fetch, decide, fill the slot, clear `running`, ask for a
// repaint (without any lock held).
void run_update_check(HttpsClient& client, UpdateCheck& check, const std::function<void()>& request_repaint);

// Empties the slot, sets `running` and runs the check on a thread of its own, which
// keeps the client and the slot alive until it ends. When no thread can be started
// the check fails at once.
void start_update_check(std::shared_ptr<UpdateCheck> check, std::shared_ptr<HttpsClient> client,
                        std::function<void()> request_repaint);

// The About window's line for an outcome. For a newer version the download page is
// opened first with `open_page`, and the line says whether that worked.
std::string update_outcome_message(const UpdateOutcome& outcome,
                                   const std::function<Result<void>(std::string_view)>& open_page);

} // namespace pentilay
