#!/usr/bin/env python3
"""Crash safety: autoplay in a child process, killed with SIGKILL at random
moments and restarted on the same data folder each time. After every kill the
store opens, the player record decrypts with a valid digest, it is never the
fresh default once a level was won, and progress never goes back: the stored
level is past every normal level the killed run reported won (a win is saved at
the end of its frame, long before its line is printed), and the gold of every
level but the last reported is kept.

usage: crash_safety.py KELVO [KILLS] [SEED]"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SETTINGS = os.path.join(ROOT, "assets", "config", "build_settings.json")
READER = os.path.join(ROOT, "tools", "read_player_data.py")


def stored_record(kelvo, data):
    """The player record as the store holds it, read from outside; exits on failure."""
    dump = subprocess.run([kelvo, "prefs", "dump", "--data-dir", data], capture_output=True, text=True)
    if dump.returncode != 0:
        sys.exit(f"FAIL: the store does not open after the kill: {dump.stderr.strip()}")
    if '"PlayerData.Unreadable' in dump.stdout:
        sys.exit("FAIL: the game set an unreadable player record aside")
    record = subprocess.run([sys.executable, READER, SETTINGS], input=dump.stdout, capture_output=True, text=True)
    if record.returncode != 0:
        if "no PlayerData entry" not in record.stderr:
            sys.exit(f"FAIL: the stored player record does not read: {record.stderr.strip()}")
        return None
    return json.loads(record.stdout)


def normal_level(record):
    return (record.get("normalMode") or {}).get("level", record.get("level", 1))


def run_until_killed(kelvo, data, seconds):
    """Starts autoplay, kills it after `seconds`; returns its JSON lines and stderr."""
    # Seeded, so the run draws the same AB groups each time.
    child = subprocess.Popen([kelvo, "play", "--headless", "--autoplay", "10000", "--seed", "1", "--data-dir", data],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lines, err = [], []
    readers = [threading.Thread(target=lambda: lines.extend(l for l in child.stdout if l.startswith("{"))),
               threading.Thread(target=lambda: err.extend(child.stderr))]
    for r in readers:
        r.start()
    time.sleep(seconds)
    child.send_signal(signal.SIGKILL)
    child.wait()
    for r in readers:
        r.join()
    return [json.loads(l) for l in lines], "".join(err), child.returncode


def main():
    kelvo = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 24
    rng = random.Random(seed)
    work = tempfile.mkdtemp()
    data = os.path.join(work, "data")
    try:
        stored = 0      # the stored level after the last kill
        won_once = False
        wins = 0
        for kill in range(1, kills + 1):
            # Mostly a few seconds of play, sometimes a kill during start-up.
            seconds = rng.uniform(0.05, 1.0) if rng.random() < 0.2 else rng.uniform(2.0, 16.0)
            lines, err, code = run_until_killed(kelvo, data, seconds)
            where = f"kill {kill} (seed {seed}, after {seconds:.2f} s, {len(lines)} levels reported)"
            if code != -signal.SIGKILL:
                sys.exit(f"FAIL: {where}: the run ended by itself with {code}:\n{err}")
            if "damaged" in err or "cannot start" in err:
                sys.exit(f"FAIL: {where}: the restarted game did not find its store whole:\n{err}")
            if lines and lines[0]["level"] < stored:
                sys.exit(f"FAIL: {where}: the run started at level {lines[0]['level']}, the store held {stored}")
            record = stored_record(kelvo, data)
            if record is None:
                if stored > 0:
                    sys.exit(f"FAIL: {where}: the player record is gone")
                print(f"{where}: no record yet")
                continue
            level = normal_level(record)
            won = [l for l in lines if l["won"]]
            wins += len(won)
            won_once = won_once or bool(won)
            if won_once and level <= 1:
                sys.exit(f"FAIL: {where}: the record is the fresh default after a win: {record}")
            if level < stored:
                sys.exit(f"FAIL: {where}: the stored level went back from {stored} to {level}")
            # A boss level is played beside the normal level it stands before.
            if won and level < won[-1]["level"] + (won[-1]["mode"] != "BOSS"):
                sys.exit(f"FAIL: {where}: {won[-1]['mode']} level {won[-1]['level']} was reported won, "
                         f"the store holds level {level}")
            if len(won) >= 2 and record.get("gold", 0) < won[-2]["gold"]:
                sys.exit(f"FAIL: {where}: gold {won[-2]['gold']} was paid, the store holds {record.get('gold')}")
            print(f"{where}: stored level {level}, gold {record.get('gold', 0)}")
            stored = level
        # On a slow machine a run may be killed before it reports a level, and yet
        # every win was saved: the stored level moving on shows the kills met real play.
        if wins == 0 and stored <= 2:
            sys.exit("FAIL: no level was won in any run; the kills tested nothing")
        print(f"{kills} kills, {wins} levels reported won across them, stored level {stored}, progress kept")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
