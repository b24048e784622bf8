#!/usr/bin/env bash
# Pictures of the shop's two tabs at the four window shapes, from a save with some balls and
# characters still locked: a replay taps the main menu's shop button (and the characters tab)
# where the game lays them out.
#   scripts/shop-shots.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build="${1:?usage: shop-shots.sh BUILD_DIR [OUT_DIR]}"
out="${2:-$build/shots}"
mkdir -p "$out"
# The save to start from: some balls and characters still locked.
seed_save() {
  mkdir -p "$1"
  echo '{"savedCurrentLevel":6,"savedActualCurrentLevel":5,"savedUILevel":2,"savedHasRated":true,"savedCoinAmount":640,
    "savedUnlockedBalls":[true,true,false,true,false,false,true,false,false,false,true,false],
    "savedUnlockedCharacters":[true,true,true,false,false,false,false,false,false,false,false,false],
    "savedCurrentCharacterUnlockedAmount":6,"savedCurrentSelectedBallNumber":3,"savedPowerUpsUnlocked":7,
    "savedAbGroupAdsName":"Level1_Ads","timesSaved":1,"savedIsSoundOn":true}' | "$build/tools/save/quintaro-save" write "$1/gameSaveData.dat"
}
# Runs the game from a fresh copy of the save: SIZE FRAMES PICTURE REPLAY [flags...]
run() {
  local size="$1" frames="$2" png="$3" replay="$4" data
  shift 4
  data="$(mktemp -d)"
  seed_save "$data"
  echo "$replay" >"$data/taps.replay"
  SDL_VIDEODRIVER=offscreen "$build/src/quintaro" --data-dir "$data" --window "$size" --replay "$data/taps.replay" \
    --frames "$frames" --screenshot "$png" "$@" >"$data/log" 2>&1 || { cat "$data/log" >&2; rm -rf "$data"; exit 1; }
  rm -rf "$data"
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

# The buttons are tapped where the game lays them out on each window, read from its --dump-ui.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for size in $(awk '!/^#/ {print $1}' "$(dirname "$0")/../tests/support/window_shapes.txt"); do
  w=${size%x*} h=${size#*x}
  replay() { echo "{\"seed\": 7, \"screen\": [$w, $h], \"events\": [$1]}"; }
  run "$size" 190 "$work/menu.png" "$(replay "")" --dump-ui "$work/menu.json"
  shop="$(tap ShopButton "$work/menu.json" 200)"
  run "$size" 320 "$out/shop_balls_$size.png" "$(replay "$shop")"
  echo "shop-shots: $out/shop_balls_$size.png"
  run "$size" 235 "$work/shop.png" "$(replay "$shop")" --dump-ui "$work/shop.json"
  run "$size" 320 "$out/shop_characters_$size.png" "$(replay "$shop,$(tap CharactersTab "$work/shop.json" 240)")"
  echo "shop-shots: $out/shop_characters_$size.png"
done
