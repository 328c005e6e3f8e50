#!/usr/bin/env bash
# ctest-summary.sh FILE: ctest's summary line from its output FILE, then the
# same as "N passed, N failed". ctest lists the skipped tests after its
# summary: the summary again, last.
set -euo pipefail
summary=$(grep -E "[0-9]+ tests failed out of [0-9]+" "${1:?ctest output}" | tail -1 || true)
if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  echo "${summary}"
  echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
fi
