#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs them in full.
#   scripts/bench.sh [Google Benchmark options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" "$build"
build_bench
for b in "$build"/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
