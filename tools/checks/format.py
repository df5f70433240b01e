#!/usr/bin/env python3
"""Checks that every C and C++ file under the given folders is formatted as .clang-format says.

Prints the files clang-format would change and exits 1 if there is any. `--fix` formats them instead.
"""
import argparse
import os
import subprocess
import sys

SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")


def find_clang_format():
    for name in ("clang-format", "clang-format-14", "clang-format-15", "clang-format-16"):
        for folder in os.environ.get("PATH", "").split(os.pathsep):
            path = os.path.join(folder, name)
            if os.access(path, os.X_OK):
                return path
    sys.exit("format check: clang-format is missing (tools/deps installs it)")


def files_under(folders):
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for file in sorted(files):
                if file.endswith(SUFFIXES):
                    yield os.path.join(root, file)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folders", nargs="+", help="folders to check (each searched below)")
    parser.add_argument("--fix", action="store_true", help="format the files in place")
    args = parser.parse_args()
    tool = find_clang_format()
    files = list(files_under(args.folders))
    if args.fix:
        for start in range(0, len(files), 100):
            subprocess.run([tool, "-i", "--style=file", *files[start:start + 100]], check=True)
        return 0
    unformatted = []
    for start in range(0, len(files), 100):
        batch = files[start:start + 100]
        # --dry-run -Werror reports each file that would change, as "file:line:col: error: code should be
        # clang-formatted"; one line a file is enough to name it.
        done = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", *batch],
                              capture_output=True, text=True)
        for line in done.stderr.splitlines():
            if "code should be clang-formatted" in line:
                name = line.split(":", 1)[0]
                if name not in unformatted:
                    unformatted.append(name)
        if done.returncode != 0 and not unformatted:
            sys.exit(f"format check: clang-format failed:\n{done.stderr}")
    for name in unformatted:
        print(f"{name}: not formatted (run tools/checks/format.py --fix {os.path.dirname(name) or '.'})")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())
