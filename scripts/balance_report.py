#!/usr/bin/python3
"""Plays every level with the runner's bot over several seeds and reports how each one went.

For each target (campaign levels 1-15, free mode, football difficulties 1-3) and seed it runs
the headless runner in its own process, all cores busy, and reads the transcript: the result, the
game time of the result, the damage the player's car took. It writes report.json, report.md (a
table per target: win rate, median time, median damage, timeouts) and chart.png (win rate and
median time per target) to the output folder.
"""

import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys

RESULT_LINE = re.compile(r"^\[\s*([0-9.]+)\] result: (\w+)")
SUMMARY_LINE = re.compile(r"^\[\s*[0-9.]+\] summary: (win|loss|timeout)")
DAMAGE_LINE = re.compile(r"^\[\s*[0-9.]+\] damage: PlayerCars/\S+ (-?[0-9.]+) -> (-?[0-9.]+)")
GOALS_LINE = re.compile(r"^\[\s*[0-9.]+\] goal: player (\d+) - (\d+) AI")


def all_targets():
    targets = [{"name": "campaign %d" % level, "args": ["--mode", "campaign", "--level",
                                                        str(level)]}
               for level in range(1, 16)]
    targets.append({"name": "free mode", "args": ["--mode", "free"]})
    targets += [{"name": "football %d" % level, "args": ["--mode", "football", "--difficulty",
                                                         str(level)]}
                for level in (1, 2, 3)]
    return targets


def choose_targets(names):
    """`names` is a comma-separated list of target names such as "campaign 1,football 2"."""
    targets = all_targets()
    if not names:
        return targets
    wanted = [name.strip() for name in names.split(",") if name.strip()]
    by_name = {target["name"]: target for target in targets}
    unknown = [name for name in wanted if name not in by_name]
    if unknown:
        raise SystemExit("balance: unknown target(s): %s (known: %s)" %
                         (", ".join(unknown), ", ".join(by_name)))
    return [by_name[name] for name in wanted]


def read_transcript(text):
    """The outcome of one run from its transcript."""
    outcome = {"result": "error", "time": None, "damage": 0.0, "goalDifference": 0}
    for line in text.splitlines():
        match = RESULT_LINE.match(line)
        if match and outcome["time"] is None:
            outcome["time"] = float(match.group(1))
        match = DAMAGE_LINE.match(line)
        if match:
            outcome["damage"] += max(0.0, float(match.group(1)) - max(0.0, float(match.group(2))))
        match = GOALS_LINE.match(line)
        if match:
            outcome["goalDifference"] = int(match.group(1)) - int(match.group(2))
        match = SUMMARY_LINE.match(line)
        if match:
            outcome["result"] = match.group(1)
    outcome["damage"] = round(outcome["damage"], 1)
    return outcome


def play(runner, target, seed, extra):
    command = [runner] + target["args"] + ["--seed", str(seed)] + extra
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=600)
    outcome = read_transcript(done.stdout)
    outcome.update({"seed": seed, "exit": done.returncode})
    if done.returncode != 0 and outcome["result"] in ("win", "loss"):
        outcome["result"] = "error"
    if outcome["result"] == "error":
        outcome["message"] = (done.stderr.strip() or done.stdout.strip()[-300:])[-300:]
    return outcome


def median(values):
    return round(statistics.median(values), 2) if values else None


def summarise(target, runs):
    runs = sorted(runs, key=lambda run: run["seed"])
    decided = [run for run in runs if run["result"] in ("win", "loss")]
    wins = [run for run in runs if run["result"] == "win"]
    return {
        "name": target["name"],
        "runs": runs,
        "wins": len(wins),
        "losses": len(decided) - len(wins),
        "timeouts": sum(run["result"] == "timeout" for run in runs),
        "errors": sum(run["result"] == "error" for run in runs),
        "winRate": round(len(wins) / len(runs), 3) if runs else 0.0,
        "medianTime": median([run["time"] for run in decided if run["time"] is not None]),
        "medianDamage": median([run["damage"] for run in decided]),
        "meanGoalDifference": round(statistics.mean(
            [run["goalDifference"] for run in decided]), 2) if decided else None,
    }


def markdown(report):
    rows = ["| Level | Runs | Win rate | Median time to result (s) | Median damage taken "
            "| Goal difference | Timeouts | Errors |",
            "|---|---|---|---|---|---|---|---|"]
    for entry in report["targets"]:
        football = entry["name"].startswith("football")
        rows.append("| %s | %d | %.0f %% | %s | %s | %s | %d | %d |" % (
            entry["name"], len(entry["runs"]), 100 * entry["winRate"],
            "-" if entry["medianTime"] is None else "%.1f" % entry["medianTime"],
            "-" if entry["medianDamage"] is None else "%.1f" % entry["medianDamage"],
            "%+.1f" % entry["meanGoalDifference"]
            if football and entry["meanGoalDifference"] is not None else "-",
            entry["timeouts"], entry["errors"]))
    return "\n".join(rows) + "\n"


def chart(report, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    names = [entry["name"] for entry in report["targets"]]
    rates = [100 * entry["winRate"] for entry in report["targets"]]
    times = [float("nan") if entry["medianTime"] is None else entry["medianTime"]
             for entry in report["targets"]]
    figure, rate_axis = plt.subplots(figsize=(max(6, 0.55 * len(names) + 2), 4.5))
    positions = range(len(names))
    rate_axis.bar(positions, rates, color="#4c78a8", label="win rate")
    rate_axis.set_ylabel("win rate (%)")
    rate_axis.set_ylim(0, 105)
    rate_axis.set_xticks(list(positions))
    rate_axis.set_xticklabels(names, rotation=60, ha="right")
    time_axis = rate_axis.twinx()
    time_axis.plot(list(positions), times, color="#f58518", marker="o",
                   label="median time to result")
    time_axis.set_ylabel("median time to result (s)")
    time_axis.set_ylim(bottom=0)
    rate_axis.set_title("Bot results per level over %d seed(s)" % report["seeds"])
    handles = rate_axis.get_legend_handles_labels()
    more = time_axis.get_legend_handles_labels()
    rate_axis.legend(handles[0] + more[0], handles[1] + more[1], loc="best")
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runner", required=True, help="the headless runner binary")
    parser.add_argument("--seeds", type=int, default=8, help="seeds 1..N per target (default 8)")
    parser.add_argument("--targets", default="",
                        help='comma-separated, e.g. "campaign 1,free mode,football 2" '
                             "(default: every level)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--out", default="build/balance", help="output folder")
    parser.add_argument("--no-chart", action="store_true", help="skip chart.png")
    parser.add_argument("runner_args", nargs="*", help="passed to every run (after --)")
    options = parser.parse_args()
    if not 1 <= options.seeds <= 10000:
        raise SystemExit("balance: --seeds must be 1..10000")
    if not 1 <= options.jobs <= 512:
        raise SystemExit("balance: --jobs must be 1..512")

    targets = choose_targets(options.targets)
    work = [(target, seed) for target in targets for seed in range(1, options.seeds + 1)]
    results = {target["name"]: [] for target in targets}
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        futures = {pool.submit(play, options.runner, target, seed, options.runner_args): target
                   for target, seed in work}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            results[futures[future]["name"]].append(future.result())
            sys.stderr.write("\rbalance: %d/%d runs" % (done, len(work)))
            sys.stderr.flush()
    sys.stderr.write("\n")

    report = {"seeds": options.seeds, "targets": [summarise(target, results[target["name"]])
                                                  for target in targets]}
    os.makedirs(options.out, exist_ok=True)
    with open(os.path.join(options.out, "report.json"), "w") as out:
        json.dump(report, out, indent=1)
    table = markdown(report)
    with open(os.path.join(options.out, "report.md"), "w") as out:
        out.write(table)
    if not options.no_chart:
        chart(report, os.path.join(options.out, "chart.png"))
    sys.stdout.write(table)
    return 0


if __name__ == "__main__":
    sys.exit(main())
