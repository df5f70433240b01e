#!/usr/bin/env python3
"""Points, hovers, clicks and types in the real game window on a virtual X server.

Runs `ringshot --trace-state` under Xvfb, drives it with xdotool and reads back the trace's `buttons`,
`button LABEL x0,y0,x1,y1`, `pointed LABEL` and `pressed LABEL` lines, and screenshots taken with
ImageMagick's `import`. On every menu screen: the buttons on screen are the expected ones, the centre of
each is pointed at and glows, and a click there presses it; names are typed by clicking keys and on the
physical keyboard; a fresh start's six lessons are finished with the mouse and keys.

usage: desktop_pointing_test.py RINGSHOT [--shots DIR] [--sizes 1280x720,1920x1080]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

BUTTON = re.compile(r"^button (.+) (\d+),(\d+),(\d+),(\d+)$")
BOARD = re.compile(r"^board blocks=(\d+) score=(-?\d+) hp=(-?\d+) paused=(\d) hand=(\d) selected=(-?\d+),(-?\d+) fits=(\d)$")
# A change of the mean colour inside a button this large (of 255, in one channel at least) is a visible sign.
MIN_GLOW = 24


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Display:
    """An Xvfb server on a display number it picks itself."""

    def __init__(self, width=1920, height=1080):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.server.terminate()
        self.server.wait(10)

    def tool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True,
                              timeout=15).stdout


class Game:
    """The game in its window, its trace read line by line on a thread."""

    def __init__(self, display, binary, data_dir, size, extra=()):
        self.display = display
        self.width, self.height = (int(v) for v in size.split("x"))
        env = dict(display.env)
        env.pop("RINGSHOT_DATA_DIR", None)
        self.process = subprocess.Popen(
            [binary, "--trace-state", "--mute", "--seed", "7", "--data-dir", data_dir, "--size", size, *extra],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.errors = []
        threading.Thread(target=lambda: self.errors.extend(self.process.stderr), daemon=True).start()
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        check(self.wait_for(lambda l: l.startswith("ready "), 0, 30), "the window showed no first frame")
        self.window = display.tool("search", "--name", "^Ringshot$").split()[0]

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.lines)

    def wait_for(self, match, start, timeout):
        """The index of the first line from `start` on that matches, or None after the timeout."""
        deadline = time.monotonic() + timeout
        with self.changed:
            index = start
            while True:
                while index < len(self.lines):
                    if match(self.lines[index]):
                        return index
                    index += 1
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None and index >= len(self.lines):
                    return None
                self.changed.wait(min(left, 0.2))

    def since(self, start):
        with self.changed:
            return list(self.lines[start:])

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(5)

    # --- the trace ---
    def buttons(self, after=0):
        """The last complete button list (printed from line `after` on): [(label, (x0, y0, x1, y1))]."""
        with self.changed:
            lines = list(self.lines)
        for i in range(len(lines) - 1, after - 1, -1):
            if lines[i].startswith("buttons "):
                count = int(lines[i].split()[1])
                block = lines[i + 1:i + 1 + count]
                if len(block) < count:
                    continue
                out = []
                for line in block:
                    m = BUTTON.match(line)
                    check(m, f"not a button line: {line!r}")
                    out.append((m.group(1), tuple(int(m.group(k)) for k in range(2, 6))))
                return out
        return []

    def disabled(self, label):
        """Whether the trace's last word on the button is that it looks disabled."""
        with self.changed:
            lines = list(self.lines)
        for line in reversed(lines):
            if line in (f"disabled {label}", f"enabled {label}"):
                return line.startswith("disabled ")
        return False

    def settled_buttons(self, expected, timeout=10, after=0):
        """Waits until the button list (one printed from line `after` on) holds exactly the expected
        labels, and stays so for a moment."""
        deadline = time.monotonic() + timeout
        while True:
            got = self.buttons(after)
            if sorted(label for label, _ in got) == sorted(expected):
                time.sleep(0.4)
                again = self.buttons(after)
                if again == got:
                    return got
                continue
            if time.monotonic() > deadline:
                raise Failure(f"buttons on screen: {[l for l, _ in got]}, expected {sorted(expected)}")
            time.sleep(0.1)

    def board(self):
        with self.changed:
            lines = list(self.lines)
        for line in reversed(lines):
            m = BOARD.match(line)
            if m:
                v = [int(g) for g in m.groups()]
                return {"blocks": v[0], "score": v[1], "hp": v[2], "paused": v[3], "hand": v[4],
                        "selected": (v[5], v[6]), "fits": v[7]}
        return None

    # --- the mouse and keys ---
    def move(self, x, y):
        self.display.tool("mousemove", "--window", self.window, str(x), str(y))

    def click(self, button=1):
        self.display.tool("click", str(button))

    def key(self, *names):
        self.display.tool("key", "--window", self.window, *names)

    def type(self, text):
        self.display.tool("type", "--window", self.window, "--delay", "60", text)

    def turn(self, pixels):
        """Drags with the right button held: turns the head by 0.2 degrees a pixel."""
        self.move(self.width // 2, self.height // 2)
        self.display.tool("mousedown", "3")
        step = 10 if pixels > 0 else -10
        for _ in range(abs(pixels) // 10):
            self.display.tool("mousemove_relative", "--", str(step), "0")
            time.sleep(0.02)
        self.display.tool("mouseup", "3")

    # --- pictures ---
    def screenshot(self):
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.display.env, check=True,
                              capture_output=True, timeout=20).stdout
        return Picture(data)

    def save(self, path):
        subprocess.run(["import", "-window", self.window, path], env=self.display.env, check=True, timeout=20)


class Picture:
    def __init__(self, ppm):
        # "P6 <width> <height> <max>", one whitespace byte, then the RGB bytes (which may look like
        # whitespace themselves, so the header is read exactly).
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        check(header is not None and header.group(3) == b"255", "not an 8-bit PPM picture")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = ppm[header.end():]
        check(len(self.data) >= self.width * self.height * 3, "a short PPM picture")

    def mean(self, rect):
        x0, y0, x1, y1 = rect
        # The inner part: the rectangle is the bounds of the button's box, whose edges lean in.
        dx, dy = (x1 - x0) // 5, (y1 - y0) // 5
        x0, x1, y0, y1 = x0 + dx, x1 - dx, y0 + dy, y1 - dy
        total = [0, 0, 0]
        count = 0
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.data[(y * self.width + max(0, x0)) * 3:(y * self.width + min(self.width, x1)) * 3]
            total[0] += sum(row[0::3])
            total[1] += sum(row[1::3])
            total[2] += sum(row[2::3])
            count += len(row) // 3
        return [t / max(count, 1) for t in total]


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def away_from(buttons, game):
    """A window point on no button, to rest the pointer on."""
    for x, y in ((4, 4), (game.width - 5, 4), (4, game.height - 5), (game.width - 5, game.height - 5)):
        if not any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for _, r in buttons):
            return x, y
    raise Failure("every corner of the window is on a button")


# Lesson 6's imitation of the title has the title's first six.
IMITATION_TITLE = ["Play", "Ranking", "Tutorial", "Settings", "Info", "Shop"]
TITLE = IMITATION_TITLE + ["Modes"]
SETTINGS = ["Colours: Standard", "Symbols: Off", "Hand: Right", "Play: Standing", "Text: 100%", "Effects: Full",
            "Sound: Stereo", "Recentre view", "Back"]
SHOP = ["Cube", "Round", "Gem", "Sphere", "Pixel", "Glass", "Hex", "Star", "Back"]
PAUSE = ["Resume", "Restart", "Title"]
# The page arrows are icons: they go by their objects' names.
INFORMATION = ["Back", "PreviousPageButton", "NextPageButton"]
ONLINE_PAGES = ["Top", "Prev", "Next", "Title"]
DELETE = "\u2190"  # the delete key's cap
KEYS = list("1234567890QWERTYUIOPASDFGHJKL") + [DELETE] + list("ZXCVBNM") + ["Done"]


class Session:
    """One run of the game in one window size, and the checks made on its screens."""

    def __init__(self, game, shots, tag):
        self.game = game
        self.shots = shots
        self.tag = tag
        self.began = time.monotonic()

    def log(self, text):
        print(f"[{self.tag} {time.monotonic() - self.began:5.1f}s] {text}", flush=True)

    def expect_line(self, line, start, timeout=5, what=None):
        found = self.game.wait_for(lambda l: l == line, start, timeout)
        check(found is not None, what or f"no '{line}' in the trace")
        return found

    def save(self, name):
        if self.shots:
            self.game.save(os.path.join(self.shots, f"pointing-{name}-{self.tag}.png"))

    def check_screen(self, name, expected, glow=True, after=0):
        """The buttons on screen (listed from trace line `after` on) are the expected ones; pointing at
        each one's centre points it and makes it glow. Returns {label: rect}."""
        game = self.game
        buttons = game.settled_buttons(expected, after=after)
        rects = dict(buttons)
        rest = away_from(buttons, game)
        start = game.mark()
        game.move(*rest)
        time.sleep(0.3)
        before = game.screenshot() if glow else None
        for label, rect in buttons:
            start = game.mark()
            game.move(*centre(rect))
            self.expect_line(f"pointed {label}", start, what=f"{name}: pointing at the centre of {label} "
                             f"{rect} did not point it")
            if glow:
                time.sleep(0.25)  # the look changes in that frame, a plate fades over a few more
                after = game.screenshot()
                change = max(abs(a - b) for a, b in zip(after.mean(rect), before.mean(rect)))
                if game.disabled(label):  # a button that cannot act now keeps its disabled look
                    check(change < MIN_GLOW, f"{name}: pointing at the disabled {label} lit it ({change:.1f})")
                else:
                    check(change >= MIN_GLOW,
                          f"{name}: pointing at {label} changed its colour by {change:.1f} only")
        self.save(name)
        game.move(*rest)
        self.log(f"{name}: {len(buttons)} buttons, each pointed at its centre" + (" and glowing" if glow else ""))
        return rects

    def pointed_now(self):
        """The label of the element under the pointer, by the last `pointed` line."""
        for line in reversed(self.game.since(0)):
            if line.startswith("pointed "):
                return line[len("pointed "):]
        return "-"

    def click(self, label, rects, timeout=5):
        game = self.game
        game.move(*centre(rects[label]))
        # (It may be pointed already: the pointer may have come back before the game saw it leave.)
        deadline = time.monotonic() + 5
        while self.pointed_now() != label:
            check(time.monotonic() < deadline, f"pointing at {label} did not point it")
            time.sleep(0.03)
        start = game.mark()
        game.click()
        self.expect_line(f"pressed {label}", start, timeout, what=f"clicking {label} did not press it")
        return start

    def wait_scene(self, scene, start, timeout=15):
        found = self.game.wait_for(lambda l: l.startswith("scenes ") and l.split()[1].split(",")[-1] == scene,
                                   start, timeout)
        check(found is not None, f"the scene {scene} did not open")

    # --- the board ---
    def aim(self, wanted, fits=None, timeout=20):
        """Sweeps the pointer until the aimed cell is one of `wanted` (and the held piece would land or
        not, if asked); the point found."""
        game = self.game
        w, h = game.width, game.height
        deadline = time.monotonic() + timeout
        step = max(8, w // 48)
        points = sorted(((x, y) for x in range(int(w * 0.25), int(w * 0.75), step)
                         for y in range(int(h * 0.1), int(h * 0.9), step)),
                        key=lambda p: (p[0] - w / 2) ** 2 + (p[1] - h / 2) ** 2)
        while time.monotonic() < deadline:
            for x, y in points:
                if time.monotonic() > deadline:
                    break
                start = game.mark()
                game.move(x, y)
                # The aim follows in the next frame or two.
                game.wait_for(lambda l: l.startswith("board "), start, 0.08)
                board = game.board()
                if board and board["hand"] and board["selected"] in wanted and (fits is None or board["fits"] == fits):
                    time.sleep(0.05)
                    board = game.board()
                    if board["selected"] in wanted and (fits is None or board["fits"] == fits):
                        return x, y
        raise Failure(f"no pointer position aims at {wanted}")

    def wait_board(self, match, start, timeout=15, what="the board"):
        found = self.game.wait_for(lambda l: (m := BOARD.match(l)) is not None and match(l), start, timeout)
        check(found is not None, f"{what} did not come")
        return found

    def shoot(self, wanted, fits=None):
        """Aims at one of the cells and clicks until the piece leaves the hand."""
        game = self.game
        for _ in range(4):
            self.aim(wanted, fits)
            start = game.mark()
            game.click()
            if game.wait_for(lambda l: l.startswith("board ") and " hand=0 " in l, start, 2) is not None:
                return start
        raise Failure(f"a click aimed at {wanted} did not shoot")

    def tutorial(self):
        game = self.game
        start = 0
        column = 39
        # Lesson 1: aim and shoot.
        self.wait_board(lambda l: " hand=1 " in l, start, 30, "the first lesson's piece")
        start = self.shoot([(column, 2)])
        self.log("lesson 1: shot")
        # Lesson 2: turn the piece upright, then shoot it into the gap.
        start = self.wait_board(lambda l: "blocks=8 " in l and " hand=1 " in l, start, 20, "lesson 2")
        time.sleep(0.5)
        for _ in range(3):
            game.key("Up")
            time.sleep(0.5)
            self.aim([(column, 4)])
            mark = game.mark()
            game.click()
            if game.wait_for(lambda l: l.startswith("board ") and " hand=0 " in l, mark, 2) is not None:
                break
        else:
            raise Failure("lesson 2 took no shot")
        start = mark
        self.log("lesson 2: turned and shot")
        # Lesson 3: any shot into the last column misses and costs life.
        start = self.wait_board(lambda l: "blocks=7 " in l and " hand=1 " in l, start, 20, "lesson 3")
        start = self.shoot([(column, r) for r in range(6)])
        self.log("lesson 3: shot")
        # Lesson 4: two full lines.
        start = self.wait_board(lambda l: "blocks=8 " in l and " hand=1 " in l, start, 20, "lesson 4")
        start = self.shoot([(column, 1)], fits=1)
        start = self.wait_board(lambda l: " hand=1 " in l, start, 10, "lesson 4's second piece")
        start = self.shoot([(column, 4)], fits=1)
        self.log("lesson 4: two lines")
        # Lesson 5: coins.
        start = self.wait_board(lambda l: "blocks=10 " in l and " hand=1 " in l, start, 20, "lesson 5")
        start = self.shoot([(column, 4)], fits=1)
        self.log("lesson 5: shot")
        # Lesson 6: the imitation title's "Shop", then the skin on offer.
        rects = self.check_screen("lesson6-title", IMITATION_TITLE)
        self.click("Shop", rects)
        rects = self.check_screen("lesson6-shop", ["Cube", "Round", "Gem"])
        start = self.click("Round", rects)
        self.wait_scene("TitleScene", start, 20)
        self.log("lesson 6: shop opened and skin taken; the title follows")

    # --- the menus ---
    def title(self, start=0):
        self.wait_scene("TitleScene", start, 30)
        return self.check_screen("title", TITLE)

    def from_title(self, label, scene):
        rects = self.game.settled_buttons(TITLE)
        start = self.click(label, dict(rects))
        self.wait_scene(scene, start)

    def back_to_title(self, label, rects):
        start = self.click(label, rects)
        self.wait_scene("TitleScene", start)

    def settings(self, switches=True):
        """The settings screen; with `switches`, every switch clicked round to where it started."""
        self.from_title("Settings", "Settings")
        rects = self.check_screen("settings", SETTINGS)
        if not switches:
            self.back_to_title("Back", rects)
            return
        # Every switch is clicked round to where it started; each click presses it and changes its text.
        # (One may move another: a palette for red-green sight turns the symbols on.)
        prefixes = [l.split(":")[0] for l in SETTINGS]

        def current():
            deadline = time.monotonic() + 5
            while True:
                got = self.game.buttons()
                if sorted(l.split(":")[0] for l, _ in got) == sorted(prefixes):
                    time.sleep(0.3)
                    if self.game.buttons() == got:
                        return dict(got)
                check(time.monotonic() < deadline, f"the settings show {[l for l, _ in got]}")
                time.sleep(0.05)

        for attempt in range(3):
            for original in SETTINGS[:-1]:
                prefix = original.split(":")[0]
                clicked = attempt > 0
                for _ in range(8):
                    rects = current()
                    label = next(l for l in rects if l.split(":")[0] == prefix)
                    if label == original and clicked:
                        break
                    self.click(label, rects)
                    clicked = True
                    if prefix == "Recentre view":
                        break
                    deadline = time.monotonic() + 5
                    while label in [l for l, _ in self.game.buttons()]:
                        check(time.monotonic() < deadline, f"clicking {label} did not change it")
                        time.sleep(0.05)
            if sorted(current()) == sorted(SETTINGS):
                break
        rects = dict(self.game.settled_buttons(SETTINGS))
        self.back_to_title("Back", rects)
        self.log("settings: every switch clicked round, Back")

    def information(self):
        self.from_title("Info", "InfoScene")
        rects = self.check_screen("information", INFORMATION)
        for label in ("NextPageButton", "PreviousPageButton"):
            self.click(label, rects)
        self.back_to_title("Back", rects)

    def shop(self, slots=True):
        """The shop; with `slots`, every slot clicked (buying what the coins allow, choosing the skin)."""
        self.from_title("Shop", "ShopScene")
        rects = self.check_screen("shop", SHOP)
        for label in SHOP[:-1] if slots else []:
            self.click(label, rects)
        self.back_to_title("Back", rects)
        self.log("shop: every slot clicked, Back")

    def ranking(self):
        """The local ranking, then the online leaderboard's page (offline here), and back."""
        self.from_title("Ranking", "ResultScene")
        rects = self.check_screen("ranking", ["Next"])
        self.click("Next", rects)
        time.sleep(1.0)  # the online ranking (offline here) comes in its place, with its own Next
        rects = self.check_screen("online-ranking", ["Next"])
        self.back_to_title("Next", rects)

    # --- a game ---
    def pause_menu(self, name):
        """Pauses with Escape, checks the pause menu and resumes with its button."""
        game = self.game
        self.wait_board(lambda l: " hand=1 " in l, max(0, game.mark() - 1), 10, "a piece in the hand")
        # The held piece stays where it was aimed while the game is paused: aim it off to the side,
        # clear of the menu that comes up in front.
        game.move(game.width // 8, game.height * 7 // 8)
        time.sleep(0.8)
        start = game.mark()
        game.key("Escape")
        self.wait_board(lambda l: " paused=1 " in l, start, 5, "the pause")
        rects = self.check_screen(name, PAUSE)
        start = self.click("Resume", rects)
        self.wait_board(lambda l: " paused=0 " in l, start, 5, "the game after Resume")

    def play(self, name):
        """A game from the title: one piece landed, the pause menu straight and on a turned view, then
        missed shots until the game is over; returns at the result screen."""
        game = self.game
        start = game.mark()
        self.from_title("Play", "GameStage")
        self.wait_board(lambda l: " hand=1 " in l, start, 20, "the game's first piece")
        # Held a moment, so the landing scores.
        time.sleep(1.2)
        self.shoot([(x, y) for x in range(40) for y in range(6)], fits=1)
        self.pause_menu(f"pause-{name}")
        # The head turned 30 degrees to the right with the right button.
        game.turn(150)
        found = game.wait_for(lambda l: (m := re.match(r"head yaw=(-?[\d.]+)", l)) and 25 <= float(m.group(1)) <= 35,
                              0, 5)
        check(found is not None, "dragging with the right button did not turn the head 30 degrees")
        self.pause_menu(f"pause-turned-{name}")
        self.log(f"{name}: landed a piece, paused and resumed, also on a turned view")
        game.key("r")  # the view straight again
        # Shots that do not fit cost life until none is left.
        deadline = time.monotonic() + 90
        while game.wait_for(lambda l: l.startswith("scenes ") and l.endswith("ResultScene"), start, 0) is None:
            check(time.monotonic() < deadline, "the game did not end")
            try:
                mark = self.shoot([(x, y) for x in range(40) for y in range(-1, 7)], fits=0)
            except Failure:
                continue
            game.wait_for(lambda l: l.startswith("board ") and " hand=1 " in l, mark, 3)
        self.wait_scene("ResultScene", start, 20)
        rects = self.check_screen(f"result-{name}", ["Next"])
        self.click("Next", rects)

    # The entry starts from the name used last time: cleared first, as a player would.
    def name_by_clicks(self, name):
        rects = self.check_screen("keyboard", KEYS)
        for letter in [DELETE] * 4 + list(name):
            self.click(letter, rects)
        self.save("keyboard-typed")
        start = self.click("Done", rects)
        return start

    def name_by_keys(self, name):
        self.check_screen("keyboard", KEYS)
        start = self.game.mark()
        self.game.key(*["BackSpace"] * 4)
        # R, which recentres the view elsewhere, is a letter here.
        self.game.type(name.lower())
        self.game.key("Return")
        return start

    def after_result(self, start):
        """From the ranking (its name entered) to the title."""
        rects = self.check_screen("ranking-after-entry", ["Next"], after=start)
        self.click("Next", rects)
        time.sleep(1.0)  # the online ranking (offline here) comes in its place, with its own Next
        rects = self.check_screen("result-online-ranking", ["Next"])
        self.click("Next", rects)
        # Then it pages through its table.
        rects = self.check_screen("result-online-pages", ONLINE_PAGES)
        for label in ("Top", "Prev"):
            self.click(label, rects)
        self.back_to_title("Title", rects)


def stored_names(binary, data_dir):
    import json
    import sqlite3
    with sqlite3.connect(os.path.join(data_dir, "prefs.sqlite")) as db:
        row = db.execute("SELECT value FROM prefs WHERE key = 'RANKING_DATA'").fetchone()
    check(row is not None, "no ranking was stored")
    value = row[0] if isinstance(row[0], str) else row[0].decode()
    decoded = subprocess.run([binary, "records", "decode", "PuzzleRankingData"], input=value, text=True,
                             capture_output=True, check=True).stdout
    names = []

    def walk(node):
        if isinstance(node, dict):
            for key, item in node.items():
                if key.lower().endswith("name") and isinstance(item, str):
                    names.append(item)
                walk(item)
        elif isinstance(node, list):
            for item in node:
                walk(item)
    walk(json.loads(decoded))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--shots", help="where to write the screenshots")
    parser.add_argument("--sizes", default="1280x720,1920x1080")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        check(shutil.which(tool), f"needs {tool} (tools/packages.txt lists its package)")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    display = Display()
    data_dir = tempfile.mkdtemp(prefix="pointing-")
    names = ["TALY", "RK7Z"]
    began = time.monotonic()
    try:
        for run, size in enumerate(args.sizes.split(",")):
            game = Game(display, args.binary, data_dir, size)
            session = Session(game, args.shots, size)
            try:
                if run == 0:
                    session.tutorial()
                session.title()
                # The switches and slots act the same at any size: clicked through once.
                session.settings(switches=run == 0)
                session.information()
                session.shop(slots=run == 0)
                session.ranking()
                session.play(f"game{run + 1}")
                start = session.name_by_clicks(names[0]) if run == 0 else session.name_by_keys(names[1])
                session.after_result(start)
                session.log("name entered, back at the title")
            except Failure:
                tail = game.since(max(0, game.mark() - 40))
                print("the trace's last lines:\n  " + "\n  ".join(tail), file=sys.stderr)
                print(f"the last button list: {game.buttons()}", file=sys.stderr)
                if args.shots and game.process.poll() is None:
                    game.save(os.path.join(args.shots, f"pointing-failure-{size}.png"))
                print(f"the game {'runs' if game.process.poll() is None else 'ended with ' + str(game.process.poll())}"
                      "; its last errors:\n  " + "  ".join(game.errors[-15:]), file=sys.stderr)
                raise
            finally:
                game.quit()
        stored = stored_names(args.binary, data_dir)
        for name in names[:len(args.sizes.split(","))]:
            check(name in stored, f"the name {name} was not stored (stored: {stored})")
        print(f"every check held in {time.monotonic() - began:.0f} s; names stored: {stored}")
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        display.close()
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
