#!/usr/bin/env python3
"""Pictures of what a new player meets, at the four window shapes we check, each with its
--dump-ui file: a miss, an aim on each colour theme, the level-2 menu, the new-character reveal,
pause, the shop refusing a purchase, settings and the comfort panel. Every screen is reached by
touches on what the screen shows (taps at the centres its dump gives), as a player would.

    scripts/player-shots.py BUILD_DIR [OUT_DIR] [--only NAME[,NAME...]] [--sizes WxH[,WxH...]]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

SIZES = [l.split()[0] for l in open(os.path.join(os.path.dirname(__file__), "..", "tests", "support", "window_shapes.txt")) if l.strip() and l[0] != "#"]
THEMES = 5

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("out", nargs="?")
parser.add_argument("--only", default="")
parser.add_argument("--sizes", default=",".join(SIZES))
args = parser.parse_args()
GAME = os.path.join(args.build, "src", "quintaro")
SAVE = os.path.join(args.build, "tools", "save", "quintaro-save")
OUT = args.out or os.path.join(args.build, "shots")
os.makedirs(OUT, exist_ok=True)


def record(level=1, theme=0, coins=0, skin=20):
    """A save as the game writes it after `level` - 1 levels, in `theme`'s area."""
    area = (level - 1) % 4
    return {"isCompleted": True, "SavedIsHapticOn": True, "savedColorNumber": theme, "savedUILevel": theme + 1,
            "savedAreaColorNumber": area, "savedPreviousScore": 0, "savedHighScore": 0, "savedRunsPlayed": level,
            "savedCurrentLevel": level, "savedActualCurrentLevel": level - 1, "savedLevelScore": 0,
            "savedCoinAmount": coins, "savedHasRated": True, "savedAbGroupAdsName": "Level3_Ads",
            "savedSkinPercentageUnlock": skin, "savedUnlockedBalls": [True] + [False] * 11,
            "savedUnlockedCharacters": [True] + [False] * 11, "savedCurrentCharacterUnlockedAmount": 2,
            "savedCurrentSelectedBallNumber": 0, "savedKeysAmount": 0, "savedIsSoundOn": True, "timesSaved": 1,
            "rewardedVideosWatched": 0, "savedPowerUpsUnlocked": 7, "savedHasPowerUp": False}


def run(name, size, frames, save=None, events=None, extra=()):
    data = tempfile.mkdtemp()
    if save is not None:
        subprocess.run([SAVE, "write", os.path.join(data, "gameSaveData.dat")], input=json.dumps(save).encode(), check=True)
    base = os.path.join(OUT, f"{name}_{size}")
    cmd = [GAME, "--data-dir", data, "--seed", "7", "--window", size, "--frames", str(frames),
           "--screenshot", base + ".png", "--dump-ui", base + ".json", *extra]
    if events is not None:
        w, h = map(int, size.split("x"))
        replay = os.path.join(data, "replay.json")
        with open(replay, "w") as f:
            json.dump({"seed": 7, "screen": [w, h], "events": events}, f)
        cmd += ["--replay", replay]
    r = subprocess.run(cmd, env=dict(os.environ, SDL_VIDEODRIVER="offscreen"), capture_output=True, text=True)
    with open(base + ".log", "w") as f:
        f.write(r.stdout + r.stderr)
    if r.returncode != 0:
        sys.exit(f"shots: {name} at {size} failed (exit {r.returncode}), see {base}.log")
    print(f"shots: {base}.png")
    return base + ".json"


def centre(dump, name):
    elements = json.load(open(dump))["elements"]
    e = next((e for e in elements if e["name"] == name), None)
    if e is None:
        sys.exit(f"shots: no {name} in {dump}")
    x = e["rect"]["x"] + e["rect"]["w"] / 2
    y = e["rect"]["y"] + e["rect"]["h"] / 2
    return x, y


def drag(frame, start, dx, dy, steps=15, release=True):
    ev = [{"frame": frame, "finger": 0, "event": "down", "x": start[0], "y": start[1]}]
    for i in range(1, steps + 1):
        ev.append({"frame": frame + i, "finger": 0, "event": "move", "x": start[0] + dx * i / steps, "y": start[1] + dy * i / steps})
    if release:
        ev.append({"frame": frame + steps + 1, "finger": 0, "event": "up", "x": start[0] + dx, "y": start[1] + dy})
    return ev


def tap(frame, at):
    return [{"frame": frame, "finger": 0, "event": "down", "x": at[0], "y": at[1]},
            {"frame": frame + 2, "finger": 0, "event": "up", "x": at[0], "y": at[1]}]


def wanted(name):
    return not args.only or name in args.only.split(",")


for size in args.sizes.split(","):
    w, h = map(int, size.split("x"))
    hold = (w * 0.45, h * 0.4)  # where a thumb starts a drag
    if wanted("miss"):
        run("miss", size, 330, save=record(level=2), events=drag(130, hold, 0.55 * w, 0.3 * h))
    if wanted("aim"):
        for t in range(THEMES):
            run(f"aim_theme{t}", size, 160, save=record(level=t * 4 + 2, theme=t), events=drag(130, hold, 0.2 * w, 0.1 * h, 20, release=False))
    if wanted("menu2"):
        run("menu2", size, 150, save=record(level=2))
    if wanted("reveal"):
        run("reveal", size, 1500, save=record(level=1, skin=90), extra=["--autoplay", "1", "--screenshot-when", "ClaimSkinRewardButton"])
    if wanted("pause"):
        pre = run("pause_pre", size, 150, save=record(level=2), events=drag(120, hold, 0.2 * w, 0.1 * h))
        run("pause", size, 190, save=record(level=2), events=drag(120, hold, 0.2 * w, 0.1 * h) + tap(146, centre(pre, "PauseButton")))
    if wanted("shop"):
        menu = run("shop_menu", size, 150, save=record(level=2, coins=120))
        shop = run("shop_open", size, 170, save=record(level=2, coins=120), events=tap(110, centre(menu, "ShopButton")))
        run("shop_refuse", size, 180, save=record(level=2, coins=120),
            events=tap(110, centre(menu, "ShopButton")) + tap(160, centre(shop, "UnlockBallButton")))
    if wanted("settings") or wanted("comfort"):
        menu = run("settings_menu", size, 150, save=record(level=2))
        settings = run("settings", size, 150, save=record(level=2), events=tap(100, centre(menu, "SettingsButton")))
        if wanted("comfort"):
            run("comfort", size, 190, save=record(level=2),
                events=tap(100, centre(menu, "SettingsButton")) + tap(140, centre(settings, "ComfortButton")))
