#!/usr/bin/env bash
# The level report on a small range: its CSV has the columns it promises, its
# par is the optimal solver's, its pictures are PNG files, a machine without
# gnuplot still gets the CSV, and every bad argument is one line and exit 2.
set -uo pipefail
kelvo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$kelvo" "$@" >"$work/out" 2>"$work/err"; rc=$?; }
lines() { wc -l <"$1" | tr -d ' '; }

run report levels --from 1 --to 40 --out "$work/r" --window 5 --band 10
[ "$rc" = 0 ] || fail "report: exit $rc $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "report said: $(cat "$work/err")"
for f in levels.csv par_bands.csv plot_levels.gp par.png par_bands.png; do
  [ -s "$work/r/$f" ] || fail "no $f"
done
for png in par.png par_bands.png; do
  [ "$(head -c 8 "$work/r/$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
done
"$kelvo" levels wsp --from 1 --to 40 --par >"$work/par.jsonl" || fail "levels wsp --par"
python3 - "$work/r" "$work/out" "$work/par.jsonl" <<'PY' || fail "report contents"
import csv, json, sys
folder, summary, par_lines = sys.argv[1:]
rows = list(csv.DictReader(open(folder + "/levels.csv")))
assert list(rows[0]) == ["level", "source", "colors", "tubes", "empty_tubes", "blind", "status", "par",
                         "par_median", "forced", "forced_share"], list(rows[0])
assert [int(r["level"]) for r in rows] == list(range(1, 41))
wsp = [json.loads(l) for l in open(par_lines)]
for r, w in zip(rows, wsp):
    assert r["status"] == "solved" and int(r["par"]) == w["par"], (r, w)
    assert int(r["blind"]) == int(w["blind"]), (r, w)
    assert int(r["tubes"]) == w["numberTube"], (r, w)
    colours = {c for t in w["tubes"] for c in t["liquids"]}
    assert int(r["colors"]) == len(colours), (r, w)
    assert int(r["empty_tubes"]) == w["numberTube"] - sum(1 for t in w["tubes"] if t["liquids"]), (r, w)
    forced, par = int(r["forced"]), int(r["par"])
    assert 0 <= forced <= par and abs(float(r["forced_share"]) - forced / par) < 1e-4, r
# The rolling median of five (narrowed evenly at the ends): the middle of the window's pars.
pars = [int(r["par"]) for r in rows]
for i in (0, 1, 20, 38, 39):
    h = min(2, i, len(pars) - 1 - i)
    window = sorted(pars[i - h:i + h + 1])
    n = len(window)
    want = (window[(n - 1) // 2] + window[n // 2]) / 2
    assert float(rows[i]["par_median"]) == want, (i, rows[i], window)
assert [r["source"] for r in rows[:2]] == ["generated", "tutorial"], rows[:2]
bands = list(csv.reader(open(folder + "/par_bands.csv")))
assert bands[0] == ["par", "1-10", "11-20", "21-30", "31-40"], bands[0]
for b in range(1, 5):
    assert abs(sum(float(line[b]) for line in bands[1:]) - 100) < 0.01, b
s = json.load(open(summary))
assert s["levels"] == 40 and s["solved"] == 40 and s["noWin"] == [] and s["plots"] is True, s
assert s["parMin"] == min(pars) and s["parMax"] == max(pars), s
PY

# The report's par of a level is what `solve --optimal` proves for it.
for n in 4 17 38; do
  want=$(sed -n "$((n + 1))p" "$work/r/levels.csv" | cut -d, -f8)
  "$kelvo" solve --optimal --level "$n" >"$work/solve.json" || fail "solve --optimal --level $n"
  got=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["length"])' "$work/solve.json")
  [ "$got" = "$want" ] || fail "level $n: report par $want, solve --optimal $got"
done

# Without gnuplot the CSV is still written; one line says how to draw the plots.
PATH=/nonexistent "$kelvo" report levels --from 3 --to 5 --out "$work/bare" >"$work/out" 2>"$work/err"; rc=$?
[ "$rc" = 4 ] || fail "report without gnuplot: exit $rc"
[ "$(lines "$work/err")" = 1 ] && grep -q "gnuplot" "$work/err" || fail "without gnuplot: $(cat "$work/err")"
[ "$(lines "$work/bare/levels.csv")" = 4 ] || fail "without gnuplot: no CSV"

# Bad arguments: one line naming the fault, exit 2, nothing written.
touch "$work/a-file"
for args in "--from 5 --to 4 --out $work/x" "--from 0 --to 4 --out $work/x" "--from 1 --to 4" \
            "--from 1 --to 4 --out $work/a-file" "--from 1 --to 4 --out $work/x --window 0" \
            "--from 1 --to 4 --out $work/x --band nan" "--from 1 --to 4 --out" "--from x --to 4 --out $work/x"; do
  run report levels $args
  [ "$rc" = 2 ] || fail "report levels $args: exit $rc"
  [ "$(lines "$work/err")" = 1 ] || fail "report levels $args: $(cat "$work/err")"
  grep -q "^kelvo report levels: " "$work/err" || fail "report levels $args: $(cat "$work/err")"
  [ ! -e "$work/x" ] || fail "report levels $args wrote $work/x"
done
run report
[ "$rc" = 2 ] && [ "$(lines "$work/err")" = 1 ] || fail "report without levels: exit $rc $(cat "$work/err")"
echo "cli_report: ok"
