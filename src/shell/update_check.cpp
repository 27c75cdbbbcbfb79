/*
 * Finds out whether a newer version is offered and words the answer for the user. A detached
 * thread fetches the manifest, outcome_from_body turns it into an outcome, and the shared
 * UpdateCheck carries that back to the window. Whatever goes wrong with the fetch or the
 * manifest's form ends in the one outcome `failed`.
 */
#include "shell/update_check.h"

#include "lang/tr.h"
#include "model/json_reader.h"
#include "shell/product.h"

#include <array>
#include <limits>
#include <system_error>
#include <thread>

namespace pentilay {

namespace {

// Unlike std::isspace, this does not depend on the locale and takes negative char values.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// Same order as the `version` and `url` variables that outcome_from_body passes along with it.
constexpr std::array<RecordField, 2> manifest_fields{{{"version", true}, {"url", true}}};

} // namespace

std::uint32_t parse_version_part(std::string_view part) {
    part = trim(part);
    // One sign only: "++5" leaves a "+" that is no digit and gives 0.
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the value is below 2^32 before the next multiplication and
        // the 64-bit sum cannot overflow.
        if (value > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

VersionNumber parse_version(std::string_view text) {
    while (text.starts_with('v')) text.remove_prefix(1);
    VersionNumber parts;
    for (;;) {
        const std::size_t dot = text.find('.');
        // Without a further dot, substr takes the whole rest. Empty parts count as 0: "v2..1"
        // gives {2, 0, 1}, and an empty text gives {0}.
        parts.push_back(parse_version_part(text.substr(0, dot)));
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

UpdateOutcome outcome_from_body(const std::optional<std::string>& body, std::string_view own_version) {
    const UpdateOutcome failed;
    if (!body) return failed;
    // The reader skips a byte order mark; a manifest is plain JSON and has none.
    if (body->starts_with("\xEF\xBB\xBF")) return failed;
    const Result<JsonDocument> document = parse_json(*body);
    if (!document) return failed;
    std::string version, url;
    if (!read_record_fields(document->root(), manifest_fields, version, url)) return failed;
    // Only secure download pages are ever opened.
    if (!url.starts_with("https://")) return failed;
    // Parts compare as numbers, so 2.10.0 is newer than 2.9.0, which a text comparison would get
    // wrong.
    if (parse_version(version) > parse_version(own_version))
        return {UpdateOutcome::Kind::new_version, std::move(version), std::move(url)};
    return {UpdateOutcome::Kind::up_to_date, {}, {}};
}

void run_update_check(HttpsClient& client, UpdateCheck& check, const std::function<void()>& request_repaint) {
    UpdateOutcome outcome = outcome_from_body(client.request(product::update_manifest_address), product::version);
    // The result is set before `running` is cleared, so whoever sees the check ended finds its
    // outcome; the repaint comes last so that the new frame can show it.
    check.result.set(std::move(outcome));
    check.running.exchange(false);
    if (request_repaint) request_repaint();
}

void start_update_check(std::shared_ptr<UpdateCheck> check, std::shared_ptr<HttpsClient> client,
                        std::function<void()> request_repaint) {
    // Both are set before the thread starts; afterwards they could wipe out the outcome of a check
    // that ended quickly.
    check->result.set(std::nullopt);
    check->running.exchange(true);
    try {
        // `check` is copied, not moved, because the catch block still needs it.
        std::thread([check, client = std::move(client), request_repaint] {
            run_update_check(*client, *check, request_repaint);
        }).detach();
    } catch (const std::system_error&) {
        // The thread body never ran, so the slot is filled and `running` cleared here in its
        // place.
        check->result.set(UpdateOutcome{});
        check->running.exchange(false);
    }
}

std::string update_outcome_message(const UpdateOutcome& outcome,
                                   const std::function<Result<void>(std::string_view)>& open_page) {
    switch (outcome.kind) {
    case UpdateOutcome::Kind::new_version:
        // `open_page` is called for this outcome only and must hold a function, since calling an
        // empty std::function throws.
        if (open_page(outcome.url))
            return trf("A new version is available: {}. Its download page has been opened.", {outcome.version});
        return trf("A new version is available: {}. Its download page could not be opened; it is at {}",
                   {outcome.version, outcome.url});
    case UpdateOutcome::Kind::up_to_date: return std::string(tr("You have the latest version."));
    case UpdateOutcome::Kind::failed:
        return std::string(tr("Could not check for updates. Check your internet connection."));
    }
    return {};
}

} // namespace pentilay
