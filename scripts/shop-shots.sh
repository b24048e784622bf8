#!/usr/bin/env bash
# Pictures of the shop's two tabs at the four window shapes, from a save with some balls and
# characters still locked: a replay taps the main menu's shop button (and the characters tab).
#   scripts/shop-shots.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build="${1:?usage: shop-shots.sh BUILD_DIR [OUT_DIR]}"
out="${2:-$build/shots}"
mkdir -p "$out"
for size in 1080x1920 1440x3120 1536x2048 1920x1080; do
  w=${size%x*} h=${size#*x}
  for tab in balls characters; do
    data="$(mktemp -d)"
    echo '{"savedCurrentLevel":6,"savedActualCurrentLevel":5,"savedUILevel":2,"savedHasRated":true,"savedCoinAmount":640,
      "savedUnlockedBalls":[true,true,false,true,false,false,true,false,false,false,true,false],
      "savedUnlockedCharacters":[true,true,true,false,false,false,false,false,false,false,false,false],
      "savedCurrentCharacterUnlockedAmount":6,"savedCurrentSelectedBallNumber":3,"savedPowerUpsUnlocked":7,
      "savedAbGroupAdsName":"Level1_Ads","timesSaved":1,"savedIsSoundOn":true}' | "$build/tools/save/quintaro-save" write "$data/gameSaveData.dat"
    # Tap points from the canvas scale (a match halfway between width and height) and the
    # shop panel's fit: the shop button hangs from the top-left corner, the tab from the panel.
    awk -v w="$w" -v h="$h" -v tab="$tab" 'BEGIN {
      s = exp(0.5 * log(w / 1080) + 0.5 * log(h / 1920)); cw = w / s; ch = h / s; b = 130 / s
      k = 1; if ((cw - 32) / 1040 < k) k = (cw - 32) / 1040; if ((ch - 32 - b) / 1780 < k) k = (ch - 32 - b) / 1780
      printf "{\"seed\": 7, \"screen\": [%d, %d], \"events\": [", w, h
      printf "{\"frame\": 200, \"finger\": 0, \"event\": \"down\", \"x\": %f, \"y\": %f},", 125 * s, h - 325 * s
      printf "{\"frame\": 201, \"finger\": 0, \"event\": \"up\", \"x\": %f, \"y\": %f}", 125 * s, h - 325 * s
      if (tab == "characters") {
        x = w / 2 + 222 * s * k; y = h / 2 + b * s / 2 + 505 * s * k
        printf ",{\"frame\": 240, \"finger\": 0, \"event\": \"down\", \"x\": %f, \"y\": %f},", x, y
        printf "{\"frame\": 241, \"finger\": 0, \"event\": \"up\", \"x\": %f, \"y\": %f}", x, y
      }
      print "]}" }' >"$data/taps.replay"
    png="$out/shop_${tab}_${size}.png"
    SDL_VIDEODRIVER=offscreen "$build/src/quintaro" --data-dir "$data" --window "$size" --replay "$data/taps.replay" \
      --frames 320 --screenshot "$png" >"$data/log" 2>&1 || { cat "$data/log" >&2; rm -rf "$data"; exit 1; }
    rm -rf "$data"
    echo "shop-shots: $png"
  done
done
