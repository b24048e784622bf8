#!/usr/bin/env bash
# `make shots`: one picture per colour theme, each of a different stage level in play. Every
# shot starts from a save placed at that level (the theme moves on every four levels), and the
# autoplayer throws so the picture catches a ball in flight.
set -euo pipefail
build="${1:?usage: theme-shots.sh BUILD_DIR [OUT_DIR]}"
out="${2:-$build/shots}"
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
mkdir -p "$out"

# level (1-based) and the frame to capture; themes 0..4 hold levels 1-4, 5-8, ... 17-20.
shots=("2 195" "6 195" "10 195" "14 195" "18 225")
theme=0
for shot in "${shots[@]}"; do
  read -r level frame <<<"$shot"
  data="$(mktemp -d)"
  # All power-ups granted, so the level is the stage level and not the daily gift.
  printf '{"savedCurrentLevel":%d,"savedActualCurrentLevel":%d,"savedColorNumber":%d,"savedAreaColorNumber":%d,"savedUILevel":%d,"savedPowerUpsUnlocked":7,"savedHasRated":true,"savedCoinAmount":120}' \
    "$level" "$((level - 1))" "$theme" "$(((level - 1) % 4))" "$((theme + 1))" | "$save" write "$data/gameSaveData.dat"
  png="$out/theme${theme}_level${level}.png"
  if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --autoplay 1 --frames "$frame" --screenshot "$png" \
      >"$data/log" 2>&1; then
    cat "$data/log" >&2
    rm -rf "$data"
    echo "shots: level $level failed" >&2
    exit 1
  fi
  rm -rf "$data"
  echo "shots: $png"
  theme=$((theme + 1))
done
