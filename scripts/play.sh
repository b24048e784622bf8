#!/usr/bin/env bash
# `make play`: opens the game window; on a machine without a display it says so and plays
# headless instead, so the command never just crashes.
set -euo pipefail
build="${1:?usage: play.sh BUILD_DIR [flags...]}"
shift || true

game="$build/src/quintaro"
demo="$build/tools/demo/quintaro-demo"
if [[ -x "$game" ]]; then
  bin="$game"
elif [[ -x "$demo" ]]; then
  bin="$demo"
else
  echo "play: nothing to run in $build (build failed?)" >&2
  exit 1
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless instead."
  if [[ "$bin" == "$game" ]]; then
    # Until the autoplayer exists: a short headless run, its state, and a picture of the level.
    "$bin" --headless --frames 300 --dump-state "$build/play-state.json" "$@"
    SDL_VIDEODRIVER=offscreen "$bin" --screenshot "$build/play.png" --frames 120 "$@"
    echo "play: state after 5 s in $build/play-state.json, picture of the level in $build/play.png"
    exit 0
  fi
  out="$build/play-headless.png"
  exec env SDL_VIDEODRIVER=offscreen "$bin" --screenshot "$out" "$@"
fi
exec "$bin" "$@"
