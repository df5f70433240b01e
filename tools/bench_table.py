"""Prints the table of tools/bench from Google Benchmark's JSON files: figure, median CPU time (a loaded
machine stretches wall time far more), goal."""
import json
import pathlib
import re
import sys

# Goals for the figures that have one: (pattern over the benchmark name, counter or "time", limit,
# "max" or "min"). The platform is a mobile headset several times slower per core than a desktop, so
# the goals leave that headroom.
GOALS = [
    (r"^BM_RaycastTurningBoard/engine", "time", 3.0, "max"),
    (r"^BM_RaycastAimingTargets/engine", "time", 3.0, "max"),
    (r"^BM_GameFrame$", "time", 17.0, "max"),
    (r"^BM_AutoplaySpeed", "game_s_per_wall_s", 574.0, "min"),
]


def rows(folder):
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        try:
            data = json.loads(path.read_text())
        except (OSError, ValueError):
            continue
        for bench in data.get("benchmarks", []):
            if bench.get("aggregate_name") != "median" and bench.get("run_type") == "aggregate":
                continue
            if bench.get("run_type") == "iteration" and any(
                b.get("aggregate_name") == "median" and b.get("run_name") == bench.get("run_name")
                for b in data["benchmarks"]
            ):
                continue
            name = bench.get("run_name", bench["name"])
            if bench.get("error_occurred"):
                yield name, "time", None, bench.get("unit", ""), bench.get("error_message", "error")
                continue
            yield name, "time", bench["cpu_time"], bench.get("time_unit", ""), ""
            for key, value in bench.items():
                if key in ("game_s_per_wall_s", "views_ms", "hit_rate"):
                    yield name, key, value, "", ""


def goal_for(name, figure):
    for pattern, counter, limit, sense in GOALS:
        if counter == figure and re.search(pattern, name):
            return limit, sense
    return None, None


def main():
    folder, save, against = sys.argv[1], sys.argv[2], sys.argv[3]
    table = list(rows(folder))
    previous = {}
    if against:
        for line in pathlib.Path(against).read_text().splitlines():
            name, figure, value = line.split("\t")[:3]
            previous[(name, figure)] = value
    if save:
        pathlib.Path(save).write_text(
            "".join(f"{n}\t{f}\t{v if v is not None else ''}\t{u}\n" for n, f, v, u, _ in table))
    header = ["figure", "median"] + (["against"] if against else []) + ["goal", ""]
    lines = [header]
    failed = 0
    for name, figure, value, unit, error in table:
        label = name if figure == "time" else f"{name} {figure}"
        if value is None:
            lines.append([label, error] + ([""] if against else []) + ["", "FAILED"])
            failed += 1
            continue
        shown = f"{value:.3g} {unit}".strip()
        limit, sense = goal_for(name, figure)
        verdict = ""
        goal = ""
        if limit is not None:
            goal = f"{'<' if sense == 'max' else '>'} {limit:g} {unit}".strip()
            ok = value < limit if sense == "max" else value > limit
            verdict = "ok" if ok else "MISSED"
        row = [label, shown]
        if against:
            old = previous.get((name, figure), "")
            row.append(f"{float(old):.3g} {unit}".strip() if old else "")
        lines.append(row + [goal, verdict])
    widths = [max(len(r[i]) for r in lines) for i in range(len(header))]
    for r in lines:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
