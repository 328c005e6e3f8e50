#!/bin/sh
# Every window of the program on a fresh demo data folder, offscreen: a PNG of
# each in OUT_FOLDER, and the layout faults found (none expected).
#   screenshots.sh MAKE_DEMO_DATA SCREENSHOTS OUT_FOLDER
set -eu
maker=$1
tool=$2
out=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
rm -rf "$out"
"$maker" "$dir/demo" >/dev/null
QT_QPA_PLATFORM=offscreen "$tool" "$dir/demo" "$out"
