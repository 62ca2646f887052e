#!/usr/bin/python3
"""The balance report over two levels and two seeds writes its files, and every row of its
table agrees with the runs played again one by one."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

RUNNER, SCRIPT = sys.argv[1], sys.argv[2]
TARGETS = {"campaign 1": ["--mode", "campaign", "--level", "1"],
           "football 1": ["--mode", "football", "--difficulty", "1"]}


def run_report(out):
    subprocess.run([sys.executable, SCRIPT, "--runner", RUNNER, "--seeds", "2", "--jobs", "2",
                    "--targets", ",".join(TARGETS), "--out", out], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "report.json")) as report:
        return json.load(report)


class BalanceReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.report = run_report(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_writes_json_table_and_chart(self):
        for name in ("report.json", "report.md", "chart.png"):
            path = os.path.join(self.folder.name, name)
            self.assertTrue(os.path.getsize(path) > 0, name)
        with open(os.path.join(self.folder.name, "chart.png"), "rb") as chart:
            self.assertEqual(chart.read(8), b"\x89PNG\r\n\x1a\n")
        with open(os.path.join(self.folder.name, "report.md")) as table:
            rows = [line for line in table if line.startswith("| ") and "Level" not in line]
        self.assertEqual([row.split("|")[1].strip() for row in rows], list(TARGETS))

    def test_rows_match_the_runs_played_alone(self):
        for entry in self.report["targets"]:
            self.assertEqual([run["seed"] for run in entry["runs"]], [1, 2])
            for run in entry["runs"]:
                alone = subprocess.run([RUNNER] + TARGETS[entry["name"]] +
                                       ["--seed", str(run["seed"])], stdout=subprocess.PIPE,
                                       text=True)
                summary = [line.split("summary: ")[1] for line in alone.stdout.splitlines()
                           if "summary: " in line][0]
                self.assertEqual(summary, run["result"], entry["name"])
            wins = sum(run["result"] == "win" for run in entry["runs"])
            self.assertEqual(entry["wins"], wins)
            self.assertAlmostEqual(entry["winRate"], wins / 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
