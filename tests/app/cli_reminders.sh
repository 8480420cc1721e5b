#!/usr/bin/env bash
# Reminders in a real run: a new player's first levels schedule nothing; the next
# start beyond level 4 switches them on, and leaving the game schedules the
# authored series once.
set -euo pipefail
kelvo=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# --editor shows the informational lines the reminders log.
"$kelvo" play --headless --editor --seconds 2 --data-dir "$work/new" > "$work/new.log" 2>&1 || fail "new player"
if grep -q "Notification: " "$work/new.log"; then fail "reminders for a new player"; fi
"$kelvo" play --headless --autoplay 4 --data-dir "$work/data" > "$work/first.log" 2>&1 || fail "autoplay"

"$kelvo" play --headless --editor --seconds 2 --data-dir "$work/data" > "$work/second.log" 2>&1 || fail "second run"
expected=$(python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['listInfo']))" \
  "$root/assets/config/notification_data.json")
python3 - "$work/second.log" "$expected" <<'PY' || fail "reminder series"
import sys
lines = [l.split("] ", 2)[-1].strip() for l in open(sys.argv[1]) if "Notification: " in l]
expected = int(sys.argv[2])
assert lines[0] == "Notification: Init", lines
leave = lines[1:]
assert leave.count("Notification: RequestAuthorization") == 0, lines
# Every leave cancels, then schedules the whole series.
cancels = [i for i, l in enumerate(leave) if l == "Notification: CancelAllNotification"]
assert cancels and cancels[0] == 0, lines
for n, start in enumerate(cancels):
    end = cancels[n + 1] if n + 1 < len(cancels) else len(leave)
    assert leave[start + 1:end] == ["Notification: ScheduleNotification"] * expected, lines
PY
echo "reminders: ok"
