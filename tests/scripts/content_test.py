#!/usr/bin/python3
"""The committed content is what the generator writes: scripts/make_content.py run into a
temporary folder gives every JSON file under content/, byte for byte, and no other."""

import difflib
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv[1]
CONTENT = os.path.join(SOURCE, "content")


def json_files(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(".json"):
                found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def read(path):
    with open(path, encoding="utf-8") as text:
        return text.read()


class ContentTest(unittest.TestCase):
    def test_committed_content_is_the_generated_content(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_content.py"),
                            "--out", out], check=True)
            generated, committed = json_files(out), json_files(CONTENT)
            self.assertEqual(sorted(generated - committed), [],
                             "generated but not committed: run scripts/make_content.py")
            self.assertEqual(sorted(committed - generated), [],
                             "committed JSON the generator no longer writes")
            for name in sorted(generated):
                fresh, kept = read(os.path.join(out, name)), read(os.path.join(CONTENT, name))
                if fresh != kept:
                    diff = difflib.unified_diff(kept.splitlines(), fresh.splitlines(),
                                                "content/" + name, "generated", lineterm="", n=1)
                    self.fail("content/%s differs from the generator's output "
                              "(run scripts/make_content.py):\n%s"
                              % (name, "\n".join(list(diff)[:40])))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
