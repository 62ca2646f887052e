#!/usr/bin/env python3
"""Prints the engine's performance goals against a Google Benchmark JSON file.

Every figure is a ratio (or a cost) measured inside one benchmark run, so the machine's load falls
on both sides of a comparison alike. A row whose benchmark was not run (a filter left it out)
says so instead of failing.

    scripts/bench_table.py build/bench.json
"""

import json
import sys


def plain_name(name):
    """The name without the run options Google Benchmark appends (/real_time, /iterations:3)."""
    options = ("real_time", "iterations:", "repeats:", "min_time:", "threads:")
    return "/".join(part for part in name.split("/") if not part.startswith(options))


def load(path):
    with open(path, encoding="utf-8") as file:
        report = json.load(file)
    runs = {}
    for run in report.get("benchmarks", []):
        # With repetitions, the median stands for the benchmark; single runs stand for themselves.
        aggregate = run.get("aggregate_name")
        if aggregate not in (None, "median"):
            continue
        name = plain_name(run.get("run_name", run["name"]))
        if aggregate is None and name in runs:
            continue
        runs[name] = run
    return runs


def counter(runs, name, key):
    run = runs.get(name)
    if run is None or key not in run:
        return None
    return float(run[key])


def milliseconds(runs, name):
    run = runs.get(name)
    if run is None:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    return float(run["real_time"]) * scale


def ratio_of(a, b):
    return None if a is None or b is None or b == 0 else a / b


class Row:
    def __init__(self, figure, values, unit, goal, shown=None):
        self.figure = figure
        self.values = values  # each must be at most goal
        self.unit = unit
        self.goal = goal
        self.shown = shown  # what to print instead of the values, when given

    def measured(self):
        if any(value is None for value in self.values):
            return "not run"
        if self.shown is not None:
            return self.shown
        return " / ".join(f"{value:.2f}{self.unit}" for value in self.values)

    def met(self):
        if self.goal is None or any(value is None for value in self.values):
            return "-"
        return "yes" if all(value <= self.goal for value in self.values) else "no"


def rows(runs):
    frame = [counter(runs, f"BM_StepVersusRawBullet_{world}", "ratio")
             for world in ("Campaign", "CampaignAllHunting", "Football")]
    teardown_ms = {count: milliseconds(runs, f"BM_SceneTeardownWithColliders/{count}")
                   for count in (1000, 10000, 100000)}
    teardown = {count: None if ms is None else ms * 1e6 / count
                for count, ms in teardown_ms.items()}
    spread = ratio_of(teardown[100000], teardown[1000])
    cold = {count: counter(runs, f"BM_SceneTeardownWithColliders/{count}", "ns_per_object_cold")
            for count in (1000, 10000, 100000)}
    cold_spread = ratio_of(cold[100000], cold[1000])
    largest = "BM_SceneTeardownWithColliders/100000"
    bullet_bytes = counter(runs, largest, "bullet_bytes")
    cache_bytes = counter(runs, largest, "cache_bytes")
    overflow = ratio_of(bullet_bytes, cache_bytes)
    worlds = ("Campaign", "CampaignAllHunting", "Football")
    shares = {key: [counter(runs, f"BM_StepVersusRawBullet_{world}", key) for world in worlds]
              for key in ("bullet_share", "game_logic_share", "engine_share")}
    floor = [None if None in (bullet, logic) else bullet + logic
             for bullet, logic in zip(shares["bullet_share"], shares["game_logic_share"])]
    startup = counter(runs, "BM_StartUpCampaignLevel1", "first_frame_ms")
    total = counter(runs, "BM_StartUpCampaignLevel1", "total_ms")
    static = counter(runs, "BM_StaticCollidersPerStep", "ns_per_static")
    cars = "BM_PerCarCostTwoVersusTwoHundredAiCars"
    car_ratio = counter(runs, cars, "ratio")
    per_car = [counter(runs, cars, "us_per_car_2"), counter(runs, cars, "us_per_car_200")]
    return [
        # Three decimals: the goal is within a few thousandths of what is measured.
        Row("whole frame / raw Bullet step (campaign, all hunting, football)", frame, "x", 1.03,
            None if None in frame else " / ".join(f"{value:.3f}x" for value in frame)),
        Row("  of it, the game's driving logic / the engine's own part",
            shares["game_logic_share"] + shares["engine_share"], "", None,
            None if None in shares["game_logic_share"] + shares["engine_share"] else
            " / ".join(f"{logic:.3f}" for logic in shares["game_logic_share"]) + ", " +
            " / ".join(f"{engine:.3f}" for engine in shares["engine_share"])),
        # What the frame would cost if the engine cost nothing: Bullet's own step inside our
        # frame (dearer than the raw one when the cars are driven) plus the game's driving rules.
        Row("  with a zero-cost engine (Bullet in our frame + driving logic)", floor, "x", None,
            None if None in floor else " / ".join(f"{value:.3f}x" for value in floor)),
        # A difference of two timings: below zero it is noise around nothing.
        Row("per static collider per step, 100,000 unmoved", [static], " ns", 2.0,
            None if static is None else
            f"{static:.2f} ns" + (" (below zero: within the noise)" if static < 0 else "")),
        Row("scene teardown, 100,000 objects with colliders", [teardown_ms[100000]], " ms", 30.0),
        Row("  per object at 100,000 / at 1,000 (linear)", [spread], "x", 1.2,
            None if spread is None else
            f"{spread:.2f}x ({teardown[1000]:.0f} -> {teardown[100000]:.0f} ns)"),
        Row("  the same with the caches emptied before each teardown", [cold_spread], "x", 1.2,
            None if cold_spread is None else
            f"{cold_spread:.2f}x ({cold[1000]:.0f} -> {cold[100000]:.0f} ns)"),
        # Why the warm spread cannot be flat: at 100,000 posts Bullet's own objects alone
        # overflow the last-level cache, so that teardown reads them from memory whatever we do.
        Row("  Bullet's own objects at 100,000 / last-level cache", [overflow], "x", None,
            None if overflow is None else
            f"{overflow:.2f}x ({bullet_bytes / 1e6:.1f} MB / {cache_bytes / 1048576:.0f} MiB)"),
        Row("start-up to the first frame of campaign level 1", [startup], " ms", 5.0),
        Row("  the whole level-1 bot run", [total], " ms", 12.0),
        Row("update walk, 8 interleaved types / loop sorted by type", [
            counter(runs, "BM_UpdateWalkInterleavedTypesVersusSortedLoop", "ratio")], "x", 1.5),
        Row("sequence resume / raw coroutine resume (1,000 sequences)", [
            counter(runs, "BM_SequenceResumeVersusRawCoroutine", "ratio")], "x", 1.5),
        Row("cached store read / unordered_map with a string_view hash", [
            counter(runs, "BM_StoreReadVersusUnorderedMap", "ratio")], "x", 1.1),
        Row("cost per car per frame, 2 -> 200 AI cars", [car_ratio], "x", 1.2,
            None if None in per_car or car_ratio is None else
            f"{car_ratio:.2f}x ({per_car[0]:.2f} -> {per_car[1]:.2f} us)"),
    ]


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        runs = load(argv[1])
    except (OSError, ValueError, KeyError) as error:
        print(f"bench_table: cannot read {argv[1]}: {error}", file=sys.stderr)
        return 1
    table = rows(runs)
    width = max(len(row.figure) for row in table)
    print(f"| {'Figure'.ljust(width)} | Measured | Goal | Met |")
    print(f"|{'-' * (width + 2)}|---|---|---|")
    for row in table:
        goal = "-" if row.goal is None else f"<= {row.goal:g}{row.unit}"
        print(f"| {row.figure.ljust(width)} | {row.measured()} | {goal} | {row.met()} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
