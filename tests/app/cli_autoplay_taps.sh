#!/usr/bin/env bash
# Autoplay plans in taps as the board carries them: level 52's single-ball plan
# splits a run that a tap carries whole, which led the board into a dead end
# and the run to give up after 600 seconds.
set -euo pipefail
kelvo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$kelvo" play --headless --autoplay 1 --level 52 --data-dir "$work/data" > "$work/out.txt" 2>/dev/null \
  || { echo "FAIL: autoplay of level 52 exited $?"; cat "$work/out.txt"; exit 1; }
python3 - "$work/out.txt" <<'PY'
import json, sys
row = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][-1]
assert row["level"] == 52 and row["won"] and row["moves"] < 60, row
print(row)
PY
