#!/usr/bin/env bash
# A finding fails its fuzz run: for each kind (a crash, a leak, a hang, a read past a block),
# the harness built for it is run as every fuzz target is, and the run must end with status 1
# (never 0, never the skip code), print its FAILED line and keep the input that did it.
#   finding_fails_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -uo pipefail
src="$1" build="$2" work="$3"
problems=0
for kind in crash leak hang overflow; do
  out="$(FINDING=$kind bash "$src/tests/fuzz/run_fuzz.sh" crash "$src" "$build" "$work/$kind" 30 2>&1)"
  status=$?
  if [[ $status -eq 77 ]]; then
    echo "$out"
    exit 77  # no clang here: nothing was fuzzed, so nothing could be found
  fi
  kept="$(grep -l -x -F -- "$kind" "$build/fuzz-artifacts/crash"/{crash,leak,timeout}-* 2>/dev/null | head -n 1)"
  if [[ $status -ne 1 || "$out" != *"FAILED: the crash fuzzer found a problem"* || -z "$kept" ]]; then
    echo "$out" | tail -n 15
    echo "WRONG: a $kind ended its run with status $status, FAILED line $([[ "$out" == *FAILED:* ]] && echo shown || echo missing), input ${kept:-not kept}"
    problems=$((problems + 1))
  else
    echo "a $kind fails its run (status 1), input kept as $kept"
  fi
done
exit $((problems > 0))
