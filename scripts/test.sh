#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. A throw-away PostgreSQL
# cluster runs meanwhile for the tests of the server backend; it is stopped
# and removed at the end. RIVIZIV_JOBS=N limits the compile jobs of the
# build and the tests run at once alike; by default, one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
bash scripts/build.sh
cluster=$(mktemp -d /tmp/riviziv-pg-XXXXXX)
trap 'bash "$root/scripts/pg-cluster.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
RIVIZIV_TEST_SERVER=$(bash scripts/pg-cluster.sh start "$cluster" "${RIVIZIV_TEST_PORT:-54331}")
export RIVIZIV_TEST_SERVER
cd build
set +e
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${RIVIZIV_JOBS:-$(nproc)}" --timeout 600 2>&1 | tee ctest-output.txt
rc=${PIPESTATUS[0]}
# A test skipped under every name fails the run even when none failed.
bash "$root/scripts/ctest-summary.sh" ctest-output.txt || { [ "$rc" -ne 0 ] || rc=1; }
exit "$rc"
