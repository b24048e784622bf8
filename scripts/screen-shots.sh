#!/usr/bin/env bash
# `make screens`: the main menu, play, the settings screen and the developer menu at the four window shapes we
# check (9:16 phone, 9:19.5 phone, 3:4 tablet, 16:9 desktop), each with its --dump-ui file.
# The settings shot taps the gear where the menu's dump says it is, as a player would.
set -euo pipefail
build="${1:?usage: screen-shots.sh BUILD_DIR [OUT_DIR]}"
out="${2:-$build/screens}"
game="$build/src/quintaro"
mkdir -p "$out"

for size in $(awk '!/^#/ {print $1}' "$(dirname "$0")/../tests/support/window_shapes.txt"); do
  w="${size%x*}"
  h="${size#*x}"
  run() {  # name, then extra flags
    local name="$1"
    shift
    local data
    data="$(mktemp -d)"
    if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --window "$size" \
        --screenshot "$out/${name}_$size.png" --dump-ui "$out/${name}_$size.json" "$@" >"$data/log" 2>&1; then
      cat "$data/log" >&2
      rm -rf "$data"
      echo "screens: $name at $size failed" >&2
      exit 1
    fi
    rm -rf "$data"
    echo "screens: $out/${name}_$size.png"
  }
  run menu --frames 150
  run play --autoplay 1 --frames 200
  # A tap on the gear at frame 100, after the splash.
  python3 - "$out/menu_$size.json" "$out/tap_$size.json" "$w" "$h" <<'PY'
import json, sys
ui = json.load(open(sys.argv[1]))
gear = next(e for e in ui["elements"] if e["name"] == "SettingsButton")
x = gear["rect"]["x"] + gear["rect"]["w"] / 2
y = gear["rect"]["y"] + gear["rect"]["h"] / 2
events = [{"frame": 100, "finger": 0, "event": "down", "x": x, "y": y},
          {"frame": 102, "finger": 0, "event": "up", "x": x, "y": y}]
json.dump({"seed": 7, "screen": [int(sys.argv[3]), int(sys.argv[4])], "events": events}, open(sys.argv[2], "w"))
PY
  run settings --replay "$out/tap_$size.json" --frames 150
  # The developer menu: the gear, then seven taps on the version line in settings.
  python3 - "$out/menu_$size.json" "$out/settings_$size.json" "$out/tap_dev_$size.json" "$w" "$h" <<'PY'
import json, sys
def centre(dump, name):
    e = next(e for e in json.load(open(dump))["elements"] if e["name"] == name)
    return e["rect"]["x"] + e["rect"]["w"] / 2, e["rect"]["y"] + e["rect"]["h"] / 2
events = []
def tap(frame, at):
    events.append({"frame": frame, "finger": 0, "event": "down", "x": at[0], "y": at[1]})
    events.append({"frame": frame + 2, "finger": 0, "event": "up", "x": at[0], "y": at[1]})
tap(100, centre(sys.argv[1], "SettingsButton"))
for i in range(7):
    tap(130 + 6 * i, centre(sys.argv[2], "CheatButton"))
json.dump({"seed": 7, "screen": [int(sys.argv[4]), int(sys.argv[5])], "events": events}, open(sys.argv[3], "w"))
PY
  run developer --replay "$out/tap_dev_$size.json" --frames 220
done
