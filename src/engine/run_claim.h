#pragma once
// The one claim over "idle, recording, playing" (`Engine::run_claim`).
//
// A start claims by one compare-and-swap from Idle, so of two starts on two threads
// exactly one wins, whichever they are. The `recording` and `playing` flags that
// everybody reads follow the claim: set after it is won, cleared just before it is
// given back. Run control (hook/run_control.h) claims; a playback's player gives its
// claim back at the end of the run, before the end is reported, so that a start is
// accepted as soon as the status shows the end.

#include "engine/engine.h"

#include <cstdint>

namespace pentilay {

// The values of `Engine::run_claim`. `Engine::quit` claims Ended once no run holds
// the claim, and it is never given back: no run starts while the program ends.
enum class RunClaim : std::uint8_t { Idle, Recording, Playing, Ended };

// Answers whether this call claimed `wanted` (only from Idle).
bool claim_run(Engine& engine, RunClaim wanted);
// Clears the flag of `held`, then gives the claim back when `held` is what it holds.
void release_run(Engine& engine, RunClaim held);

} // namespace pentilay
