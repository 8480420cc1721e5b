#!/usr/bin/env bash
# A first start where consent applies, in a real window under Xvfb: the privacy
# panel holds the game until Accept is clicked; then the level starts and the
# consent is on record. Its Privacy Policy link hands the configured address to
# the system's browser (a stand-in xdg-open here, which records it).
set -euo pipefail
kelvo=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! [ -x /usr/bin/import ]; then
  echo "SKIP: Xvfb, xdotool or ImageMagick is missing"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/data" "$work/bin"
cat > "$work/bin/xdg-open" <<'OPEN'
#!/bin/sh
printf '%s\n' "$*" >> "$(dirname "$0")/../opened"
OPEN
chmod +x "$work/bin/xdg-open"
echo '{"consentDialog": {"state": "Applies", "initDelayMs": 200}}' > "$work/data/sdk_settings.json"

cat > "$work/run.sh" <<INNER
set -e
PATH="$work/bin:\$PATH" "$kelvo" play --verbose --level 1 --data-dir "$work/data" > "$work/game.log" 2>&1 &
game=\$!
for i in \$(seq 1 120); do grep -q "Consent dialog state on start" "$work/game.log" && break; sleep 0.5; done
sleep 3
grep -q "Game: level 1 " "$work/game.log" && echo started > "$work/too-early" || true
/usr/bin/import -window root "$work/panel.png"
# At 540x960 the panel's foot is 185 px above the bottom: the link sits 153 px
# above it at the middle, Accept right of the middle 68 px above it.
xdotool mousemove 270 622 click 1
for i in \$(seq 1 20); do [ -s "$work/opened" ] && break; sleep 0.5; done
xdotool mousemove 372 707 click 1
for i in \$(seq 1 120); do grep -q "Game: level 1 " "$work/game.log" && break; sleep 0.5; done
sleep 1.5
/usr/bin/import -window root "$work/game.png"
kill -TERM \$game
wait \$game || true
INNER
xvfb-run -a -s "-screen 0 540x960x24" bash "$work/run.sh"

[ ! -e "$work/too-early" ] || { echo "FAIL: the level started before Accept"; cat "$work/game.log"; exit 1; }
grep -q "Game: level 1 " "$work/game.log" || { echo "FAIL: Accept did not start the game"; cat "$work/game.log"; exit 1; }
grep -qx "https://kelvo.invalid/privacy-policy" "$work/opened" 2>/dev/null || {
  echo "FAIL: Privacy Policy did not open the configured page in the browser"; cat "$work/game.log"; exit 1; }
# The panel's cream face at the centre, then the board's dark background there.
panel=$(/usr/bin/convert "$work/panel.png" -crop 40x40+250+420 -colorspace Gray -format "%[fx:mean]" info:)
game=$(/usr/bin/convert "$work/game.png" -crop 40x40+250+420 -colorspace Gray -format "%[fx:mean]" info:)
echo "centre brightness with the panel $panel, in the game $game"
python3 -c "import sys; sys.exit(0 if $panel > 0.8 and $game < $panel - 0.2 else 1)" || {
  echo "FAIL: the panel was not seen, or did not go"; exit 1; }
grep -q '"key":"IS_ACCEPT_CONSENT","type":"int","value":1' <<<"$("$kelvo" prefs dump --data-dir "$work/data")" || {
  echo "FAIL: consent is not on record"; exit 1; }
echo "1 passed, 0 failed"
