#!/usr/bin/env bash
# Kill test: starts a headless autoplay run on one data folder again and again and kills it
# (SIGKILL) at a random moment each time. After every kill the save must read, no file may
# have been kept aside as unreadable, and the saved level may never go back.
#   scripts/kill_test.sh [KILLS] [BUILD_DIR]      (300 kills, about 15 minutes; build/release by default)
set -euo pipefail
kills="${1:-300}" build="${2:-build/release}"
game="$build/src/quintaro" tool="$build/tools/save/quintaro-save"
[[ -x "$game" && -x "$tool" ]] || { echo "build first: $game and $tool are needed" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

best=0 saves=0
for ((i = 1; i <= kills; i++)); do
  "$game" --headless --autoplay 100000 --seed "$i" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  # Anywhere in the first few seconds: a level takes a few, so kills land in play and in saves.
  sleep "$((RANDOM % 6)).$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if compgen -G "$data/*.unreadable*" >/dev/null; then
    echo "FAILED after kill $i: a file was kept aside as unreadable:" >&2
    ls -la "$data" >&2
    exit 1
  fi
  [[ -e "$data/gameSaveData.dat" ]] || continue
  if ! dump="$("$tool" dump "$data/gameSaveData.dat" 2>&1)"; then
    echo "FAILED after kill $i: the save does not read: $dump" >&2
    exit 1
  fi
  level="$(sed -n 's/.*"savedCurrentLevel": \(-\{0,1\}[0-9]*\).*/\1/p' <<<"$dump")"
  if ((level < best)); then
    echo "FAILED after kill $i: the saved level went back from $best to $level" >&2
    exit 1
  fi
  best=$level saves=$((saves + 1))
done
echo "kill test: $kills kills, $saves saves read after a kill, 0 unreadable, level reached $best, never went back"
