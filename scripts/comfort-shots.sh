#!/usr/bin/env bash
# The comfort options as a player sees them, at a phone's and a desktop's window shape: the main
# menu and play with the left-handed layout, larger text, both, and reduced motion, and the
# comfort panel itself (the gear, then the comfort button, tapped where the dumps say they are).
set -euo pipefail
build="${1:?usage: comfort-shots.sh BUILD_DIR [OUT_DIR]}"
out="${2:-$build/shots/comfort}"
game="$build/src/quintaro"
mkdir -p "$out"

options=("left-handed:{\"comfortLeftHanded\":1}" "larger-text:{\"comfortLargerText\":1}"
         "both:{\"comfortLeftHanded\":1,\"comfortLargerText\":1}" "reduced-motion:{\"comfortReducedMotion\":1}")
for size in 1080x1920 1920x1080; do
  w="${size%x*}"
  h="${size#*x}"
  run() {  # name, settings JSON, then extra flags
    local name="$1" settings="$2"
    shift 2
    local data
    data="$(mktemp -d)"
    printf '%s' "$settings" >"$data/settings.json"
    if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --window "$size" \
        --screenshot "$out/${name}_$size.png" --dump-ui "$out/${name}_$size.json" "$@" >"$data/log" 2>&1; then
      cat "$data/log" >&2
      rm -rf "$data"
      echo "comfort shots: $name at $size failed" >&2
      exit 1
    fi
    rm -rf "$data"
    echo "comfort shots: $out/${name}_$size.png"
  }
  for option in "${options[@]}"; do
    run "menu_${option%%:*}" "${option#*:}" --frames 150
    run "play_${option%%:*}" "${option#*:}" --autoplay 1 --frames 200
  done
  run menu_default "{}" --frames 150
  run settings_default "{}" --frames 150
  python3 - "$out/menu_default_$size.json" "$out/tap_settings_$size.json" "$w" "$h" <<'PY'
import json, sys
ui = json.load(open(sys.argv[1]))
gear = next(e for e in ui["elements"] if e["name"] == "SettingsButton")
x, y = gear["rect"]["x"] + gear["rect"]["w"] / 2, gear["rect"]["y"] + gear["rect"]["h"] / 2
events = [{"frame": 100, "finger": 0, "event": "down", "x": x, "y": y}, {"frame": 102, "finger": 0, "event": "up", "x": x, "y": y}]
json.dump({"seed": 7, "screen": [int(sys.argv[3]), int(sys.argv[4])], "events": events}, open(sys.argv[2], "w"))
PY
  run settings "{}" --replay "$out/tap_settings_$size.json" --frames 150
  python3 - "$out/tap_settings_$size.json" "$out/settings_$size.json" "$out/tap_comfort_$size.json" <<'PY'
import json, sys
replay = json.load(open(sys.argv[1]))
ui = json.load(open(sys.argv[2]))
b = next(e for e in ui["elements"] if e["name"] == "ComfortButton")
x, y = b["rect"]["x"] + b["rect"]["w"] / 2, b["rect"]["y"] + b["rect"]["h"] / 2
replay["events"] += [{"frame": 130, "finger": 0, "event": "down", "x": x, "y": y}, {"frame": 132, "finger": 0, "event": "up", "x": x, "y": y}]
json.dump(replay, open(sys.argv[3], "w"))
PY
  run comfort "{}" --replay "$out/tap_comfort_$size.json" --frames 180
  run comfort_larger-text "{\"comfortLargerText\":1}" --replay "$out/tap_comfort_$size.json" --frames 180
done
