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
    # The autoplayer plays five levels through touches and prints its table.
    exec "$bin" --headless --autoplay 5 --data-dir "$build/play-data" "$@"
  fi
  out="$build/play-headless.png"
  exec env SDL_VIDEODRIVER=offscreen "$bin" --screenshot "$out" "$@"
fi
exec "$bin" "$@"
