#!/usr/bin/env bash
# Pictures of the first procedural levels a player meets, each from a save at that level: the
# level at its start, then the autoplayer's ball in flight at a few frames and near the goal, so
# a designer sees what the generator lays out right after the designed stages.
#   scripts/procedural-shots.sh BUILD_DIR [OUT_DIR] [LEVELS] [SEEDS]
# LEVELS (default 41 43 45) and SEEDS (default 1 2 3) are space-separated lists; a seed whose
# level draws a designed stage instead of a procedural one is skipped.
set -euo pipefail
build="${1:?usage: procedural-shots.sh BUILD_DIR [OUT_DIR] [LEVELS] [SEEDS]}"
out="${2:-$build/shots}"
levels="${3:-41 43 45}"
seeds="${4:-1 2 3}"
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
frames=(90 200 300 400)
mkdir -p "$out"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

for level in $levels; do
  for seed in $seeds; do
    data="$(mktemp -d)"
    trap 'rm -rf "$data"' EXIT
    write_save() {
      printf '{"savedCurrentLevel":%d,"savedActualCurrentLevel":%d,"savedUILevel":%d,"savedPowerUpsUnlocked":1,"savedHasRated":true,"timesSaved":1}' \
        "$level" "$((level - 1))" "$level" | "$save" write "$data/gameSaveData.dat"
    }
    write_save
    "$game" --headless --no-audio --data-dir "$data" --seed "$seed" --frames 5 --dump-state "$data/state.json" >"$data/log" 2>&1 || true
    if ! grep -q '"levelIsProcedural": *true' "$data/state.json" 2>/dev/null; then
      rm -rf "$data"
      continue
    fi
    for frame in "${frames[@]}"; do
      rm -rf "$data" && mkdir -p "$data" && write_save
      png="$out/procedural_level${level}_seed${seed}_frame${frame}.png"
      if ! SDL_VIDEODRIVER=offscreen "$game" --window 540x960 --data-dir "$data" --seed "$seed" --autoplay 1 \
          --frames "$frame" --screenshot "$png" >"$data/log" 2>&1; then
        cat "$data/log" >&2
        echo "procedural shots: level $level seed $seed frame $frame failed" >&2
        exit 1
      fi
      echo "procedural shots: $png"
    done
    rm -rf "$data"
  done
done
