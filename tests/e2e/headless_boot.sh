#!/usr/bin/env bash
# Boots headless with no server to reach: the title starts its flow, the client check fails and
# the player is told so; the pop-up's only button ends the game. Also checks the text commands
# of the automation script on that pop-up.
source "$(dirname "$0")/lib.sh"
no_server=http://127.0.0.1:9   # the discard port: nothing answers there

cat > "$work/script.txt" <<'SCRIPT'
until UIPopUp/m_LabelText visible 10
shot boot
tap-text OK
SCRIPT
"$game" --headless --server "$no_server" --input "$work/script.txt" --screenshot-dir "$work/shots" \
  --data-dir "$work/data" --max-seconds 20 --language English 2>"$work/log" ||
  { cat "$work/log"; fail "the run did not exit 0"; }
[[ -f $work/shots/boot.png ]] || fail "no boot.png"
[[ $(png_size "$work/shots/boot.png") == "720 1280" ]] || fail "boot.png is $(png_size "$work/shots/boot.png")"
grep -q "title: start flow begins" "$work/log" || { cat "$work/log"; fail "the title was not told to start"; }
grep -q "the game asked to quit" "$work/log" || { cat "$work/log"; fail "the pop-up's button did not end the game"; }
compare_shots "$work/shots"
echo "headless boot: ok"

# A wrong expect-text fails the run and says what the label shows.
printf 'until UIPopUp/m_LabelText visible 10\nexpect-text UIPopUp/m_LabelText Nothing like this\nquit\n' > "$work/text2.txt"
if "$game" --headless --server "$no_server" --input "$work/text2.txt" --data-dir "$work/data2" --max-seconds 20 \
  2>"$work/log3"; then
  fail "a wrong expect-text exited 0"
fi
grep -q "the label shows 'The server is not answering." "$work/log3" || { cat "$work/log3"; fail "expect-text did not say what it saw"; }
echo "text commands: ok"
