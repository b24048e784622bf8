#!/usr/bin/env bash
# Builds the save-file fuzz target with clang (libFuzzer + address/undefined sanitizers),
# seeds it with valid records and runs it for a bounded time.
#   run_nrbf_fuzz.sh SOURCE_DIR WORK_DIR SAVE_TOOL SECONDS
# Exits 77 (reported as skipped) when clang or its fuzzer runtime is not installed.
set -euo pipefail
src="$1" work="$2" tool="$3" seconds="$4"

cxx="$(command -v clang++ || command -v clang++-14 || true)"
if [[ -z "$cxx" ]]; then
  echo "SKIPPED: clang++ not found; the save-file fuzz run needs clang and libclang-rt-dev"
  exit 77
fi
mkdir -p "$work"
probe="$work/probe.cpp"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address "$probe" -o "$work/probe" 2>/dev/null; then
  echo "SKIPPED: $cxx cannot link libFuzzer programs; install libclang-rt-dev"
  exit 77
fi

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$src/src" \
  "$src/tests/fuzz/nrbf_fuzz.cpp" "$src/src/game/nrbf/nrbf_graph.cpp" \
  "$src/src/game/nrbf/nrbf_reader.cpp" "$src/src/game/nrbf/record_codec.cpp" \
  -o "$work/nrbf_fuzz"

# Seeds: valid records of both kinds, written by our own inspector, plus the runtime's files.
seeds="$work/seeds" corpus="$work/corpus"
rm -rf "$seeds" "$corpus"
mkdir -p "$seeds" "$corpus"
cp "$src"/tests/game/nrbf/fixtures/*.dat "$seeds/"
"$tool" write "$seeds/defaults.dat" <<<'{"savedIsSoundOn": true}'
"$tool" write "$seeds/lists.dat" <<<'{"savedAbGroupAdsName": "Level1_Ads", "savedUnlockedBalls": [true, false, true], "savedUnlockedCharacters": []}'
"$tool" write "$seeds/unicode.dat" <<<'{"savedAbGroupAdsName": "日本語 🎮", "savedUnlockedCharacters": [true]}'
"$tool" write "$seeds/cheats.dat" <<<'{"savedCheatsEnabled": true, "savedCheatsLevelNumber": -4}'

# -malloc_limit_mb makes any single large allocation a finding.
"$work/nrbf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=64 \
  -artifact_prefix="$work/" -print_final_stats=1 "$corpus" "$seeds" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]]; then
  echo "FAILED: the fuzzer found a problem (exit $status); the input is in $work/"
  exit 1
fi
echo "fuzzing the save reader for ${seconds}s found nothing"
