#include "engine/run_claim.h"

namespace pentilay {

bool claim_run(Engine& engine, RunClaim wanted) {
    auto expected = static_cast<std::uint8_t>(RunClaim::Idle);
    if (!engine.run_claim.compare_exchange_strong(expected, static_cast<std::uint8_t>(wanted))) return false;
    switch (wanted) {
    case RunClaim::Idle: break;
    case RunClaim::Recording: engine.recording.exchange(true); break;
    case RunClaim::Playing: engine.playing.exchange(true); break;
    case RunClaim::Ended: break;
    }
    return true;
}

void release_run(Engine& engine, RunClaim held) {
    switch (held) {
    case RunClaim::Idle: return;
    case RunClaim::Recording: engine.recording.exchange(false); break;
    case RunClaim::Playing: engine.playing.exchange(false); break;
    case RunClaim::Ended: return; // the program is ending: the claim stays
    }
    auto expected = static_cast<std::uint8_t>(held);
    engine.run_claim.compare_exchange_strong(expected, static_cast<std::uint8_t>(RunClaim::Idle));
}

} // namespace pentilay
