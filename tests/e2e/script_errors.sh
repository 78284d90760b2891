#!/usr/bin/env bash
# A failed automation command names its line and reason and makes the game exit non-zero;
# a script that never ends is stopped by --max-seconds.
source "$(dirname "$0")/lib.sh"

printf 'wait 0.1\nexpect UITitle/NoSuchNode visible\nquit\n' > "$work/bad.txt"
if "$game" --headless --input "$work/bad.txt" --data-dir "$work/data" --max-seconds 10 2>"$work/log"; then
  fail "a failed expect exited 0"
fi
grep -q "input script line 2: 'expect UITitle/NoSuchNode visible'" "$work/log" || { cat "$work/log"; fail "no line in the message"; }

printf 'wiggle 3\n' > "$work/unknown.txt"
if "$game" --headless --input "$work/unknown.txt" --data-dir "$work/data" 2>"$work/log2"; then fail "an unknown command exited 0"; fi
grep -q "line 1: unknown command 'wiggle'" "$work/log2" || { cat "$work/log2"; fail "unknown command not named"; }

printf 'until UITitle/NoSuchNode visible 100\n' > "$work/long.txt"
if "$game" --headless --input "$work/long.txt" --data-dir "$work/data" --max-seconds 2 2>"$work/log3"; then
  fail "an unfinished script exited 0"
fi
grep -q "did not finish" "$work/log3" || { cat "$work/log3"; fail "no time-out message"; }
echo "script errors: ok"
