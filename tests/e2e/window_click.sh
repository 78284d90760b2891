#!/usr/bin/env bash
# Under a virtual X display: the game opens a real 540 x 960 window (the 720 x 1280 design
# scaled by 0.75), and a click of the X pointer reaches the game at the right design coordinates.
source "$(dirname "$0")/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

printf 'wait 3\nshot window\nquit\n' > "$work/script.txt"
"$game" --window 540x960 --input "$work/script.txt" --screenshot-dir "$work/shots" --data-dir "$work/data" \
  --log-level debug --max-seconds 20 2>"$work/log" &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Glimmerhaven$' | head -1) || fail "no window appeared"
sleep 0.5
# Window pixel (135, 240) is a quarter across and a quarter down: design (-180, 320).
xdotool mousemove --window "$window" 135 240 click 1
wait "$game_pid" || { cat "$work/log"; fail "the windowed run did not exit 0"; }
[[ $(png_size "$work/shots/window.png") == "540 960" ]] || fail "window.png is $(png_size "$work/shots/window.png")"
grep -q "pointer released at ui (-180.0, 320.0)" "$work/log" || { cat "$work/log"; fail "the click did not arrive at (-180, 320)"; }
echo "window click: ok"
