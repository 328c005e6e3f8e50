#!/usr/bin/env bash
# Installs what is needed, builds the program, the demo maker and the copy tool
# between SQLite folders and a server, makes the demo data folder when it is
# missing and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only what runs here: the tests are built by scripts/test.sh.
RIVIZIV_TARGETS="riviziv make-demo-data copia-archivi" bash scripts/build.sh
if [ ! -d demo ]; then
  ./build/tools/make-demo-data demo
fi
cd demo
export PCLocal="${PCLocal:-1}" NTerm="${NTerm:-2}" DirQX="${DirQX:-$PWD/../build/suite}"
exec ../build/app/riviziv "$@"
