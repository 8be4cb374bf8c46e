#!/usr/bin/env bash
# Records tests/web/fixtures/short.zrpl with the desktop program: a few
# seconds of play (a rifle shot, the explosive twice) ended with Alt+Q, so
# that its playback quits by itself. Run under xvfb-run:
#   xvfb-run -a tests/web/make-fixture.sh build/bin
set -euo pipefail
program_dir=$(realpath "$1")
out=$(realpath -m "$(dirname "$0")/fixtures/short.zrpl")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$program_dir" && XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    exec ./zorbalt --record "$out" >"$work/stdout.txt" 2>&1) &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zorbalt$' | head -1)
sleep 1
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 320 195 click 1
sleep 0.5
xdotool key 3
for at in "200 150" "450 250"; do
    sleep 0.7
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 1
done
sleep 1.5
xdotool key alt+q
wait "$game"
echo "$out: $(stat -c %s "$out") bytes"
