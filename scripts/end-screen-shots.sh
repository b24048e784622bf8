#!/usr/bin/env bash
# `make end-screens`: the screens at the end of a level at the four window shapes we check, as
# the autoplayer reaches them by touch: the win screen with three medals (level 1 in one throw),
# the lose screen (level 2 with one throw allowed), the gift after the last level of an area and
# its two results, a ball (level 4) and coins (level 8 with every ball owned).
# Usage: end-screen-shots.sh BUILD_DIR [OUT_DIR] [SIZE...]
set -euo pipefail
build="${1:?usage: end-screen-shots.sh BUILD_DIR [OUT_DIR] [SIZE...]}"
out="${2:-$build/screens}"
shift $(($# > 1 ? 2 : 1))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=($(awk '!/^#/ {print $1}' "$(dirname "$0")/../tests/support/window_shapes.txt"))
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
assets="$(cd "$(dirname "$0")/.." && pwd)/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Level 2, which takes two throws, with every medal asking for one: its finish shows the lose screen.
python3 - "$assets/levels/stage_02.json" "$work/lose_level.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["components"][0]["medalGoalAmounts"] = [1, 1, 1]
json.dump(level, open(sys.argv[2], "w"))
PY

# A save of a player about to finish an area: $1 level, $2 every ball owned (0/1).
seed_save() {
  local dir="$1" level="$2" balls="$3"
  mkdir -p "$dir"
  python3 - "$level" "$balls" <<'PY' | "$save" write "$dir/gameSaveData.dat"
import json, sys
level, balls = int(sys.argv[1]), sys.argv[2] == "1"
print(json.dumps({
    "isCompleted": True, "SavedIsHapticOn": True, "savedColorNumber": 0, "savedUILevel": 1,
    "savedAreaColorNumber": 3, "savedPreviousScore": 0, "savedHighScore": 0, "savedRunsPlayed": level,
    "savedCurrentLevel": level, "savedActualCurrentLevel": level - 1, "savedLevelScore": 0,
    "savedCoinAmount": 250, "savedHasRated": True, "savedAbGroupAdsName": "Level3_Ads",
    "savedSkinPercentageUnlock": 20, "savedUnlockedBalls": [True] * 12 if balls else [True] + [False] * 11,
    "savedUnlockedCharacters": [True] + [False] * 11, "savedCurrentCharacterUnlockedAmount": 2,
    "savedCurrentSelectedBallNumber": 0, "savedKeysAmount": 0, "savedIsSoundOn": True, "timesSaved": 1,
    "rewardedVideosWatched": 0, "savedPowerUpsUnlocked": 7, "savedHasPowerUp": False}))
PY
}

shot() {  # name size frames data-dir [flags...]
  local name="$1" size="$2" frames="$3" data="$4"
  shift 4
  if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --window "$size" --frames "$frames" \
      --screenshot "$out/${name}_$size.png" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "end-screens: $name at $size failed" >&2
    exit 1
  fi
  echo "end-screens: $out/${name}_$size.png"
}

# Each picture is taken once the screen's button can be tapped (the win screen after its count-up),
# before the autoplayer taps on.
for size in "${sizes[@]}"; do
  shot win "$size" 700 "$work/win-$size" --autoplay 1
  shot lose "$size" 3000 "$work/lose-$size" --autoplay 1 --level "$work/lose_level.json" \
    --screenshot-when EndMenuResetButton
  seed_save "$work/gift-ball-$size" 4 0
  shot gift_ball "$size" 4000 "$work/gift-ball-$size" --autoplay 2 --screenshot-when BallGiftContinue
  seed_save "$work/gift-coins-$size" 8 1
  shot gift_coins "$size" 4000 "$work/gift-coins-$size" --autoplay 2 --screenshot-when CoinGiftCollect
  for f in ${GIFT_FRAMES:-}; do
    seed_save "$work/gift-$size-$f" 4 0
    shot gift_$f "$size" "$f" "$work/gift-$size-$f" --autoplay 2
  done
done
