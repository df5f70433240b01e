#!/usr/bin/env python3
"""Tests of the tree checks that tools/test runs: each must pass on a good tree and fail on the fault."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INCLUDES = os.path.join(ROOT, "tools", "checks", "includes.py")
FORMAT = os.path.join(ROOT, "tools", "checks", "format.py")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class IncludeCheck(unittest.TestCase):
    """A tree of three layers: base (one library), mid (links base), top/a and top/b (peers)."""

    LAYERS = "base\nmid\ntop/a top/b\n"

    def setUp(self):
        self.fresh()

    def fresh(self):
        self.dir = tempfile.mkdtemp()
        self.src = os.path.join(self.dir, "src")
        self.files = {
            "base/Log.h": "#pragma once\n",
            "base/Log.cpp": '#include "base/Log.h"\n',
            "mid/Board.h": '#pragma once\n#include "base/Log.h"\n',
            "mid/Board.cpp": '#include "mid/Board.h"\n',
            "top/a/Screen.cpp": '#include "mid/Board.h"\n',
            "top/b/Other.cpp": '#include "base/Log.h"\n',
        }
        self.libraries = [
            {"name": "base", "dir": os.path.join(self.src, "base"), "sources": ["Log.cpp"], "links": []},
            {"name": "mid", "dir": os.path.join(self.src, "mid"), "sources": ["Board.cpp"],
             "links": ["options", "$<TARGET_NAME_IF_EXISTS:base>"]},
            {"name": "a", "dir": os.path.join(self.src, "top/a"), "sources": ["Screen.cpp"], "links": ["mid"]},
            {"name": "b", "dir": os.path.join(self.src, "top/b"), "sources": ["Other.cpp"], "links": ["base"]},
        ]
        self.layers = self.LAYERS

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_check(self):
        for rel, text in self.files.items():
            write(os.path.join(self.src, rel), text)
        write(os.path.join(self.dir, "libraries.json"), json.dumps(self.libraries))
        write(os.path.join(self.dir, "layers.txt"), self.layers)
        return subprocess.run([sys.executable, INCLUDES, "--src", self.src, "--libraries",
                               os.path.join(self.dir, "libraries.json"), "--layers",
                               os.path.join(self.dir, "layers.txt")], capture_output=True, text=True)

    def test_faults(self):
        # (what changes, the words the fault must print); the first case is the good tree.
        cases = [
            ("good tree", {}, None),
            ("include up a layer", {"base/Log.cpp": '#include "mid/Board.h"\n'}, "wrong-way include of mid/Board.h"),
            ("include of a peer", {"top/b/Other.cpp": '#include "top/a/Screen.cpp"\n'}, "is a peer of top/a"),
            ("include of a library not linked", {"top/b/Other.cpp": '#include "mid/Board.h"\n'},
             "undeclared include of mid/Board.h (mid): b does not link it"),
            ("a header of its own library may include up the layers only when allowed",
             {"mid/Board.h": '#pragma once\n#include "top/a/Screen.cpp"\n'}, "wrong-way include"),
        ]
        for name, changed, fault in cases:
            with self.subTest(name):
                self.tearDown()
                self.fresh()
                self.files.update(changed)
                done = self.run_check()
                if fault is None:
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                else:
                    self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                    self.assertIn(fault, done.stdout)

    def test_links_count_through_the_libraries_linked(self):
        self.files["top/a/Screen.cpp"] = '#include "base/Log.h"\n'  # a links mid, which links base
        done = self.run_check()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_an_allowance_admits_its_pair_and_must_stay_in_use(self):
        self.files["base/Log.cpp"] = '#include "mid/Board.h"\n'
        self.libraries[0]["links"] = ["mid"]
        self.layers = self.LAYERS + "allow base/Log.cpp -> mid: the log names the board\n"
        self.assertEqual(self.run_check().returncode, 0)
        self.files["base/Log.cpp"] = '#include "base/Log.h"\n'
        done = self.run_check()
        self.assertEqual(done.returncode, 1)
        self.assertIn("matches no include any more", done.stdout)

    def test_the_real_tree_is_described_by_its_layer_list(self):
        # Every folder of src/ with code lies in a layer of tools/layers.txt.
        with open(os.path.join(ROOT, "tools", "layers.txt"), encoding="utf-8") as f:
            folders = {word for line in f if line.strip() and not line.startswith(("#", "allow"))
                       for word in line.split()}
        for root, _, files in os.walk(os.path.join(ROOT, "src")):
            if any(file.endswith((".h", ".cpp")) for file in files):
                rel = os.path.relpath(root, os.path.join(ROOT, "src"))
                self.assertTrue(any(rel == f or rel.startswith(f + "/") for f in folders), rel)


class FormatCheck(unittest.TestCase):
    def test_passes_on_formatted_code_and_names_the_unformatted_file(self):
        work = tempfile.mkdtemp()
        try:
            shutil.copy(os.path.join(ROOT, ".clang-format"), work)
            write(os.path.join(work, "code", "Good.cpp"), "int twice(int value) {\n    return value * 2;\n}\n")
            done = subprocess.run([sys.executable, FORMAT, os.path.join(work, "code")], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            write(os.path.join(work, "code", "deep", "Bad.cpp"), "int twice(int value){return value*2;}\n")
            done = subprocess.run([sys.executable, FORMAT, os.path.join(work, "code")], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            self.assertIn("Bad.cpp: not formatted", done.stdout)
            self.assertNotIn("Good.cpp", done.stdout)
        finally:
            shutil.rmtree(work)


if __name__ == "__main__":
    unittest.main()
