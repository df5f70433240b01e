#!/usr/bin/env python3
"""Damages one saved file of a played data folder in many ways and starts the game on each copy.

    tools/saves/damage.py BINARY SEED_FOLDER FILE [--samples N] [--only NAME]

SEED_FOLDER is a data folder a game has played in (coins, ranking, tutorial cleared); FILE is the name
of the file in it to damage (prefs.sqlite, leaderboard.sqlite, leaderboard-credentials.json, ...).
For each kind of damage the folder is copied, the file damaged, and `BINARY --headless --autoplay
--games 1` (or --autoplay-flow with --flow) run on the copy with a time limit. One line per case: how the run ended, how long it took,
the coins on disk afterwards (from prefs.sqlite), which files were kept aside, and the game's own
lines about the damage. A crash (a signal), a hang (the time limit) or a damaged file's bytes lost
without a copy are marked FAULT.
"""
import argparse
import hashlib
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile


def coins(binary, folder):
    path = os.path.join(folder, "prefs.sqlite")
    try:
        db = sqlite3.connect(path)
        row = db.execute("SELECT value FROM prefs WHERE key='SHOPDATA'").fetchone()
        db.close()
    except Exception as error:  # noqa: BLE001 - any failure is shown as it is
        return f"unreadable ({error})"
    if not row:
        return "none"
    out = subprocess.run([binary, "records", "decode", "BlockSetData"], input=row[0], capture_output=True,
                         text=True)
    return json.loads(out.stdout)["_coinCount"] if out.returncode == 0 else "undecodable"


def digest(path):
    with open(path, "rb") as handle:
        return hashlib.sha256(handle.read()).hexdigest()


def kept_copies(folder, original_digest, name):
    """Files in the folder holding the damaged file's exact bytes under another name."""
    found = []
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        if entry != name and entry.startswith(name) and os.path.isfile(path) and not os.path.islink(path):
            if digest(path) == original_digest:
                found.append(entry)
    return found


def damages(data, rng, samples):
    size = len(data)
    cases = [("zero bytes", b"")]
    for length in sorted(set([1, 15, 16, 99, 100, 101, 512, 1024, size // 2, size - 4096, size - 1] +
                             [rng.randrange(1, size) for _ in range(samples)])):
        if 0 < length < size:
            cases.append((f"truncated to {length}", data[:length]))
    for n in range(samples):
        flipped = bytearray(data)
        for _ in range(1 + n % 4):
            bit = rng.randrange(size * 8)
            flipped[bit // 8] ^= 1 << (bit % 8)
        cases.append((f"bit flips #{n}", bytes(flipped)))
    cases.append(("garbage", bytes(rng.randrange(256) for _ in range(size))))
    cases.append(("header only garbage after", data[:100] + bytes(rng.randrange(256) for _ in range(size - 100))))
    cases.append(("page 2 zeroed", data[:4096] + bytes(4096) + data[8192:]))
    return cases


def run_game(binary, folder, timeout, flow, as_user=None):
    args = [binary, "--headless", "--autoplay-flow" if flow else "--autoplay", "--games", "1", "--data-dir", folder]
    if as_user:
        args = ["runuser", "-u", as_user, "--"] + args
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    try:
        out = subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env)
        gained = 0
        for line in out.stdout.splitlines():
            if line.startswith("{"):
                gained += json.loads(line).get("coins", 0)
        return out.returncode, out.stderr, gained
    except subprocess.TimeoutExpired as expired:
        return "HANG", expired.stderr.decode() if expired.stderr else "", 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("seed_folder")
    parser.add_argument("file")
    parser.add_argument("--samples", type=int, default=12)
    parser.add_argument("--only")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--flow", action="store_true", help="play through the menus (the result screen, the leaderboard)")
    options = parser.parse_args()
    with open(os.path.join(options.seed_folder, options.file), "rb") as handle:
        data = handle.read()
    rng = random.Random(1)
    faults = 0
    before = coins(options.binary, options.seed_folder)
    for name, damaged in damages(data, rng, options.samples):
        if options.only and options.only not in name:
            continue
        folder = tempfile.mkdtemp(prefix="ringshot-damage-")
        shutil.copytree(options.seed_folder, folder, dirs_exist_ok=True)
        target = os.path.join(folder, options.file)
        with open(target, "wb") as handle:
            handle.write(damaged)
        damaged_digest = digest(target)
        code, err, gained = run_game(options.binary, folder, options.timeout, options.flow)
        lines = [line for line in err.splitlines() if options.file.split(".")[0] in line or "saved" in line]
        copies = kept_copies(folder, damaged_digest, options.file)
        unchanged = os.path.isfile(target) and digest(target) == damaged_digest
        now = coins(options.binary, folder)
        progress = "all progress kept" if isinstance(before, int) and now == before + gained else \
            f"coins {now}, {before} + {gained} expected"
        fault = code == "HANG" or (isinstance(code, int) and code < 0)
        if not unchanged and not copies and damaged != data and progress != "all progress kept":
            fault = True  # bytes that held something are gone and nothing came back
        print(f"{'FAULT ' if fault else ''}{name}: exit {code}, {progress}, "
              f"damaged bytes kept {copies or ('in place' if unchanged else 'nowhere')}")
        for line in lines[:3]:
            print(f"    {line[:300]}")
        faults += fault
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{faults} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
