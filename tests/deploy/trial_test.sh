#!/usr/bin/env bash
# deploy/trial end to end: PostgreSQL, two servers and nginx start; a score written through nginx is read
# back through nginx; one client's flood is limited without limiting another; a server refuses plain
# HTTP from anyone but nginx; and stop ends every process.
#   trial_test.sh RINGSHOT_LEADERBOARD_BINARY
set -euo pipefail
repository="$(cd "$(dirname "$0")/../.." && pwd)"
export RINGSHOT_LEADERBOARD="$1"
# Tight limits so a flood meets them quickly; each server holds half.
export TRIAL_SERVER_ARGS="--read-burst 20 --read-rate 0.01 --write-burst 4 --write-rate 0.01"
folder="$(mktemp -d /tmp/ringshot-trial-test-XXXXXX)"
trial="$repository/deploy/trial"
failures=0
cleanup() {
    "$trial" stop "$folder" >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap cleanup EXIT

check() {  # check DESCRIPTION EXPECTED ACTUAL
    if [[ "$2" == "$3" ]]; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

"$trial" start "$folder"
# shellcheck disable=SC1091
. "$folder/env"
url="$RINGSHOT_TRIAL_URL"
api() { curl -sS --noproxy '*' --cacert "$RINGSHOT_TRIAL_CERTIFICATE" --max-time 10 "$@"; }

# Without the certificate the connection is refused: nginx serves TLS with the one made at start.
if curl -sS --noproxy '*' --max-time 10 -o /dev/null "$url/healthz" 2>/dev/null; then verified=yes; else verified=no; fi
check "an unknown certificate is not trusted" no "$verified"

registration="$(api --interface 127.0.0.4 -X POST -H 'Content-Type: application/json' -d '{"displayName":"Trial"}' "$url/v1/devices")"
id="$(sed -n 's/.*"userId":"\([0-9]*\)".*/\1/p' <<<"$registration")"
token="$(sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' <<<"$registration")"
check "registration through nginx" yes "$([[ -n "$id" && -n "$token" ]] && echo yes || echo no)"
auth="Authorization: Bearer $id:$token"
written="$(api --interface 127.0.0.4 -X POST -H "$auth" -H 'Content-Type: application/json' \
    -d '{"score":4321,"extraData":"","forceUpdate":false}' "$url/v1/leaderboards/MAINSCORE/entries")"
check "a write through nginx" '{"written":true}' "$written"
# Read back several times, so both servers answer at least once.
for _ in 1 2 3 4; do
    page="$(api --interface 127.0.0.4 -H "$auth" "$url/v1/leaderboards/MAINSCORE/entries?start=top&count=10")"
    check "the score read back through nginx" '4321 Trial 1' \
        "$(sed -n 's/.*"displayName":"\([^"]*\)".*"score":\([0-9]*\).*"total":\([0-9]*\).*/\2 \1 \3/p' <<<"$page")"
done
check "the public page through nginx" 200 "$(api --interface 127.0.0.4 -o /dev/null -w '%{http_code}' "$url/")"

# One client floods; the other is not held up by it.
flood=""
for _ in $(seq 30); do flood+="$(api --interface 127.0.0.2 -o /dev/null -w '%{http_code}' "$url/healthz") "; done
passed="$(grep -o 200 <<<"$flood" | wc -l)"
check "a flood is limited (at most the burst of 20 passes)" yes "$([[ $passed -le 20 ]] && echo yes || echo no)"
check "a flood meets 429" yes "$(grep -q 429 <<<"$flood" && echo yes || echo no)"
other=""
for _ in $(seq 5); do other+="$(api --interface 127.0.0.3 -o /dev/null -w '%{http_code}' "$url/healthz") "; done
check "another client is served meanwhile" "200 200 200 200 200 " "$other"

# The servers take plain HTTP from nginx alone.
server_port="$(grep -m1 -o 'listening on [^ ]*' "$folder/server1.log")"
server_port="${server_port##*:}"
if curl -sS --noproxy '*' --max-time 5 --interface 127.0.0.2 -o /dev/null "http://127.0.0.1:$server_port/healthz" 2>/dev/null
then direct=served; else direct=refused; fi
check "a server refuses plain HTTP from a client" refused "$direct"

pids="$(cat "$folder/nginx/nginx.pid" "$folder/server1.pid" "$folder/server2.pid") $(head -1 "$folder/postgres/data/postmaster.pid")"
"$trial" stop "$folder"
left=""
# A daemon whose parent is gone may stay a zombie where no init reaps; ended all the same.
for pid in $pids; do
    state="$(ps -o stat= -p "$pid" 2>/dev/null || true)"
    if [[ -n "$state" && "$state" != Z* ]]; then left+="$pid "; fi
done
check "stop ends nginx, both servers and PostgreSQL" "" "$left"
check "nothing listens on the trial's port any more" "" "$(ss -Htln "( sport = :${url##*:} )")"

if [[ $failures -gt 0 ]]; then echo "$failures check(s) failed"; exit 1; fi
echo "all checks passed"
