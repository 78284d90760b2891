#!/usr/bin/env bash
# Writes the reference pictures of the screenshot runs (tests/e2e/references) anew after an
# intended change of how screens look: builds the test build and the packed content, runs the
# tests labelled "shots" in update mode and lists the pictures that changed, so that the change's
# diff shows them. A reference is rewritten only when its shot changed, and the references of
# shots no longer taken are removed. Usage: tools/update_shot_references.sh [PRESET] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
jobs=${2:-6}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
cmake --build --preset "$preset" --target content_pack -j "$jobs"
# The runs that pass are written even when another fails; the failed one keeps the references
# of the shots it did not take.
status=0
GLIMMERHAVEN_UPDATE_SHOTS=1 ctest --preset "$preset" -L shots -j "$jobs" || status=$?
git status --short --untracked-files=all -- tests/e2e/references
exit "$status"
