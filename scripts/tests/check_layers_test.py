#!/usr/bin/env python3
"""check_layers.py on small trees of its own: each case one fault, or none."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layers.py")

FLOORS = "# lowest first\nlow\nhigh other\n"
README = "| floor | folders |\n|---|---|\n| 1 | `low/` |\n| 2 | `high/`, `other/` (apart) |\n"
SOUND = {
    "low/low.h": "#pragma once\n",
    "high/high.cpp": '#include "low/low.h"\n',
    "high/tests/high_test.cpp": '#include "low/testing/fake.h"\n#include "high/high.h"\n',
    "low/testing/fake.h": '#include "low/low.h"\n',
    "bench/bench.cpp": '#include "high/high.h"\n',
}

CASES = [
    # (what, files added to or replacing the sound tree, the fault's words or None)
    ("a sound tree", {}, None),
    ("a source folder on no floor", {"newroom/thing.cpp": '#include "low/low.h"\n'},
     "newroom/: a source folder on no floor"),
    ("a sub-folder of a room stands in the room", {"high/parts/part.cpp": '#include "low/low.h"\n'}, None),
    ("an include running up", {"low/low.cpp": '#include "high/high.h"\n'}, "a room above low"),
    ("an include across a floor", {"other/other.cpp": '#include "high/high.h"\n'}, "a room on its own floor"),
    ("a room that uses a testing folder", {"high/high.cpp": '#include "low/testing/fake.h"\n'},
     "which only tests may use"),
    ("a README whose table of floors differs", {"README.md": README.replace("`other/` ", "")},
     "README.md: the table of floors"),
]


def check(files):
    with tempfile.TemporaryDirectory() as root:
        tree = {"scripts/floors.txt": FLOORS, "README.md": README, **SOUND, **files}
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for what, files, fault in CASES:
            with self.subTest(what):
                result = check(files)
                if fault is None:
                    self.assertEqual((result.returncode, result.stdout), (0, ""))
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(fault, result.stdout)


if __name__ == "__main__":
    unittest.main()
