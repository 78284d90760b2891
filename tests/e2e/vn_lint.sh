#!/usr/bin/env bash
# The content check on episode scripts: the sample episode passes; a copy with a gap in its lines,
# a choice button line gone and an unknown speaker is refused with file, line and reason.
source "$(dirname "$0")/lib.sh"
lint=${GLIMMERHAVEN_LINT:?}
sample="$(dirname "$0")/vn_sample"

"$lint" "$sample" >"$work/clean.log" 2>&1 || { cat "$work/clean.log"; fail "the sample episode did not pass"; }

cp -r "$sample" "$work/broken"
episode="$work/broken/Scripts/Episode/Sample.json"
# A broken copy: line 7 (option 900102's button) is gone, leaving a gap before the last line,
# and the captain's name (text 2) is not among the server texts.
cat > "$episode" <<'JSON'
[
  {"INDEX": 1, "SCRIPT": {"KOREAN": "항구.", "ENGLISH": "The harbour."}},
  {"INDEX": 2, "SCRIPT": {"NAME_CODE": 1, "KOREAN": "안녕!", "ENGLISH": "Hello!"}},
  {"INDEX": 3, "SCRIPT": {"NAME_CODE": 2, "KOREAN": "배가 떠나요.", "ENGLISH": "The boat leaves."}},
  {"INDEX": 4, "SELECT": {"GROUP_CODE": 9001}, "SCRIPT": {"KOREAN": "갈래?", "ENGLISH": "Coming?"}},
  {"INDEX": 5, "SCRIPT": {"SELECT_TYPE": 1, "KOREAN": "간다", "ENGLISH": "Go"}},
  {"INDEX": 6, "SCRIPT": {"SELECT_TYPE": 1, "KOREAN": "가자!", "ENGLISH": "Let's go!"}},
  {"INDEX": 8, "SCRIPT": {"SELECT_TYPE": 2, "KOREAN": "다음에.", "ENGLISH": "Next time."}},
  {"INDEX": 9, "ESCAPE": 1, "SCRIPT": {"KOREAN": "끝.", "ENGLISH": "The end."}}
]
JSON
cat > "$work/broken/Scripts/STRING_SERVER.json" <<'JSON'
[{"INDEX": 1, "SCRIPT": {"KOREAN": "하린", "ENGLISH": "Harin"}}]
JSON
if "$lint" "$work/broken" >"$work/broken.log" 2>&1; then fail "the broken episode passed"; fi
file="Scripts/Episode/Sample.json"
grep -q "$file: \[6\].INDEX: line 8 is never played: line 7 is missing" "$work/broken.log" ||
  { cat "$work/broken.log"; fail "the gap was not reported"; }
grep -q "$file: \[3\].SELECT.GROUP_CODE: option 900102 of group 9001: button line 7 is missing" "$work/broken.log" ||
  { cat "$work/broken.log"; fail "the missing button line was not reported"; }
grep -q "$file: \[2\].SCRIPT.NAME_CODE: speaker name 2 is not a server text" "$work/broken.log" ||
  { cat "$work/broken.log"; fail "the unknown speaker was not reported"; }
echo "vn lint: ok"
