#!/usr/bin/env bash
# Configures and builds into build/ (pass extra cmake options as arguments).
# RIVIZIV_TARGETS="a b" builds only those targets (and what they need); by default, all.
# RIVIZIV_JOBS=N runs at most N compile jobs at once; by default, one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@" >/dev/null
targets=()
for t in ${RIVIZIV_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build build --parallel "${RIVIZIV_JOBS:-$(nproc)}" "${targets[@]}"
