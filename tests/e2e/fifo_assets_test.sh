#!/usr/bin/env bash
# A FIFO at each path the game reads shipped data from (level files, texts, clips, fonts and the
# icon picture): the game refuses it and ends within its time-out instead of waiting for ever on
# an open that never returns. Each run is windowed (offscreen) so fonts and pictures are opened
# too, from a state that opens the file: the gift screen of the clip's power-up for a clip.
#   fifo_assets_test.sh GAME SAVE_TOOL ASSET_DIR FONT_DIR WORK_DIR
set -uo pipefail
game="$1" tool="$2" assets="$3" fonts="$4" work="$5"
rm -rf "$work"
mkdir -p "$work"
# A hang never ends; on a machine loaded many times over, 45 software-drawn frames of the
# daily screen have taken 20 s, so the limit leaves room for that.
limit=60

# The clip each power-up's gift shows, in the order of the power-ups.
clips=(fire digger black_hole water magnet flappy coin)

# Seeds DATA so the run opens FILE (a path under assets/ or fonts/).
seed_for() {
  local file="$1" data="$2" k
  mkdir -p "$data"
  for ((k = 0; k < ${#clips[@]}; k++)); do
    [[ "$file" == "assets/clips/${clips[k]}.ivf" ]] || continue
    if ((k == 0)); then  # the fire ball comes with the gift level of level 3
      "$tool" write "$data/gameSaveData.dat" <<<'{"savedCurrentLevel": 3, "savedActualCurrentLevel": 2, "savedUILevel": 1, "timesSaved": 1, "savedAbGroupAdsName": "Level1_Ads"}' || return 1
    else  # a later one with the first start of level 5 two days after the last gift
      "$tool" write "$data/gameSaveData.dat" <<<"{\"savedCurrentLevel\": 5, \"savedActualCurrentLevel\": 4, \"savedUILevel\": 2, \"timesSaved\": 1, \"savedAbGroupAdsName\": \"Level1_Ads\", \"savedPowerUpsUnlocked\": $k}" || return 1
      printf '{"time":"%s","dia":1}' "$(date -d '2 days ago' +%Y-%m-%dT%H:%M:%S.000)" >"$data/daily.dat"
    fi
  done
}

files=()
while IFS= read -r f; do files+=("assets/$f"); done < <(cd "$assets" && find . -type f | sed 's|^\./||' | sort)
while IFS= read -r f; do files+=("fonts/$f"); done < <(cd "$fonts" && find . -type f | sed 's|^\./||' | sort)
((${#files[@]} > 20)) || { echo "WRONG: only ${#files[@]} files found under $assets and $fonts"; exit 1; }

# One run: the shipped files linked, the one under test a FIFO. Prints one line; fails on a hang.
check() {
  local n="$1" file="$2" run="$work/$1" start status ms
  mkdir -p "$run"
  cp -rs "$(realpath "$assets")" "$run/assets"
  cp -rs "$(realpath "$fonts")" "$run/fonts"
  rm -f "$run/$file"
  mkfifo "$run/$file"
  seed_for "$file" "$run/data" || { echo "WRONG: cannot seed the data for $file"; return 1; }
  start=$(date +%s%N)
  SDL_VIDEODRIVER=offscreen PLATFORM_FONT_DIR="$run/fonts" timeout -k 2 "$limit" "$game" --window 540x960 \
    --screenshot "$run/shot.png" --frames 45 --asset-dir "$run/assets" --data-dir "$run/data" >"$run/log" 2>&1
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  if ((status == 124 || status == 137)); then
    echo "WRONG: a FIFO at $file: the game was still running after ${limit}s"
    tail -n 5 "$run/log"
    return 1
  fi
  echo "a FIFO at $file: ended in $ms ms (exit $status)"
  rm -rf "$run"
}

# A few at a time: each run mostly waits for its software-drawn frames.
failures=0 n=0 running=0
for file in "${files[@]}"; do
  n=$((n + 1))
  check "$n" "$file" &
  running=$((running + 1))
  if ((running >= 4)); then
    wait -n || failures=$((failures + 1))
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || failures=$((failures + 1))
  running=$((running - 1))
done
echo "$n paths tried, $failures hung"
exit $((failures > 0))
