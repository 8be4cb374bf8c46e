#!/usr/bin/env bash
# The desktop program's own F12 screenshot of its window just after start,
# for the browser tests to compare the page with. Run under xvfb-run:
#   tests/web/desktop-shot.sh PROGRAM_DIR OUT.png
set -euo pipefail
program_dir=$1
out=$2
work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
# Never the settings or pictures of whoever runs the tests.
(cd "$program_dir" && XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec ./zorbalt >"$work/stdout.txt" 2>&1) &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zorbalt$' | head -1)
# The panel is drawn once the loop runs.
for _ in $(seq 100); do
    grep -q '^CApplication::ReadyToRun$' "$work/stdout.txt" && break
    sleep 0.1
done
sleep 1
xdotool windowfocus --sync "$window" mousemove --window "$window" 320 195 key F12
# The line comes once the file is written whole.
shot=""
for _ in $(seq 100); do
    shot=$(sed -n 's/^zorbalt: screenshot saved to //p' "$work/stdout.txt")
    [ -n "$shot" ] && break
    sleep 0.1
done
[ -n "$shot" ] || { echo "no screenshot from the desktop program" >&2; cat "$work/stdout.txt" >&2; exit 1; }
cp "$shot" "$out"
xdotool key --window "$window" alt+q || true
wait "$game" || true
