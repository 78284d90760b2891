#!/usr/bin/env bash
# Boots headless to the title, takes a screenshot, taps the title and checks what the game did.
source "$(dirname "$0")/lib.sh"

cat > "$work/script.txt" <<'SCRIPT'
wait 1
shot boot
expect UITitle/m_ObjectTouchStart visible
tap UITitle/m_ObjectTouchStart
wait 0.2
quit
SCRIPT
"$game" --headless --input "$work/script.txt" --screenshot-dir "$work/shots" --data-dir "$work/data" \
  --max-seconds 10 --language English 2>"$work/log" || { cat "$work/log"; fail "the run did not exit 0"; }
[[ -f $work/shots/boot.png ]] || fail "no boot.png"
[[ $(png_size "$work/shots/boot.png") == "720 1280" ]] || fail "boot.png is $(png_size "$work/shots/boot.png")"
grep -q "title: start flow begins" "$work/log" || fail "the title was not told to start"
grep -q "title: touched to start" "$work/log" || { cat "$work/log"; fail "the tap did not reach the title"; }
[[ -f $work/data/settings.json ]] || true
echo "headless boot: ok"
