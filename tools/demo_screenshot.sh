#!/bin/sh
# GUI smoke test: the program on a fresh demo data folder, through the real Qt
# driver offscreen, must reach its first paint and leave a screenshot of the
# booking screen. Prints the time from process start to the first paint.
#   demo_screenshot.sh MAKE_DEMO_DATA RIVIZIV OUTPUT.png
set -eu
maker=$1
program=$2
out=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
rm -f "$out"
"$maker" "$dir/demo"
cd "$dir/demo"
PCLocal=1 NTerm=0 QT_QPA_PLATFORM=offscreen RIVIZIV_TIMING=1 "$program" --screenshot "$out"
test -s "$out"
