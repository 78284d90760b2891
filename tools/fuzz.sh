#!/usr/bin/env bash
# tools/fuzz.sh SECONDS: builds the fuzz targets of tests/fuzz (clang, libFuzzer, ASan, UBSan)
# in build/fuzz and runs each for SECONDS on a copy of its seed corpus. Exits non-zero on any
# crash, leak or sanitizer report; the last line printed is the summary. Findings (the input
# that crashed) are kept in build/fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
build=build/fuzz
# Light optimisation and line tables only: quick to build, and the reports still name lines.
flags="-O1 -gline-tables-only"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DGLIMMERHAVEN_FUZZ=ON -DGLIMMERHAVEN_TESTS=OFF -DGLIMMERHAVEN_BENCH=OFF -DGLIMMERHAVEN_SANITIZE=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$jobs" >"$build/build.log" 2>&1 || {
  tail -40 "$build/build.log" >&2
  echo "fuzz: the build failed (build/fuzz/build.log)"
  exit 1
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
summary=()
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  work="$build/runs/$name"
  findings="$build/findings/$name"
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  cp -r "$corpus"/. "$work/"
  log="$build/runs/$name.log"
  if "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    summary+=("$name ${runs:-?} runs cov ${cov:-?}")
  else
    failed+=("$name")
    grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" >&2 || tail -20 "$log" >&2
    echo "fuzz: $name failed; its log is $log and the input is in $findings/" >&2
  fi
done
line=$(IFS=';'; echo "${summary[*]}")
if ((${#failed[@]})); then
  echo "fuzz: FAILED ${failed[*]} ($line)"
  exit 1
fi
echo "fuzz: ok, ${#summary[@]} targets for ${seconds}s each ($line)"
