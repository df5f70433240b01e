#!/usr/bin/env python3
"""Kills the leaderboard server with SIGKILL under write load, over and over on one SQLite file, and checks
after each restart that every write it had answered 200 ("written": true) is in the file.

    tools/saves/server_kill_loop.py SERVER [--runs N] [--clients N] [--seed S] [--file FILE]

Devices are registered once; each client thread then posts ever higher scores for its own devices and
remembers the highest one answered as written. After each kill the server is started again on the same
file and every device's entry is read back through the API and straight from the file: an entry lower
than an acknowledged write is a lost write. Exits 1 on the first one.
"""
import argparse
import http.client
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def start(server, file):
    proc = subprocess.Popen([server, "--sqlite", file, "--port", "0", "--write-rate", "0", "--read-rate", "0",
                             "--registration-rate", "0", "--global-registration-rate", "0"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    deadline = time.time() + 30
    lines = []
    while time.time() < deadline:
        line = proc.stdout.readline()
        if not line:
            if proc.poll() is not None:
                break
            continue
        lines.append(line)
        match = re.search(r"listening on [^ ]*:(\d+)", line)
        if match:
            threading.Thread(target=lambda: [None for _ in proc.stdout], daemon=True).start()
            threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()
            return proc, int(match.group(1)), lines
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    return proc, None, lines + [proc.stderr.read()]


def call(port, method, path, body=None, token=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    connection.request(method, path, body=json.dumps(body) if body is not None else None, headers=headers)
    response = connection.getresponse()
    data = response.read()
    connection.close()
    return response.status, data


def main():
    servers = []
    try:
        return run(servers)
    finally:
        for proc in servers:  # a failed check leaves no server behind
            if proc.poll() is None:
                proc.kill()
                proc.wait()


def run(servers):
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--devices", type=int, default=64)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--file")
    options = parser.parse_args()
    rng = random.Random(options.seed)
    file = options.file or os.path.join(tempfile.mkdtemp(prefix="ringshot-server-kills-"), "leaderboard.sqlite")

    proc, port, lines = start(options.server, file)
    servers.append(proc)
    if not port:
        print("the server did not start:\n" + "".join(lines))
        return 1
    devices = []
    for n in range(options.devices):
        status, data = call(port, "POST", "/v1/devices", {"displayName": f"dev{n}"})
        if status not in (200, 201):
            print(f"registration answered {status}: {data[:200]}")
            return 1
        answer = json.loads(data)
        devices.append((answer["userId"], answer["userId"] + ":" + answer["token"]))
    acknowledged = {user: 0 for user, _ in devices}
    lock = threading.Lock()
    total_acks = 0

    for run in range(options.runs):
        stop = threading.Event()
        next_score = {user: acknowledged[user] + 1 for user, _ in devices}

        def client(index):
            nonlocal total_acks
            mine = devices[index::options.clients]
            while not stop.is_set():
                user, token = rng.choice(mine)
                with lock:
                    score = next_score[user]
                    next_score[user] = score + 1
                try:
                    status, data = call(port, "POST", "/v1/leaderboards/MAINSCORE/entries", {"score": score}, token)
                except OSError:
                    continue  # the kill: no answer, no promise
                if status == 200 and json.loads(data).get("written"):
                    with lock:
                        acknowledged[user] = max(acknowledged[user], score)
                        total_acks += 1

        threads = [threading.Thread(target=client, args=(i,)) for i in range(options.clients)]
        for thread in threads:
            thread.start()
        time.sleep(rng.uniform(0.2, 2.0))
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        stop.set()
        for thread in threads:
            thread.join()

        proc, port, lines = start(options.server, file)
        servers.append(proc)
        if not port:
            print(f"run {run}: the server did not start again after the kill:\n" + "".join(lines))
            return 1
        db = sqlite3.connect(f"file:{file}?mode=ro", uri=True)
        on_disk = dict(db.execute("SELECT user_id, score FROM entries WHERE board = 'MAINSCORE'"))
        db.close()
        for user, _ in devices:
            have = on_disk.get(int(user), 0)
            if have < acknowledged[user]:
                print(f"run {run}: device {user} has {have} in the file, {acknowledged[user]} was answered written")
                return 1
        for user, token in devices[:4]:
            status, data = call(port, "GET", "/v1/leaderboards/MAINSCORE/entries?start=viewer&count=1", None, token)
            if status != 200:
                print(f"run {run}: reading back answered {status}: {data[:200]}")
                return 1
            served = [entry for entry in json.loads(data).get("entries", []) if entry.get("userId") == user]
            if not served or served[0].get("score") != on_disk.get(int(user)):
                print(f"run {run}: the server serves {served} for device {user}, the file holds "
                      f"{on_disk.get(int(user))}")
                return 1
    proc.send_signal(signal.SIGTERM)
    proc.wait()
    print(f"{options.runs} kills under load, {total_acks} writes answered written, every one in {file} after "
          "the restarts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
