#!/usr/bin/env bash
# Pictures of the reward screens at the four window shapes we check, each reached by touch (the
# autoplayer's, or a replay's taps where the game lays its buttons out): the continue offer in
# the middle of its countdown, the chest screen with a third of its chests open, the video ads
# over the game (rewarded and interstitial), the coin bonus, the new character, the shop's free
# coins, the rate screen, and the offers shown in play after a failed run.
# Usage: [ONLY="NAME..."] reward-screen-shots.sh BUILD_DIR [OUT_DIR] [SIZE...]
set -euo pipefail
build="${1:?usage: reward-screen-shots.sh BUILD_DIR [OUT_DIR] [SIZE...]}"
out="${2:-$build/screens}"
shift $(($# > 1 ? 2 : 1))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=($(awk '!/^#/ {print $1}' "$(dirname "$0")/../tests/support/window_shapes.txt"))
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A save to start from: $1 folder, then NAME=VALUE pairs over a player at level 2.
seed_save() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  python3 - "$@" <<'PY' | "$save" write "$dir/gameSaveData.dat"
import json, sys
record = {
    "isCompleted": True, "SavedIsHapticOn": True, "savedColorNumber": 0, "savedUILevel": 1,
    "savedAreaColorNumber": 1, "savedRunsPlayed": 2, "savedCurrentLevel": 2, "savedActualCurrentLevel": 1,
    "savedCoinAmount": 250, "savedHasRated": True, "savedAbGroupAdsName": "Level3_Ads",
    "savedSkinPercentageUnlock": 20, "savedUnlockedBalls": [True] + [False] * 11,
    "savedUnlockedCharacters": [True] + [False] * 11, "savedCurrentCharacterUnlockedAmount": 2,
    "savedCurrentSelectedBallNumber": 0, "savedKeysAmount": 0, "savedIsSoundOn": True, "timesSaved": 1,
    "savedPowerUpsUnlocked": 3, "savedHasPowerUp": False}
for pair in sys.argv[1:]:
    key, value = pair.split("=", 1)
    record[key] = json.loads(value)
print(json.dumps(record))
PY
}

shot() {  # name size frames data-dir [flags...]
  local name="$1" size="$2" frames="$3" data="$4"
  shift 4
  # ONLY="chest rate" takes just those pictures.
  [[ -z "${ONLY:-}" || " $ONLY " == *" $name "* ]] || return 0
  if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --window "$size" --frames "$frames" \
      --screenshot "$out/${name}_$size.png" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "reward-screens: $name at $size failed" >&2
    exit 1
  fi
  echo "reward-screens: $out/${name}_$size.png"
}

# A tap at the centre of the control NAME as --dump-ui FILE shows it, as replay events at FRAME.
tap() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, sys
name, dump, frame = sys.argv[1], json.load(open(sys.argv[2])), int(sys.argv[3])
rect = next(e["rect"] for e in dump["elements"] if e["name"] == name)
x, y = rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2
print(",".join(json.dumps({"frame": frame + k, "finger": 0, "event": e, "x": x, "y": y}) for k, e in enumerate(["down", "up"])))
PY
}

# The autoplayer with a shaky aim misses its first throw on this seed, and the continue is offered.
miss=(--aim-error 0.3 --aim-seed "${MISS_SEED:-3}")

for size in "${sizes[@]}"; do
  w=${size%x*} h=${size#*x}
  fresh() { rm -rf "$work/data"; seed_save "$work/data" "$@"; }

  # The continue offer 1.3 s into its countdown, and its video over the game when taken.
  fresh
  shot continue "$size" 5000 "$work/data" --autoplay 1 "${miss[@]}" --screenshot-when ContinueButton --screenshot-after 80
  fresh
  shot ad_rewarded "$size" 5000 "$work/data" --autoplay 1 "${miss[@]}" --accept-offers --screenshot-when Close --screenshot-after 90
  # After a failed run: the level skip and the power-up balls offered in play.
  fresh
  shot play_offers "$size" 6000 "$work/data" --autoplay 1 "${miss[@]}" --screenshot-when LevelSkipButton

  # Two keys held and a level with a third on the way (a saved third key is spent at load): the
  # chest screen with three chests open and more keys offered.
  fresh savedKeysAmount=2 savedCurrentLevel=5 savedActualCurrentLevel=4
  shot chest "$size" 3000 "$work/data" --autoplay 1 --accept-offers --screenshot-when MoreKeysButton
  # The coin bonus's screen, and a full character bar's new character.
  fresh
  shot reward_double_coins "$size" 3000 "$work/data" --autoplay 1 --accept-offers --screenshot-when DoubleCoinsClaim
  fresh savedSkinPercentageUnlock=95
  shot reward_character "$size" 3000 "$work/data" --autoplay 1 --accept-offers --screenshot-when CharacterClaim

  # From level 5 until answered, the game asks for a rating, on a level not opened by the splash.
  fresh savedCurrentLevel=5 savedActualCurrentLevel=4 savedHasRated=false
  shot rate "$size" 3000 "$work/data" --autoplay 2 --screenshot-when RateYes

  # The shop's free coins: a replay taps the shop, then its FREE video.
  replay() { echo "{\"seed\": 7, \"screen\": [$w, $h], \"events\": [$1]}"; }
  # Replays the taps so far from a fresh save to frame $2 and dumps the screen as $work/$1.json.
  dump_after() {
    fresh
    replay "$3" >"$work/taps.replay"
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work/data" --window "$size" --replay "$work/taps.replay" --frames "$2" \
      --screenshot "$work/$1.png" --dump-ui "$work/$1.json" >"$work/log" 2>&1
  }
  if [[ -z "${ONLY:-}" || " $ONLY " == *" reward_extra_coins "* ]]; then
    dump_after menu 190 ""
    shop="$(tap ShopButton "$work/menu.json" 200)"
    dump_after shop 260 "$shop"
    free="$(tap BuyCoinsButton "$work/shop.json" 270)"
    # The video plays to its end; its Close then uncovers the reward screen.
    dump_after ad 700 "$shop,$free"
    close="$(tap Close "$work/ad.json" 710)"
    fresh
    replay "$shop,$free,$close" >"$work/taps.replay"
    shot reward_extra_coins "$size" 1200 "$work/data" --replay "$work/taps.replay" --screenshot-when ExtraCoinsClaim
  fi

  # An interstitial at a level's end ("Level1_Ads" shows them from the first level).
  fresh savedAbGroupAdsName='"Level1_Ads"' savedCurrentLevel=1 savedActualCurrentLevel=0
  shot ad_interstitial "$size" 3000 "$work/data" --autoplay 2 --screenshot-when LearnMore --screenshot-after 60
done
