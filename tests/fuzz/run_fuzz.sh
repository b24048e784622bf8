#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer + address/undefined sanitizers), seeds it and
# runs it for a bounded time.
#   run_fuzz.sh TARGET SOURCE_DIR BUILD_DIR WORK_DIR SECONDS
# TARGET is nrbf (save files), settings, replay, level (level files), ivf (clips), localization
# (language files), crosspromo (the cross-promotion document) or crash (a
# harness that fails on one known input, run by the check that a finding fails). The readers are
# built from their sources; the level target also needs the game itself, which it links from the
# (uninstrumented) libraries of BUILD_DIR, so its coverage is the level reader's own.
#
# Exit status: 0 nothing found; 1 a finding (crash, sanitizer report, leak, time-out, memory
# limit) or any failure of this script, with a FAILED line saying which and where the input is
# kept; 77 (reported as skipped) only when clang or its fuzzer runtime is not installed. Every
# status of the fuzzer itself is mapped to 0 or 1 here, so no finding can reach the skip code.
set -uo pipefail
target="$1" src="$2" build="$3" work="$4" seconds="$5"
tool="$build/tools/save/quintaro-save"
artifacts="$build/fuzz-artifacts/$target"

fail() {
  echo "FAILED: $target fuzz run: $*"
  exit 1
}
# Any command that fails below ends the run with its line, never silently.
trap 'fail "command failed (exit $?) at line $LINENO: $BASH_COMMAND"' ERR
set -E

cxx="$(command -v clang++ || command -v clang++-14 || true)"
if [[ -z "$cxx" ]]; then
  echo "SKIPPED: clang++ not found; the fuzz runs need clang and libclang-rt-dev"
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

seeds="$work/seeds" corpus="$work/corpus" links=() limits=(-rss_limit_mb=1024 -malloc_limit_mb=64) runs=() timeout=10
rm -rf "$seeds" "$corpus" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
case "$target" in
  nrbf)
    sources=(src/game/nrbf/nrbf_graph.cpp src/game/nrbf/nrbf_reader.cpp src/game/nrbf/record_codec.cpp)
    # Valid records of both kinds, written by our own inspector, plus the runtime's files.
    cp "$src"/tests/game/nrbf/fixtures/*.dat "$seeds/"
    "$tool" write "$seeds/defaults.dat" <<<'{"savedIsSoundOn": true}'
    "$tool" write "$seeds/lists.dat" <<<'{"savedAbGroupAdsName": "Level1_Ads", "savedUnlockedBalls": [true, false, true], "savedUnlockedCharacters": []}'
    "$tool" write "$seeds/unicode.dat" <<<'{"savedAbGroupAdsName": "日本語 🎮", "savedUnlockedCharacters": [true]}'
    "$tool" write "$seeds/cheats.dat" <<<'{"savedCheatsEnabled": true, "savedCheatsLevelNumber": -4}'
    rm -f "$seeds"/*.digest "$seeds"/*.previous
    # The reader sees the record without the digest line that ends a saved file; the line
    # names the record's size.
    for f in "$seeds"/{defaults,lists,unicode,cheats}.dat; do
      size="$(tail -c 64 "$f" | tr -c '[:print:]' '\n' | sed -n 's/^save digest fnv1a64 [0-9a-f]* \([0-9]*\)$/\1/p')"
      [[ -n "$size" ]] || fail "no digest line at the end of $f"
      head -c "$size" "$f" >"$f.record" && mv "$f.record" "$f"
    done
    ;;
  settings)
    sources=(src/platform/storage/settings.cpp src/platform/storage/paths.cpp src/platform/storage/atomic_file.cpp
             src/platform/storage/json_reader.cpp src/platform/core/log.cpp)
    printf '%s' '{"ViewedGames": "021", "rating.launches": 4, "rating.lastShownUnix": 1700000000}' >"$seeds/store.json"
    printf '%s' '{"a": [[{"b": null}]], "c": 1.5e300, "d": "\u00e9"}' >"$seeds/nested.json"
    ;;
  replay)
    sources=(src/platform/app/replay.cpp src/platform/storage/json_reader.cpp src/platform/storage/atomic_file.cpp
             src/platform/core/log.cpp src/platform/input/input.cpp)
    cp "$src"/tests/e2e/replays/*.replay "$seeds/"
    ;;
  level)
    sources=(src/content/level_json.cpp src/content/level_structure.cpp src/platform/storage/json_reader.cpp)
    # The game executable's own link line, as the Ninja build wrote it.
    libs="$(grep -A6 '^build src/quintaro: ' "$build/build.ninja" | sed -n 's/^ *LINK_LIBRARIES = //p' | head -n 1)"
    [[ -n "$libs" ]] || fail "no Ninja link line for the game in $build (build the game first)"
    for lib in $libs; do [[ $lib == /* || $lib == -* ]] && links+=("$lib") || links+=("$build/$lib"); done
    links+=(-lpthread)
    cp "$src"/assets/levels/*.json "$seeds/"
    rm -f "$seeds/levels.json"
    ;;
  ivf)
    # The clip decoder module as shipped, on tiny VP8 and VP9 clips; a decoded 4096x4096 picture
    # is 64 MiB of pixels, so the limits leave room for one.
    sources=(src/platform/video/ivf_video_decoder.cpp)
    links+=($(pkg-config --libs vpx) -lpthread)
    limits=(-rss_limit_mb=2048 -malloc_limit_mb=160)
    cp "$src"/tests/fuzz/seeds/ivf/*.ivf "$seeds/"
    ;;
  localization)
    sources=(src/services/localization_file.cpp src/platform/storage/json_reader.cpp src/platform/storage/atomic_file.cpp)
    cp "$src"/assets/localization/*.json "$seeds/"
    printf '%s' '{"items": [{"key": "a", "value": "x"}, {"key": "a", "value": "y"}, {"key": 1}, 3]}' >"$seeds/repeat.json"
    ;;
  crosspromo)
    sources=(src/services/cross_promo_document.cpp src/platform/storage/json_reader.cpp src/platform/storage/atomic_file.cpp)
    cp "$src"/assets/crosspromo/crosspromo.json "$seeds/"
    { printf '021\n'; cat "$src"/assets/crosspromo/crosspromo.json; } >"$seeds/viewed.json"
    ;;
  crash)
    # Fails on the one input of its seed, by the kind of finding FINDING names (crash, leak,
    # hang, overflow): the check that each kind fails its run.
    sources=()
    printf '%s' "${FINDING:-crash}" >"$seeds/known.txt"
    runs=(-runs=1000) timeout=2
    ;;
  *)
    fail "unknown fuzz target $target"
    ;;
esac

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -ffunction-sections -fdata-sections -Wl,--gc-sections \
  -I"$src/src" -isystem /usr/include/SDL2 -isystem /usr/include/freetype2 -isystem /usr/include/harfbuzz \
  "$src/tests/fuzz/${target}_fuzz.cpp" "${sources[@]/#/$src/}" -o "$work/${target}_fuzz" "${links[@]}"

# -malloc_limit_mb makes any single large allocation a finding. The fuzzer's own exit codes
# (77 for a crash or leak, 70 for a time-out, 71 for memory) are all findings here.
log="$work/fuzz.log" status=0
"$work/${target}_fuzz" -max_total_time="$seconds" "${runs[@]}" -timeout="$timeout" "${limits[@]}" -error_exitcode=1 \
  -timeout_exitcode=1 -artifact_prefix="$work/" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 || status=$?
tail -n 40 "$log"
shopt -s nullglob
found=("$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*)
if [[ $status -ne 0 || ${#found[@]} -gt 0 ]]; then
  cp "${found[@]}" "$log" "$artifacts/" 2>/dev/null || true
  kept="$(cd "$artifacts" && ls -m)"
  echo "FAILED: the $target fuzzer found a problem (exit $status); kept in $artifacts: ${kept:-the log only}"
  exit 1
fi
echo "fuzzing $target for ${seconds}s found nothing"
