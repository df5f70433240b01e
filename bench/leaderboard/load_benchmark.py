#!/usr/bin/env python3
"""Load benchmark of ringshot-leaderboard beside redis-server, in one run.

Seeds a board of --entries entries straight into the store (SQLite file, or a throw-away PostgreSQL
cluster), starts one server with the rate limits off, and drives it with wrk at 1, 16 and 64
connections, kept alive and with a new connection per request, for writes (POST entries) and pages
(GET entries around the viewer). redis-benchmark runs ZADD and ZREVRANK on a sorted set of the same size
at the same concurrency. Prints req/s, p50 and p99 per row and the ratio to redis; for writes also the ratio
to a second redis that syncs its append-only file before it answers (appendfsync always), since every
write the leaderboard acknowledges is on disk.

Runs on demand (not in CI):  bench/leaderboard/load_benchmark.py --build build/release [--store postgres]
"""
import argparse
import csv
import hashlib
import io
import os
import random
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

BOARD = "MAINSCORE"
WRITERS = 1000  # seeded users whose tokens the load knows


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, seconds=300, process=None):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if process and process.poll() is not None:
            raise SystemExit(f"the process meant to listen on port {port} ended (code {process.returncode})")
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"nothing listens on port {port}")


def token(i):
    return hashlib.sha256(f"bench-device-{i}".encode()).hexdigest()


def seed_rows(entries):
    rng = random.Random(7)
    for i in range(1, entries + 1):
        token_hash = hashlib.sha256(token(i).encode()).hexdigest() if i <= WRITERS else "0" * 64
        # Scores from a range smaller than the board: ties are common, as on a real board.
        yield i, f"p{i}", token_hash, rng.randrange(entries // 4 + 1), 1_700_000_000_000 + rng.randrange(10**9)


class Postgres:
    def __init__(self, folder):
        binaries = sorted(os.listdir("/usr/lib/postgresql"))[-1]
        self.bin = f"/usr/lib/postgresql/{binaries}/bin"
        self.data = os.path.join(folder, "pg")
        self.port = free_port()
        self.prefix = ["runuser", "-u", "nobody", "--"] if os.geteuid() == 0 else []
        os.makedirs(self.data)
        if self.prefix:
            shutil.chown(folder, "nobody")
            shutil.chown(self.data, "nobody")
        subprocess.run(self.prefix + [f"{self.bin}/initdb", "-D", self.data, "-U", "bench", "-A", "trust"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(self.prefix + [f"{self.bin}/pg_ctl", "-D", self.data, "-l", os.path.join(self.data, "log"),
                                      "-o", f"-p {self.port} -k {self.data} -h 127.0.0.1 -c max_connections=200",
                                      "-w", "start"], check=True, stdout=subprocess.DEVNULL)
        self.conninfo = f"host=127.0.0.1 port={self.port} user=bench dbname=postgres"

    def psql(self, sql, data=None):
        subprocess.run(["psql", "-q", "-v", "ON_ERROR_STOP=1", self.conninfo, "-c", sql], input=data,
                       check=True, stdout=subprocess.DEVNULL)

    def stop(self):
        subprocess.run(self.prefix + [f"{self.bin}/pg_ctl", "-D", self.data, "-m", "fast", "stop"],
                       stdout=subprocess.DEVNULL)


def start_server(binary, store_args, folder, threads, io_threads):
    port = free_port()
    log = open(os.path.join(folder, "server.log"), "ab")
    process = subprocess.Popen([binary, "--port", str(port), *store_args, "--write-rate", "0", "--read-rate", "0",
                                "--max-connections", "4096", "--max-connections-per-address", "4096",
                                "--threads", str(threads), "--io-threads", str(io_threads)],
                               stdout=log, stderr=log)
    try:
        wait_port(port, process=process)
    except SystemExit:
        sys.stderr.write(open(os.path.join(folder, "server.log")).read())
        raise
    return process, port


def seed(args, binary, folder):
    started = time.time()
    if args.store == "sqlite":
        path = os.path.join(folder, "board.sqlite")
        store_args = ["--sqlite", path]
        server, _ = start_server(binary, store_args, folder, 1, 1)  # creates the tables
        server.terminate()
        server.wait()
        db = sqlite3.connect(path)
        db.execute("PRAGMA synchronous=OFF")
        with db:
            rows = list(seed_rows(args.entries))
            db.executemany("INSERT INTO users(id, display_name, token_hash, created_ms) VALUES(?,?,?,0)",
                           ((r[0], r[1], r[2]) for r in rows))
            db.executemany("INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES(?,?,?,x'',?)",
                           ((BOARD, r[0], r[3], r[4]) for r in rows))
        db.close()
        # The seed was written without syncing: put it on disk now, or the server's first checkpoint pays
        # for flushing the whole board and the first writes measured wait for it.
        os.sync()
        postgres = None
    else:
        postgres = Postgres(folder)
        store_args = ["--postgres", postgres.conninfo, "--connections", str(args.pg_connections)]
        server, _ = start_server(binary, store_args, folder, 1, 1)
        server.terminate()
        server.wait()
        users, entries = io.StringIO(), io.StringIO()
        for r in seed_rows(args.entries):
            users.write(f"{r[0]}\t{r[1]}\t{r[2]}\t0\n")
            entries.write(f"{BOARD}\t{r[0]}\t{r[3]}\t\\\\x\t{r[4]}\n")
        # Without the score-count trigger; dropping the counts makes the server fill them in at start, as
        # for a database from before them.
        postgres.psql("ALTER TABLE entries DISABLE TRIGGER entries_buckets")
        postgres.psql("COPY users(id, display_name, token_hash, created_ms) FROM STDIN",
                      users.getvalue().encode())
        postgres.psql("COPY entries(board, user_id, score, extra, updated_ms) FROM STDIN", entries.getvalue().encode())
        postgres.psql("ALTER TABLE entries ENABLE TRIGGER entries_buckets")
        postgres.psql("DROP TABLE entry_buckets")
        postgres.psql(f"SELECT setval(pg_get_serial_sequence('users', 'id'), {args.entries})")
        postgres.psql("ANALYZE")
    print(f"seeded {args.entries} entries into {args.store} in {time.time() - started:.1f} s", flush=True)
    return store_args, postgres


def wrk_script(folder, operation, keep_alive):
    credentials = ", ".join(f'"{i}:{token(i)}"' for i in range(1, WRITERS + 1))
    connection = "" if keep_alive else 'headers["Connection"] = "close"'
    if operation == "write":
        body = ('local body = string.format(\'{"score":%d,"extraData":"","forceUpdate":true}\', '
                'math.random(0, 1000000))\n    headers["Content-Type"] = "application/json"\n'
                f'    return wrk.format("POST", "/v1/leaderboards/{BOARD}/entries", headers, body)')
    else:
        body = f'return wrk.format("GET", "/v1/leaderboards/{BOARD}/entries?start=viewer&count=10", headers)'
    path = os.path.join(folder, f"{operation}-{int(keep_alive)}.lua")
    with open(path, "w") as f:
        f.write(f"""local users = {{{credentials}}}
local statuses = {{}}
math.randomseed(os.time() + tonumber(tostring({{}}):sub(8), 16))
request = function()
    local headers = {{}}
    headers["Authorization"] = "Bearer " .. users[math.random(#users)]
    {connection}
    {body}
end
response = function(status) statuses[status] = (statuses[status] or 0) + 1 end
""")
    return path


def run_wrk(port, script, connections, seconds):
    threads = min(connections, 4)
    out = subprocess.run(["wrk", "-t", str(threads), "-c", str(connections), "-d", f"{seconds}s", "--latency",
                          "-s", script, f"http://127.0.0.1:{port}"], capture_output=True, text=True).stdout

    def latency(label):
        m = re.search(rf"^\s*{label}%\s+([\d.]+)(us|ms|s)\s*$", out, re.M)
        if not m:
            return float("nan")
        return float(m.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)]

    rps = re.search(r"Requests/sec:\s+([\d.]+)", out)
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    socket_errors = re.search(r"Socket errors: (.*)", out)
    return {"rps": float(rps.group(1)) if rps else 0.0, "p50": latency("50"), "p99": latency("99"),
            "errors": (int(errors.group(1)) if errors else 0), "socket": socket_errors.group(1) if socket_errors else ""}


def run_redis(port, command, connections, requests, keep_alive):
    out = subprocess.run(["redis-benchmark", "-p", str(port), "-c", str(connections), "-n", str(requests),
                          "-r", "1000000", "-k", "1" if keep_alive else "0", "--csv", *command],
                         capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    row = rows[-1]
    return {"rps": float(row["rps"]), "p50": float(row["p50_latency_ms"]), "p99": float(row["p99_latency_ms"])}


def start_redis(folder, name, persistence, entries):
    """A redis-server on a free port with a sorted set of `entries` members, as the board is seeded."""
    port = free_port()
    data = os.path.join(folder, f"redis-{name}")
    os.makedirs(data)
    process = subprocess.Popen(["redis-server", "--port", str(port), "--dir", data, "--save", "", "--appendonly", "no",
                                *persistence], stdout=subprocess.DEVNULL)
    wait_port(port, process=process)
    # Seeded with syncing left to the system, then switched back to what the run measures.
    if persistence:
        subprocess.run(["redis-cli", "-p", str(port), "CONFIG", "SET", "appendfsync", "no"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["redis-benchmark", "-p", str(port), "-P", "100", "-n", str(entries), "-r", str(entries), "-q",
                    "ZADD", "board", "__rand_int__", "member:__rand_int__"], check=True, stdout=subprocess.DEVNULL)
    if persistence:
        subprocess.run(["redis-cli", "-p", str(port), "CONFIG", "SET", "appendfsync", "always"], check=True,
                       stdout=subprocess.DEVNULL)
        os.sync()
    return port, process


def main():
    # Stopped by a signal, the run still takes its servers down (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release", help="build tree holding ringshot-leaderboard")
    parser.add_argument("--store", choices=["sqlite", "postgres"], default="sqlite")
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--seconds", type=int, default=5, help="length of each wrk run")
    parser.add_argument("--threads", type=int, default=8, help="server request threads")
    parser.add_argument("--io-threads", type=int, default=4, help="server I/O threads")
    parser.add_argument("--pg-connections", type=int, default=16)
    parser.add_argument("--connections", default="1,16,64")
    parser.add_argument("--operations", default="write,page")
    parser.add_argument("--server", help="ringshot-leaderboard binary (default: the one in --build)")
    args = parser.parse_args()
    binary = args.server or os.path.join(args.build, "src/leaderboard/ringshot-leaderboard")
    for tool in ("wrk", "redis-server", "redis-benchmark"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is not installed")
    folder = tempfile.mkdtemp(prefix="leaderboard-load-")
    os.chmod(folder, 0o755)
    postgres = server = redis = durable_redis = None
    try:
        store_args, postgres = seed(args, binary, folder)
        started = time.time()
        server, port = start_server(binary, store_args, folder, args.threads, args.io_threads)
        print(f"server up in {time.time() - started:.1f} s (threads {args.threads}, io threads {args.io_threads}, "
              f"rate limits off); machine: {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}", flush=True)
        # Two redis servers: one in memory only, the usual comparison, and one that syncs its append-only file
        # before it answers a write ("appendfsync always"), as every acknowledged write of ours is on disk.
        redis_port, redis = start_redis(folder, "memory", [], args.entries)
        durable_port, durable_redis = start_redis(folder, "durable", ["--appendonly", "yes", "--appendfsync", "always"],
                                                  args.entries)
        header = (f"{'operation':<7} {'conns':>5} {'conn':<10} {'req/s':>9} {'p50 ms':>7} {'p99 ms':>7} {'errors':>6} "
                  f"| {'redis':<9} {'req/s':>9} {'p50 ms':>7} {'p99 ms':>7} | ratio "
                  f"| {'durable':<9} {'req/s':>9} {'p99 ms':>7} | ratio")
        print(header)
        print("-" * len(header))
        for operation, redis_command in (("write", ["ZADD", "board", "__rand_int__", "member:__rand_int__"]),
                                         ("page", ["ZREVRANK", "board", "member:__rand_int__"])):
            if operation not in args.operations.split(","):
                continue
            for keep_alive in (True, False):
                script = wrk_script(folder, operation, keep_alive)
                # A short unmeasured run first: the server's caches and pools are filled as they would be
                # on a server that has been up for a while.
                run_wrk(port, script, max(int(c) for c in args.connections.split(",")), 1)
                for connections in (int(c) for c in args.connections.split(",")):
                    ours = run_wrk(port, script, connections, args.seconds)
                    requests = max(20000, int(ours["rps"] * args.seconds * 4))
                    theirs = run_redis(redis_port, redis_command, connections, min(requests, 2_000_000), keep_alive)
                    ratio = ours["rps"] / theirs["rps"] if theirs["rps"] else float("nan")
                    errors = str(ours["errors"]) + ("*" if ours["socket"] else "")
                    line = (f"{operation:<7} {connections:>5} {'keep-alive' if keep_alive else 'new':<10} "
                            f"{ours['rps']:>9.0f} {ours['p50']:>7.2f} {ours['p99']:>7.2f} {errors:>6} "
                            f"| {redis_command[0]:<9} {theirs['rps']:>9.0f} {theirs['p50']:>7.2f} {theirs['p99']:>7.2f} "
                            f"| {ratio:5.0%}")
                    if operation == "write":
                        synced = run_redis(durable_port, redis_command, connections,
                                           min(max(5000, int(ours["rps"] * args.seconds)), 500_000), keep_alive)
                        line += (f" | {redis_command[0]:<9} {synced['rps']:>9.0f} {synced['p99']:>7.2f} "
                                 f"| {ours['rps'] / synced['rps'] if synced['rps'] else float('nan'):5.0%}")
                    print(line, flush=True)
                    if ours["socket"]:
                        print(f"        socket errors: {ours['socket']}")
    finally:
        for process in (server, redis, durable_redis):
            if process:
                process.terminate()
                process.wait()
        if postgres:
            postgres.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
