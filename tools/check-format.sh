#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what clang-format writes.
# tools/check-format.sh --fix rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# One version, the one Debian ships, so that every machine formats alike.
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if [[ ${1:-} == --fix ]]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 "$format" -i
  exit 0
fi
# --dry-run --Werror names each file and line that differs, and fails.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run --Werror 2>"$report"; then
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error.*/not formatted: \1/p' "$report" | sort -u >&2
  echo "check-format: run tools/check-format.sh --fix" >&2
  exit 1
fi
