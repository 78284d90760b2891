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

# The text commands: a label's visible text, and a tap on the target that shows a text.
cat > "$work/text.txt" <<'SCRIPT'
wait 0.2
expect-text UITitle/m_LabelTitle Glimmerhaven
tap-text Touch to start
wait 0.2
quit
SCRIPT
"$game" --headless --input "$work/text.txt" --data-dir "$work/data2" --max-seconds 10 --language English \
  2>"$work/log2" || { cat "$work/log2"; fail "the text commands failed"; }
grep -q "title: touched to start" "$work/log2" || { cat "$work/log2"; fail "tap-text did not reach the title"; }
printf 'wait 0.2\nexpect-text UITitle/m_LabelTitle Nothing like this\nquit\n' > "$work/text2.txt"
if "$game" --headless --input "$work/text2.txt" --data-dir "$work/data2" --max-seconds 10 2>"$work/log3"; then
  fail "a wrong expect-text exited 0"
fi
grep -q "the label shows 'Glimmerhaven'" "$work/log3" || { cat "$work/log3"; fail "expect-text did not say what it saw"; }
echo "text commands: ok"
