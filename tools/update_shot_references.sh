#!/usr/bin/env bash
# Writes the reference pictures of the screenshot runs (tests/e2e/references) anew after an
# intended change of how screens look: builds the test build and the packed content, runs the
# tests labelled "shots" in update mode and lists the pictures that changed, so that the change's
# diff shows them. A reference is rewritten only when a pixel of it changed, and the references
# of shots no longer taken are removed. Usage: tools/update_shot_references.sh [PRESET] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
jobs=${2:-6}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
cmake --build --preset "$preset" --target content_pack -j "$jobs"
GLIMMERHAVEN_UPDATE_SHOTS=1 ctest --preset "$preset" -L shots -j "$jobs"
git status --short --untracked-files=all -- tests/e2e/references
