#!/usr/bin/env bash
# Builds into build-asan/ with the compiler's address and undefined-behaviour
# checks (-DRIVIZIV_SANITIZE=ON) and runs every test there, with a throw-away
# PostgreSQL cluster for the server backend as scripts/test.sh does. The
# normal build in build/ is left alone.
#
# Every report of the checks makes its process fail. Address and leak
# reports are written to build-asan/sanitizer-logs/ (one file per process,
# named after the program, so that those of workstations started as second
# processes are kept too); undefined-behaviour reports go to the test's own
# output (this runtime ignores log_path for them when both checks are in).
# The script lists them all at the end and fails if there is any, even when
# every test passed.
# The workbook reader's own program (riviziv-libro) is checked too: its
# address-space cap cannot hold beside the checks' reserved shadow memory, so
# there the reader passes the cap as max_allocation_size_mb with
# allocator_may_return_null=1 (added to ASAN_OPTIONS for it alone), and each
# allocation past it fails with a warning, or, from C++'s new, with an
# out-of-memory report that ends the reading (said as the cap met): the cap
# at work, so a log of that program holding no other error is not counted. It ends with _exit, so
# what the workbook libraries leave unfreed is no leak report.
# Reports from system libraries are silenced in scripts/sanitizers/*.supp,
# each entry with its reason; the program's own code is never silenced there.
#   bash scripts/test-sanitizers.sh [extra cmake options]
#   RIVIZIV_CTEST_ARGS="-R Blocchi" bash scripts/test-sanitizers.sh   (a subset)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DRIVIZIV_SANITIZE=ON "$@" >/dev/null
cmake --build build-asan --parallel "$(nproc)"

logs=$root/build-asan/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
supp=$root/scripts/sanitizers
export ASAN_OPTIONS="log_path=$logs/asan:log_exe_name=1:detect_leaks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$logs/ubsan:log_exe_name=1:print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"

cluster=$(mktemp -d /tmp/riviziv-pg-XXXXXX)
trap 'bash "$root/scripts/pg-cluster.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
RIVIZIV_TEST_SERVER=$(bash scripts/pg-cluster.sh start "$cluster" "${RIVIZIV_TEST_PORT:-54332}")
export RIVIZIV_TEST_SERVER
cd build-asan
set +e
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 \
  ${RIVIZIV_CTEST_ARGS:-} 2>&1 | tee ctest-output.txt
rc=${PIPESTATUS[0]}
bash "$root/scripts/ctest-summary.sh" ctest-output.txt || { [ "$rc" -ne 0 ] || rc=1; }
set -e
for f in "$logs"/asan.riviziv-libro.*; do
  [ -e "$f" ] || continue
  # The cap at work: no error in the log but an allocation past it (from
  # C++'s new, which cannot fail with null there and ends the reading).
  grep -a "ERROR: " "$f" | grep -qv -E "allocator is out of memory|requested allocation size .* exceeds maximum supported size" \
    || rm -f "$f"
done
reports=("$logs"/*)
ub=$(grep -a "runtime error:" ctest-output.txt | sort | uniq -c || true)
if [ -e "${reports[0]}" ] || [ -n "$ub" ]; then
  if [ -e "${reports[0]}" ]; then
    echo "Sanitizer reports (${#reports[@]} files in $logs):"
    for f in "${reports[@]}"; do
      echo "  $(basename "$f"): $(grep -m1 -E "SUMMARY:|runtime error:" "$f" || head -1 "$f")"
    done
  fi
  [ -z "$ub" ] || printf 'Undefined behaviour (in ctest-output.txt):\n%s\n' "$ub"
  [ "$rc" -ne 0 ] || rc=1
else
  echo "No sanitizer report."
fi
exit "$rc"
