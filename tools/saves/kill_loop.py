#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments, over and over on one data folder, and checks after each
kill that everything it had reported as saved is still there and that the next start is a normal one.

    tools/saves/kill_loop.py BINARY [--runs N] [--seed S] [--folder DIR] [--max-delay SECONDS]

Each run is `BINARY --headless --autoplay-flow --trace-state` on the same folder (with --window, the
real window on that X display, clicked and keyed at random by xdotool); the trace prints
"saved KEY" once a change to KEY is on disk. After each kill the folder's store is read back (with the
game's own `records decode`) and compared with what the run had reported: the coins never drop below
what was on disk before plus one coin for every "saved SHOPDATA" during a game, a saved tutorial flag stays set, the
ranking never loses a row, nothing was moved aside or reported damaged by the next start, and no more than
one temporary file (the one a kill may leave) is ever in the folder.
Exits 1 on the first broken promise, printing the run's seed and delay so it can be replayed.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def read_store(folder):
    path = os.path.join(folder, "prefs.sqlite")
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {}
    db = sqlite3.connect(path)  # read-write: a kill may leave a journal to roll back
    try:
        verdict = db.execute("PRAGMA quick_check").fetchone()[0]
        if verdict != "ok":
            raise RuntimeError(f"store damaged after a kill: {verdict}")
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_schema WHERE type='table'")]
        if "prefs" not in tables:
            return {}
        return dict(db.execute("SELECT key, value FROM prefs"))
    finally:
        db.close()


def decode(binary, kind, text):
    out = subprocess.run([binary, "records", "decode", kind], input=text, capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"{kind} on disk does not decode: {out.stderr.strip()}")
    return json.loads(out.stdout)


def summary(binary, values):
    coins = 0
    rows = 0
    if values.get("SHOPDATA"):
        coins = decode(binary, "BlockSetData", values["SHOPDATA"])["_coinCount"]
    if values.get("RANKING_DATA"):
        table = decode(binary, "PuzzleRankingData", values["RANKING_DATA"])
        rows = len(table["Datas"] if isinstance(table, dict) else table)
    return {"coins": coins, "rows": rows, "tutorial": values.get("TUTORIAL_CLEARED", 0)}


def poke_window(proc, rng, display):
    """A player at 1280x720 until the process ends: to the settings, a volume dragged, a comfort choice
    changed, back to the title (which saves them), now and then Escape on the title (quitting)."""
    env = dict(os.environ, DISPLAY=display)
    window = None
    while proc.poll() is None and window is None:
        found = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], capture_output=True, text=True,
                               env=env).stdout.split()
        window = found[0] if found else None
        time.sleep(0.05)

    def act(*steps):
        for step in steps:
            if proc.poll() is not None:
                return
            subprocess.run(["xdotool"] + [str(part) for part in step], capture_output=True, env=env)
            time.sleep(0.05)

    def click(x, y):
        act(["mousemove", "--window", window, x, y], ["click", "1"])

    while proc.poll() is None:
        time.sleep(rng.uniform(1.0, 1.6))  # the title settles
        click(473, 485)  # Settings
        time.sleep(rng.uniform(0.6, 1.0))
        act(["mousemove", "--window", window, 765, 237], ["mousedown", "1"],
            ["mousemove", "--window", window, rng.randrange(520, 760), 237], ["mouseup", "1"])
        click(rng.choice([510, 770]), rng.choice([387, 438, 488]))  # a comfort choice
        click(640, 592)  # Back: saves and returns to the title
        if rng.random() < 0.2:
            time.sleep(1.2)
            act(["key", "--window", window, "Escape"])  # on the title: quit


def run_once(binary, folder, seed, delay, display=None):
    if display:
        args = [binary, "--size", "1280x720", "--seed", str(seed), "--data-dir", folder, "--trace-state"]
    else:
        args = [binary, "--headless", "--autoplay-flow", "--games", "3", "--seed", str(seed), "--data-dir",
                folder, "--trace-state"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    if display:
        threading.Thread(target=poke_window, args=(proc, random.Random(seed), display), daemon=True).start()
    saved = []  # (key, screens at the time)
    screens = ""
    err = []
    reader = threading.Thread(target=lambda: err.extend(proc.stderr))
    reader.start()
    timer = threading.Timer(delay, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    for line in proc.stdout:
        if line.startswith("scenes "):
            screens = line[7:].strip()
        elif line.startswith("saved "):
            saved.append((line[6:].strip(), screens))
    proc.wait()
    timer.cancel()
    reader.join()
    return proc.returncode, saved, "".join(err)


def first_starts(options):
    """Each run: an empty folder, the game killed within its first half second, then a whole game."""
    rng = random.Random(options.seed)
    killed = 0
    for run in range(options.runs):
        folder = tempfile.mkdtemp(prefix="ringshot-first-")
        delay = rng.uniform(0, 0.5)
        code, _, _ = run_once(options.binary, folder, 1, delay)
        killed += code == -signal.SIGKILL
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        again = subprocess.run([options.binary, "--headless", "--autoplay", "--games", "1", "--data-dir", folder],
                               capture_output=True, text=True, env=env)
        odd = [line for line in again.stderr.splitlines()
               if any(word in line for word in ("damaged", "unreadable", "could not", "cannot"))]
        if again.returncode != 0 or odd:
            print(f"run {run} (kill after {delay:.3f} s, folder {folder}): the start after it ended "
                  f"{again.returncode}:\n{again.stderr}")
            return 1
        try:
            read_store(folder)
        except RuntimeError as error:
            print(f"run {run}: {error}")
            return 1
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{options.runs} first starts, {killed} killed; every next start was a normal one")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--folder")
    parser.add_argument("--max-delay", type=float, default=4.0)
    parser.add_argument("--window", metavar="DISPLAY",
                        help="play in the real window on this X display, clicked and keyed at random")
    parser.add_argument("--first-start", action="store_true",
                        help="kill every run's first start on an empty folder instead, then start once more")
    options = parser.parse_args()
    if options.first_start:
        return first_starts(options)
    rng = random.Random(options.seed)
    folder = options.folder or tempfile.mkdtemp(prefix="ringshot-kills-")
    killed = 0
    saves = {}
    before = summary(options.binary, read_store(folder))
    for run in range(options.runs):
        # Many kills early (the first start, the tutorial), the rest anywhere in three games.
        delay = rng.uniform(0, 0.3) if rng.random() < 0.25 else rng.uniform(0, options.max_delay)
        seed = rng.randrange(1, 1000)
        code, saved, err = run_once(options.binary, folder, seed, delay, options.window)
        for key, _ in saved:
            saves[key] = saves.get(key, 0) + 1
        where = f"run {run} (seed {seed}, kill after {delay:.3f} s, folder {folder})"
        bad = [line for line in err.splitlines()
               if any(word in line for word in ("damaged", "unreadable", "could not", "cannot", "empty (0 bytes"))]
        if bad:
            print(f"{where}: the start after the last kill was not normal:\n  " + "\n  ".join(bad))
            return 1
        if code == -signal.SIGKILL:
            killed += 1
        elif code != 0:
            print(f"{where}: ended with {code}\n{err}")
            return 1
        leftovers = [name for name in os.listdir(folder) if name.startswith(".prefs-backup.sqlite.")]
        if len(leftovers) > 1:
            print(f"{where}: temporary files pile up in the folder: {leftovers}")
            return 1
        try:
            after = summary(options.binary, read_store(folder))
        except RuntimeError as error:
            print(f"{where}: {error}")
            return 1
        # In a game every save of the shop record is one more coin (the tutorial's free skin is not).
        promised = before["coins"] + sum(1 for key, screens in saved
                                         if key == "SHOPDATA" and "GameStage" in screens)
        if after["coins"] < promised:
            print(f"{where}: {after['coins']} coins on disk, {promised} were reported saved")
            return 1
        if any(key == "TUTORIAL_CLEARED" for key, _ in saved) and after["tutorial"] != 1:
            print(f"{where}: the tutorial flag was reported saved and is gone")
            return 1
        if after["rows"] < before["rows"]:
            print(f"{where}: the ranking went from {before['rows']} to {after['rows']} rows")
            return 1
        before = after
    print(f"{options.runs} runs, {killed} killed, {before['coins']} coins and {before['rows']} ranking rows "
          f"at the end; every reported save survived ({folder})")
    print("saves reported before the kills: " + ", ".join(f"{key} {count}" for key, count in sorted(saves.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
