#!/usr/bin/env bash
# `play --autoplay`: a new player's first level is finished by taps alone
# through the game flow, with one JSON line for it and the level events in the
# analytics files; watching the result screens' ads pays double; bad option
# combinations are refused.
set -euo pipefail
kelvo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$kelvo" play --headless --autoplay 2 --data-dir "$work/data" > "$work/out.txt" 2>/dev/null || fail "autoplay run"
python3 - "$work/out.txt" "$work/data/analytics" <<'PY' || fail "autoplay lines or analytics"
import json, sys, pathlib
rows = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
assert len(rows) == 2, rows
first, second = rows
assert first["level"] == 1 and first["kind"] == "ssp" and first["won"] and first["moves"] > 0, first
assert second["level"] == 2 and second["kind"] == "wsp" and second["won"], second
assert first["mode"] == "BOSS" and second["gold"] > first["gold"] > 0, rows
assert all(set(r) == {"level", "mode", "kind", "moves", "won", "gold", "seconds", "spent", "heap_kb"} for r in rows), rows
events = [json.loads(l).get("event") for l in open(pathlib.Path(sys.argv[2]) / "firebase.jsonl")]
for name in ("play_level_first_time", "play_level", "play_boss_level", "end_boss_level", "game_over"):
    assert name in events, (name, events)
assert events.count("game_over") == 2, events
PY

# The record the run left is the one the game reads back: progress and gold as played.
"$kelvo" prefs player --data-dir "$work/data" > "$work/player.json" || fail "prefs player"
python3 - "$work/out.txt" "$work/player.json" <<'PY' || fail "player record"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
player = json.load(open(sys.argv[2]))
assert player["gold"] == rows[-1]["gold"], (player["gold"], rows)
assert player["normalMode"]["level"] == rows[-1]["level"] + 1, player["normalMode"]
assert "1" in player["shopBG"]["unlock"], player["shopBG"]
PY
if "$kelvo" prefs player --data-dir "$work/none" 2>"$work/err.txt"; then fail "prefs player on no store"; fi
[ -s "$work/err.txt" ] || fail "no reason given for a missing store"

# An editor run asks for consent before the game: autoplay accepts it and plays on.
"$kelvo" play --headless --editor --autoplay 1 --data-dir "$work/editor" > "$work/editor.txt" 2>"$work/editor.err" \
  || fail "autoplay in an editor run"
grep -q '"won":true' "$work/editor.txt" || fail "the editor run played no level"
grep -q "accepting the consent" "$work/editor.err" || fail "the consent was not asked for and accepted"
# Declined instead, the game plays on all the same and the refusal is on record.
"$kelvo" play --headless --editor --autoplay 1 --autoplay-decline-consent --data-dir "$work/declined" \
  > "$work/declined.txt" 2>"$work/declined.err" || fail "autoplay declining the consent"
grep -q '"won":true' "$work/declined.txt" || fail "the declining run played no level"
grep -q "declining the consent" "$work/declined.err" || fail "the consent was not asked for and declined"
grep -q '"key":"CONSENT_PLAYER_CHOICE","type":"int","value":0' <<<"$("$kelvo" prefs dump --data-dir "$work/declined")" \
  || fail "the refusal is not on record"

# Watching the ads: every win pays double (the bar's rewards are the screens' own tests).
# Variant 1 has no combo, whose bonus would add to the payouts.
"$kelvo" play --headless --autoplay 3 --autoplay-watch-ads --ab-variant 1 --data-dir "$work/ads" > "$work/ads.txt" 2>/dev/null \
  || fail "autoplay watching ads"
python3 - "$work/ads.txt" <<'PY' || fail "doubled gold"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
assert len(rows) == 3 and all(r["won"] for r in rows), rows
gains = [b["gold"] - a["gold"] for a, b in zip([{"gold": 0}] + rows, rows)]
assert gains == [40 if r["mode"] in ("BOSS", "SPECIAL") else 20 for r in rows], (gains, rows)
PY
if "$kelvo" play --headless --seconds 1 --autoplay-watch-ads --data-dir "$work/d6" 2>/dev/null; then
  fail "--autoplay-watch-ads without --autoplay taken"
fi

if "$kelvo" play --headless --autoplay 1 --screenshot-every 0 "$work/shots" --data-dir "$work/d3" 2>/dev/null; then
  fail "--screenshot-every 0 taken"
fi
if "$kelvo" play --headless --seconds 1 --screenshot-every 1 "$work/shots" --data-dir "$work/d4" 2>/dev/null; then
  fail "--screenshot-every without --autoplay taken"
fi
"$kelvo" play --headless --autoplay 1 --screenshot-every 1 "$work/shots" --size 540x960 --data-dir "$work/d5" >/dev/null 2>&1 \
  || fail "autoplay with screenshots"
[ -s "$work/shots/level-001-start.png" ] && [ -s "$work/shots/level-001-win.png" ] || fail "no level screenshots"
echo "1 passed, 0 failed"
