#!/usr/bin/env bash
# Pictures of the daily power-up screen with its clip playing, at the four window shapes: the
# game started on level 3 (the first gift level) from a fresh save, a moment after the gift.
#   scripts/daily-screen-shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build/release}; out=${2:-$build/shots}
mkdir -p "$out"
# The gift is saved when it comes, so every picture starts from its own copy of the save.
echo '{"savedCurrentLevel":3,"savedActualCurrentLevel":2,"savedUILevel":1,"savedAbGroupAdsName":"Level1_Ads","timesSaved":1,"SavedIsHapticOn":true,"savedIsSoundOn":true}' \
  | "$build/tools/save/quintaro-save" write "$out/seed.dat"
for size in $(awk '!/^#/ {print $1}' "$(dirname "$0")/../tests/support/window_shapes.txt"); do
  data="$out/daily-data-$size"
  rm -rf "$data"; mkdir -p "$data"; cp "$out/seed.dat" "$data/gameSaveData.dat"
  SDL_VIDEODRIVER=offscreen "$build/src/quintaro" --data-dir "$data" --seed 1 --window $size --frames ${FRAMES:-150} \
    --screenshot "$out/daily_screen_$size.png" 2>&1 | grep -E "wrote|warn|error" || true
  rm -rf "$data"
done
rm -f "$out"/seed.dat*
