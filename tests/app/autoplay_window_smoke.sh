#!/usr/bin/env bash
# The whole loop in a real window under Xvfb: autoplay taps its way through two
# levels and the screens between them at the real pace, and the record shows them.
set -euo pipefail
kelvo=$1
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: Xvfb is missing"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; cat "$work/err.txt" | tail -20; exit 1; }

xvfb-run -a -s "-screen 0 540x960x24" "$kelvo" play --autoplay 2 --data-dir "$work/data" > "$work/out.txt" 2>"$work/err.txt" \
  || fail "autoplay in the window"
"$kelvo" prefs player --data-dir "$work/data" > "$work/player.json" || fail "prefs player"
python3 - "$work/out.txt" "$work/player.json" <<'PY' || fail "levels or record"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
assert [r["level"] for r in rows] == [1, 2] and all(r["won"] for r in rows), rows
player = json.load(open(sys.argv[2]))
assert player["gold"] == rows[-1]["gold"] > 0 and player["normalMode"]["level"] == 3, player
PY
echo "1 passed, 0 failed"
