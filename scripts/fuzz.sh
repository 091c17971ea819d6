#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs each for a fixed time on its seed corpus
# (fuzz/corpus/<harness>/) and its regression inputs (fuzz/regressions/<harness>/).
# Fails on any crash, leak, timeout (10 s for one input) or out-of-memory (2 GiB in all, or 1 GiB
# asked for at once: the inputs are a few KB, so such a request comes from a size the reader
# should have refused). The input that made a harness fail is kept in
# build-fuzz/fuzz-runs/<harness>/, with the inputs the run found new (its corpus/).
# Usage: scripts/fuzz.sh [seconds-per-harness] [harness...]
# Harnesses: library project archive image movie (all when none is named); 12 seconds each.
# FUZZ_HOLD_OPEN_FINDINGS=1 (CI sets it): a harness with inputs in fuzz/findings/<harness>/, faults
# not mended yet that it soon finds again, only runs its seeds and regression inputs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-12}"
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(library project archive image movie)
build="$root/build-fuzz"

"$root/scripts/install-deps.sh" fuzz
targets="make_fuzz_seeds"
for harness in "${harnesses[@]}"; do
  targets+=" fuzz_$harness"
done
BUILD_TARGETS="$targets" "$root/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++-14 \
  -DSPARVANE_FUZZ=ON -DSPARVANE_TESTS=OFF -DSPARVANE_BENCHMARKS=OFF

source "$root/scripts/test-env.sh"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# ImageMagick's own threads add nothing to a fuzzing run but noise.
export MAGICK_THREAD_LIMIT=1

passed=0
failed=0
for harness in "${harnesses[@]}"; do
  run="$build/fuzz-runs/$harness"
  mkdir -p "$run/corpus"
  inputs=("$root/fuzz/corpus/$harness")
  [ -d "$root/fuzz/regressions/$harness" ] && inputs+=("$root/fuzz/regressions/$harness")
  open_findings="$(ls -A "$root/fuzz/findings/$harness" 2>/dev/null || true)"
  limit=(-max_total_time="$seconds")
  if [ "${FUZZ_HOLD_OPEN_FINDINGS:-0}" = 1 ] && [ -n "$open_findings" ]; then
    limit=(-runs=0)
    echo "Running $harness on its seeds and regression inputs only (open: fuzz/findings/$harness/)"
  else
    echo "Fuzzing $harness for ${seconds}s"
  fi
  # New inputs go to the first folder only, so the repository's folders stay as they are.
  if "$build/fuzz/fuzz_$harness" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$run/" \
      "$run/corpus" "${inputs[@]}" >"$run/log" 2>&1; then
    passed=$((passed + 1))
    grep -E "^stat::number_of_executed_units" "$run/log" || true
  else
    failed=$((failed + 1))
    echo "FAILED: fuzz_$harness (log: $run/log)"
    report="$(sed -n -E '/ERROR: |runtime error|harness check failed/,$p' "$run/log" | head -100)"
    [ -n "$report" ] && echo "$report" || tail -60 "$run/log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
