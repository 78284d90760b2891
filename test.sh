#!/usr/bin/env bash
# Installs what is missing, builds the test build (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
# Every C++ file is in the one format .clang-format writes down.
tools/check-format.sh
preset=debug
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The end-to-end runs serve the packed content of this tree.
cmake --build --preset "$preset" --target content_pack
ctest --preset "$preset" -j "$(nproc)" "$@"
# The fuzz targets, a few seconds each, in a clang build of their own.
tools/fuzz.sh 5
