#!/usr/bin/env bash
# The admin program beside the running server on one database: a mail sent while the server
# updates the same player arrives whole in "onGetAll" and no update is lost; taking it grants
# its rewards into the item ledger, which "ledger" prints; a notice shows in "onGetServerData"
# once published and goes once withdrawn; a banned player's updates are refused until unbanned;
# a mail to all reaches every player; bad input is refused and changes nothing; every action
# leaves an audit row. GLIMMERHAVEN_ADMIN_STORE=postgresql runs it on a throwaway cluster.
set -euo pipefail
server=${GLIMMERHAVEN_SERVER:?}
admin=${GLIMMERHAVEN_ADMIN:?}
items=${GLIMMERHAVEN_ITEMS:?}
content=${GLIMMERHAVEN_CDN:?}  # the packed content, which the server judges updates by
store=${GLIMMERHAVEN_ADMIN_STORE:-sqlite}
work=$(mktemp -d)
server_pid=
# shellcheck source=tests/e2e/pg_cluster.sh
source "$(dirname "$0")/pg_cluster.sh"
cleanup() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid"; wait "$server_pid" || true; fi
  stop_cluster || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $work/log ]] && tail -20 "$work/log" >&2; exit 1; }
command -v curl >/dev/null && command -v jq >/dev/null || { echo "skip: curl and jq are needed"; exit 77; }

if [[ $store == postgresql ]]; then
  start_cluster
  db=$(new_database admin)
else
  db="sqlite:$work/data/glimmerhaven.sqlite"
fi

cat >"$work/server-data.json" <<'JSON'
{"ACTIVE_USER_TACKING": true, "APP_EVENT_TICK": 0,
 "PLATFORM": {"AOS": {"ESSENTIAL_VERSION": 83, "REVIEW_VERSION": 0, "URL": "",
   "VERSION": [{"VERSION_CODE": 83, "BUNDLE_VERSION": 1}]}},
 "NOTICE": {"Korean": [], "English": [], "Spanish": [], "Russian": []}}
JSON
"$server" --listen 127.0.0.1:0 --data-dir "$work/data" --db "$db" --content "$content" \
  --server-data "$work/server-data.json" >"$work/out" 2>>"$work/log" &
server_pid=$!
for _ in $(seq 300); do
  [[ -s $work/out ]] && break
  sleep 0.1
done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
[[ -n $port ]] || fail "the server did not say where it listens"
url="http://127.0.0.1:$port"

run_admin() { "$admin" --db "$db" --server-data "$work/server-data.json" "$@"; }
# post PATH BODY [TOKEN]: prints the HTTP status, leaves the body in $work/body.
post() {
  local auth=()
  [[ -n ${3:-} ]] && auth=(-H "Authorization: Bearer $3")
  curl -s --max-time 30 -o "$work/body" -w '%{http_code}' -H 'Content-Type: application/json' \
    "${auth[@]}" -d "$2" "$url$1"
}
# call NAME TOKEN DATA: the function's answer object; fails unless the call answered 200.
call() {
  local status
  status=$(post "/functions/$1" "{\"data\": $3}" "$2")
  [[ $status == 200 ]] || fail "$1 answered $status: $(cat "$work/body")"
  jq -r .result "$work/body"
}
sign_up() {
  [[ $(post /auth/signUp '{}') == 200 ]] || fail "signUp failed"
  jq -r '.localId + " " + .idToken' "$work/body"
}

read -r uid token < <(sign_up)
stamp=$(call onGetAll "$token" "{\"UUID\": \"$uid\"}" | jq -r .DT)

# The server updates the player while the admin program mails it.
(
  for i in $(seq 1 60); do
    answer=$(call onUpdateUserData "$token" \
      "{\"UUID\": \"$uid\", \"DT\": \"$stamp\", \"PACKET\": \"{\\\"ADID\\\": \\\"ad-$i\\\"}\"}")
    [[ $(jq .ERROR <<<"$answer") == 0 ]] || { echo "update $i: $answer"; exit 1; }
  done
) >"$work/updates" 2>&1 &
updater=$!
mail_ids=()
for n in 1 2 3 4 5; do
  line=$(run_admin mail --to "$uid" --title "Gift $n" --body "Thank you for playing." \
    --reward 304:10,305:5 --items "$items" --expire-days 7) || fail "mail $n was not sent"
  mail_ids+=("$(sed -n 's/^mail \([0-9]*\) delivered to 1 mailboxes.*/\1/p' <<<"$line")")
  [[ -n ${mail_ids[-1]} ]] || fail "mail $n: unexpected answer: $line"
done
wait "$updater" || fail "an update failed beside the admin program: $(cat "$work/updates")"

document=$(call onGetAll "$token" "{\"UUID\": \"$uid\"}")
stamp=$(jq -r .DT <<<"$document")
[[ $(jq -r .ADID <<<"$document") == ad-60 ]] || fail "an update was lost: ADID is $(jq -r .ADID <<<"$document")"
[[ $(jq '.MAIL | length' <<<"$document") == 5 ]] || fail "the mailbox holds $(jq -c .MAIL <<<"$document")"
first=${mail_ids[0]}
mail=$(jq -c ".MAIL[\"$first\"]" <<<"$document")
[[ $(jq -c '[.MAIL_ID, .TYPE, .OPEN_DT, .OBTAIN_DT, .REWARD]' <<<"$mail") == \
   "[$first,2,0,0,[{\"ITEM_CODE\":304,\"QTY\":10},{\"ITEM_CODE\":305,\"QTY\":5}]]" ]] ||
  fail "the mail reads $mail"
[[ $(jq -r '.LOCALIZATION["0"].TITLE' <<<"$mail") == "Gift 1" ]] || fail "the mail's title: $mail"
[[ $(jq '.EDDT - .STDT' <<<"$mail") == $((7 * 86400000)) ]] || fail "the mail's window: $mail"

# Taking the mail, as the mailbox sends it: its rewards go into the item ledger.
now=$(($(date +%s) * 1000))
take=$(jq -c -n --arg id "$first" --argjson now "$now" '{
  MAIL: {($id): {OBTAIN_DT: $now, OPEN_DT: $now}},
  LOG: {USED: "MAIL", MAIL: {"0": {MAIL_ID: $id}},
        "304": {QTY: 10, QTY_BEFORE: 0, QTY_AFTER: 10}, "305": {QTY: 5, QTY_BEFORE: 0, QTY_AFTER: 5}},
  ITEM_DATA: {"304": 10, "305": 5}} | tojson')
answer=$(call onUpdateUserData "$token" "{\"UUID\": \"$uid\", \"DT\": \"$stamp\", \"PACKET\": $take}")
[[ $(jq .ERROR <<<"$answer") == 0 ]] || fail "taking the mail was refused: $answer"
run_admin ledger "$uid" >"$work/ledger" || fail "ledger failed"
[[ $(wc -l <"$work/ledger") == 2 ]] || fail "the ledger reads: $(cat "$work/ledger")"
grep -qP '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\tMAIL\t304\t\+10\t0\t10$' "$work/ledger" ||
  fail "the ledger has no ruby row: $(cat "$work/ledger")"
grep -qP '\tMAIL\t305\t\+5\t0\t5$' "$work/ledger" || fail "the ledger has no gold row: $(cat "$work/ledger")"

# Notices: published, served, withdrawn.
cat >"$work/notice.json" <<'JSON'
{"IMAGE_PATH": "https://cdn.example/notice/spring.png", "AOS_URL": "https://example.com/spring",
 "ORDER_BY_ASC": 1, "PLATFORM": "AOS"}
JSON
line=$(run_admin notice publish "$work/notice.json") || fail "notice publish failed"
notice_id=$(sed -n 's/^notice \([0-9]*\) published for .*/\1/p' <<<"$line")
[[ -n $notice_id ]] || fail "notice publish answered: $line"
served=$(call onGetServerData "" '{}')
[[ $(jq -r ".NOTICE.English[] | select(.NOTICE_ID == $notice_id) | .IMAGE_PATH" <<<"$served") == \
   https://cdn.example/notice/spring.png ]] || fail "the notice is not served: $(jq -c .NOTICE <<<"$served")"
run_admin notice withdraw "$notice_id" >/dev/null || fail "notice withdraw failed"
served=$(call onGetServerData "" '{}')
[[ $(jq '[.NOTICE[][]] | length' <<<"$served") == 0 ]] || fail "the notice stayed: $(jq -c .NOTICE <<<"$served")"
run_admin notice withdraw "$notice_id" >/dev/null 2>&1 && fail "withdrawing a missing notice succeeded"

# Ban: updates are refused with a clear status; the document still says BANNED for the title.
run_admin ban "$uid" >/dev/null || fail "ban failed"
update="{\"UUID\": \"$uid\", \"DT\": \"$stamp\", \"PACKET\": \"{\\\"ADID\\\": \\\"banned\\\"}\"}"
[[ $(post /functions/onUpdateUserData "{\"data\": $update}" "$token") == 403 ]] ||
  fail "a banned player's update was not refused: $(cat "$work/body")"
[[ $(jq -r .error.status "$work/body") == PERMISSION_DENIED ]] || fail "the refusal reads $(cat "$work/body")"
[[ $(post /functions/onUpdateActiveDT "{\"data\": {\"UUID\": \"$uid\", \"PACKET\": \"$now\"}}" "$token") == 403 ]] ||
  fail "a banned player's activity report was not refused"
document=$(call onGetAll "$token" "{\"UUID\": \"$uid\"}")
[[ $(jq .BANNED <<<"$document") == true ]] || fail "the document does not say BANNED"
stamp=$(jq -r .DT <<<"$document")
run_admin unban "$uid" >/dev/null || fail "unban failed"
update="{\"UUID\": \"$uid\", \"DT\": \"$stamp\", \"PACKET\": \"{\\\"ADID\\\": \\\"back\\\"}\"}"
[[ $(jq .ERROR <<<"$(call onUpdateUserData "$token" "$update")") == 0 ]] || fail "the unbanned player is still refused"

# Mail to all reaches every player, including one who never fetched a document.
read -r uid2 token2 < <(sign_up)
line=$(run_admin mail --to all --title "For everyone" --body "Spring is here.") || fail "mail to all failed"
grep -q "delivered to 2 mailboxes" <<<"$line" || fail "mail to all answered: $line"
everyone_id=$(sed -n 's/^mail \([0-9]*\) delivered to 2 .*/\1/p' <<<"$line")
for player in "$uid $token" "$uid2 $token2"; do
  read -r who key <<<"$player"
  box=$(call onGetAll "$key" "{\"UUID\": \"$who\"}" | jq -c .MAIL)
  [[ $(jq "has(\"$everyone_id\")" <<<"$box") == true ]] || fail "$who did not get the mail to all: $box"
done

# Bad input is refused and sends nothing.
audit_rows=$(run_admin audit --last 1000 | wc -l)
for bad in "--reward 999999:1" "--reward 304:0" "--reward 304:2147483648" "--reward 304:1,x"; do
  # shellcheck disable=SC2086
  run_admin mail --to "$uid2" --title T --body B $bad --items "$items" >/dev/null 2>&1 &&
    fail "mail with $bad was sent"
done
run_admin mail --to "nobody'--" --title T --body B >/dev/null 2>&1 && fail "a malformed user id was taken"
run_admin mail --to 0123456789abcdef --title T --body B >/dev/null 2>&1 && fail "an unknown user was mailed"
run_admin mail --to "$uid2" --title "$(head -c 300 /dev/zero | tr '\0' a)" --body B >/dev/null 2>&1 &&
  fail "an overlong title was taken"
[[ $(call onGetAll "$token2" "{\"UUID\": \"$uid2\"}" | jq '.MAIL | length') == 1 ]] || fail "a refused mail arrived"
if [[ $store == sqlite ]]; then
  "$admin" --db "sqlite:$work/mistyped.sqlite" ban "$uid2" >/dev/null 2>&1 && fail "a missing database was taken"
  [[ ! -e $work/mistyped.sqlite ]] || fail "a mistyped database path made a file"
fi

# Every action left an audit row; refused requests left none.
run_admin audit --last 1000 >"$work/audit"
[[ $(wc -l <"$work/audit") == "$audit_rows" ]] || fail "refused requests left audit rows"
for action in mail ledger notice.publish notice.withdraw ban unban; do
  grep -qP "^\S+\t$action\t" "$work/audit" || fail "no audit row for $action: $(cat "$work/audit")"
done
[[ $(grep -cP '^\S+\tmail\t' "$work/audit") == 6 ]] || fail "mails in the audit: $(cat "$work/audit")"
kill -0 "$server_pid" || fail "the server stopped"
echo "admin: ok ($store)"
