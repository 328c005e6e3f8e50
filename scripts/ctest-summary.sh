#!/usr/bin/env bash
# ctest-summary.sh FILE: ctest's summary line from its output FILE, then the
# same as "N passed, N failed". ctest lists the skipped tests after its
# summary: the summary again, last.
# When the run had a server (RIVIZIV_TEST_SERVER set), a test that was
# skipped under every name it ran under ("<test>" and "<test> [server]")
# checked nothing: those are named, and the script fails.
set -euo pipefail
out=${1:?ctest output}
rc=0
if [ -n "${RIVIZIV_TEST_SERVER:-}" ]; then
  # ctest names each test in full as it starts it, and each skipped one
  # again in its list of those that did not run.
  nessuna=$(awk '
    /^ *Start +[0-9]+: / {
      t = $0; sub(/^ *Start +[0-9]+: /, "", t); sub(/ \[server\]$/, "", t); nomi[t]++; next
    }
    /^The following tests did not run:/ { elenco = 1; next }
    elenco && /^[ \t]*[0-9]+ - .* \(Skipped\)$/ {
      t = $0; sub(/^[ \t]*[0-9]+ - /, "", t); sub(/ \(Skipped\)$/, "", t); sub(/ \[server\]$/, "", t); saltati[t]++
    }
    END { for (t in saltati) if (saltati[t] >= nomi[t]) print t }' "$out" | sort)
  if [ -n "$nessuna" ]; then
    echo "Skipped under every name while the run had a server (they checked nothing):"
    sed 's/^/  /' <<<"$nessuna"
    rc=1
  fi
fi
summary=$(grep -E "[0-9]+ tests failed out of [0-9]+" "$out" | tail -1 || true)
if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  echo "${summary}"
  echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
fi
exit "$rc"
