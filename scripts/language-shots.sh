#!/usr/bin/env bash
# `make language-shots`: for each of the twelve languages, the main menu, settings, the win
# screen, the shop and the daily power-up screen at 1080x1920 and 1920x1080, each with its
# --dump-ui file, in build/<preset>/languages. Screens behind a tap are reached by a replay that
# taps where the menu's dump says the button is; the win screen is the autoplayer's level 1.
# Afterwards every text of every dump is checked to lie inside its box, no word broken.
#   scripts/language-shots.sh BUILD_DIR [OUT_DIR] [LANG...]
set -euo pipefail
build="${1:?usage: language-shots.sh BUILD_DIR [OUT_DIR] [LANG...]}"
out="${2:-$build/languages}"
shift $(($# > 1 ? 2 : 1))
langs=("$@")
[ ${#langs[@]} -gt 0 ] || langs=(en de es fr it ja ko pt ru zh_Hans zh_Hant nl)
game="$build/src/quintaro"
save="$build/tools/save/quintaro-save"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A player on level 3 (the first gift level): the daily power-up screen comes at start.
echo '{"savedCurrentLevel":3,"savedActualCurrentLevel":2,"savedUILevel":1,"savedAbGroupAdsName":"Level1_Ads","timesSaved":1,"SavedIsHapticOn":true,"savedIsSoundOn":true}' \
  | "$save" write "$work/daily.dat"

shot() {  # name lang size [flags...]
  local name="$1" lang="$2" size="$3"
  shift 3
  local data="$work/data-$name-$lang-$size"
  rm -rf "$data"
  mkdir -p "$data"
  [ "$name" = daily ] && cp "$work/daily.dat" "$data/gameSaveData.dat"
  if ! SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --seed 7 --window "$size" --lang "$lang" \
      --screenshot "$out/${name}_${lang}_$size.png" --dump-ui "$out/${name}_${lang}_$size.json" "$@" >"$data/log" 2>&1; then
    cat "$data/log" >&2
    echo "language-shots: $name in $lang at $size failed" >&2
    exit 1
  fi
  grep -E "\[warn\]|\[error\]" "$data/log" | sed "s/^/language-shots: $name $lang $size: /" >&2 || true
  rm -rf "$data"
}

# A tap on the control NAME of a dump at FRAME, as a replay.
tap_replay() {  # dump name frame size out
  python3 - "$1" "$2" "$3" "$4" "$5" <<'PY'
import json, sys
dump, name, frame, size, out = sys.argv[1:]
e = next(e for e in json.load(open(dump))["elements"] if e["name"] == name)
x, y = e["rect"]["x"] + e["rect"]["w"] / 2, e["rect"]["y"] + e["rect"]["h"] / 2
w, h = (int(v) for v in size.split("x"))
events = [{"frame": int(frame), "finger": 0, "event": "down", "x": x, "y": y},
          {"frame": int(frame) + 2, "finger": 0, "event": "up", "x": x, "y": y}]
json.dump({"seed": 7, "screen": [w, h], "events": events}, open(out, "w"))
PY
}

for lang in "${langs[@]}"; do
  for size in 1080x1920 1920x1080; do
    shot menu "$lang" "$size" --frames 150
    tap_replay "$out/menu_${lang}_$size.json" SettingsButton 100 "$size" "$work/settings.replay"
    shot settings "$lang" "$size" --replay "$work/settings.replay" --frames 150
    tap_replay "$out/menu_${lang}_$size.json" ShopButton 100 "$size" "$work/shop.replay"
    shot shop "$lang" "$size" --replay "$work/shop.replay" --frames 150
    shot win "$lang" "$size" --autoplay 1 --screenshot-when NextLevelButton --frames 1500
    shot daily "$lang" "$size" --frames 150
    echo "language-shots: $lang $size"
  done
done

# Every text inside its box with its words whole, and its box inside the window.
python3 - "$out" <<'PY'
import glob, json, sys
bad = 0
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    dump = json.load(open(path))
    sw, sh = dump["screen"]
    for e in dump["elements"]:
        if e["kind"] != "text" or not e.get("text", "").strip():
            continue
        fit = e.get("fits", True)
        r = e["rect"]
        inside = r["x"] >= -1 and r["y"] >= -1 and r["x"] + r["w"] <= sw + 1 and r["y"] + r["h"] <= sh + 1
        split = e.get("splitsWord", False)
        if not fit or not inside or split:
            bad += 1
            why = "overflows its box" if not fit else "is outside the window" if not inside else "breaks inside a word"
            print(f"{path}: {e['name']} \"{e['text']}\" {why}")
print(f"language-shots: {bad} text(s) out of their boxes")
sys.exit(1 if bad else 0)
PY
