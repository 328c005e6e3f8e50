#!/usr/bin/env bash
# crash_harness_server.sh KILLS [WORKERS]
#
# crash_harness.sh with the data folder's tables on the test server named by
# RIVIZIV_TEST_SERVER (a libpq connection string). Without it the run is
# skipped: exit 77, which ctest counts as skipped.
set -u
if [[ -z ${RIVIZIV_TEST_SERVER:-} ]]; then
    echo "skipped: RIVIZIV_TEST_SERVER is not set"
    exit 77
fi
RIVIZIV_TEST_BACKEND=server exec bash "$(dirname "$0")/crash_harness.sh" "$@"
