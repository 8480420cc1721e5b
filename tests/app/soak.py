#!/usr/bin/env python3
"""Soak: `kelvo play --headless --autoplay LEVELS` to its end, then a normal
exit with no sanitizer report (leak checks on under ASan), and resident memory
after the last level within 10% of what it was after level EARLY (measured with
the sanitizer's quarantine of freed blocks capped at 8 MB).

usage: soak.py KELVO LEVELS EARLY"""
import json
import os
import subprocess
import sys
import tempfile
import threading

TOLERANCE = 0.10


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    kelvo, levels, early = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = tempfile.mkdtemp()
    # One level more than measured, so the last reading is taken while the game
    # is still playing rather than racing its exit.
    # AddressSanitizer holds up to 256 MB of freed blocks back to catch late
    # uses; that would show as growth here, so its hold is kept small.
    env = dict(os.environ)
    if "quarantine_size_mb" not in env.get("ASAN_OPTIONS", ""):
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "quarantine_size_mb=8"]))
    # Seeded, so the run draws the same AB groups each time.
    command = [kelvo, "play", "--headless", "--autoplay", str(levels + 1), "--seed", "1", "--data-dir", data]
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    err = []
    reader = threading.Thread(target=lambda: err.extend(child.stderr))
    reader.start()
    done, readings = 0, {}
    for line in child.stdout:
        if not line.startswith("{"):
            continue
        row = json.loads(line)
        if not row.get("won"):
            continue
        done += 1
        if done in (early, levels):
            readings[done] = rss_kb(child.pid)
            print(f"after level {done}: resident {readings[done] // 1024} MiB", flush=True)
        elif done % 50 == 0:
            print(f"after level {done}: resident {rss_kb(child.pid) // 1024} MiB", flush=True)
    code = child.wait()
    reader.join()
    subprocess.run(["rm", "-rf", data])
    report = "".join(err)
    if code != 0 or "Sanitizer" in report:
        sys.exit(f"FAIL: exit {code} after {done} levels:\n{report[-4000:]}")
    if done < levels + 1 or len(readings) < 2:
        sys.exit(f"FAIL: only {done} of {levels + 1} levels were won")
    growth = readings[levels] / readings[early] - 1
    print(f"{levels} levels: resident memory {growth:+.1%} from level {early} to level {levels}")
    if growth > TOLERANCE:
        sys.exit(f"FAIL: resident memory grew by {growth:.1%} (over {TOLERANCE:.0%})")


if __name__ == "__main__":
    main()
