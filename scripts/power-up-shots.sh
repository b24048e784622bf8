#!/usr/bin/env bash
# Pictures of the power-ups and the pipe at work, in build/<preset>/shots: each plays a small
# level of scripts/shots (or a gift level) with the autoplayer, from a save that holds the
# power-up, and catches the moment: the fire ball through a wall of spikes, the warp's black
# hole under a resting ball, the water ball off a pool, coins flying to the magnet, a ball
# blown out of a pipe.
#   scripts/power-up-shots.sh BUILD_DIR [OUT_DIR] [NAME FRAME ...]
set -euo pipefail
build="${1:?usage: power-up-shots.sh BUILD_DIR [OUT_DIR] [NAME FRAME ...]}"
out="${2:-$build/shots}"
shift $(($# > 1 ? 2 : 1))
here="$(cd "$(dirname "$0")" && pwd)"
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
mkdir -p "$out"

# name, level file, power-up tier, frame to capture
shots=("fire $here/shots/fire.json 1 186"
       "warp $here/shots/warp.json 3 330"
       "water $here/shots/water.json 4 215"
       "magnet $here/../assets/levels/daily_05.json 5 190"
       "pipe $here/shots/pipe.json 0 238")
# Frames asked for on the command line replace the defaults of those shots.
declare -A frames=()
while (($# >= 2)); do frames[$1]=$2; shift 2; done

pids=()
for shot in "${shots[@]}"; do
  read -r name level tier frame <<<"$shot"
  frame="${frames[$name]:-$frame}"
  (
    data="$(mktemp -d)"
    printf '{"savedCurrentLevel":1,"savedActualCurrentLevel":0,"savedUILevel":1,"savedPowerUpsUnlocked":%d,"savedHasPowerUp":%s,"savedHasRated":true,"timesSaved":1,"savedAbGroupAdsName":"Level1_Ads"}' \
      "$tier" "$([ "$tier" -gt 0 ] && echo true || echo false)" | "$save" write "$data/gameSaveData.dat"
    png="$out/powerup_${name}.png"
    if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --level "$level" --seed 7 --autoplay 1 \
        --frames "$frame" --screenshot "$png" >"$data/log" 2>&1; then
      cat "$data/log" >&2
      echo "shots: $name failed" >&2
      rm -rf "$data"
      exit 1
    fi
    rm -rf "$data"
    echo "shots: $png"
  ) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
