#!/usr/bin/env python3
"""Runs scripts/check-link-layers over two small archives, a lower and an upper one: each kind
of arrow running back up is found, and a stack whose arrows all run down passes.

Usage: check_link_layers_test.py PATH_TO_CHECK_LINK_LAYERS CXX AR
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = CXX = AR = None

LOWER_CLASS = "struct Kit { static int lower(); static int upper(); };\n"

# (name, lower source, upper source, the words the finding carries, or None when it passes)
CASES = [
    ("the upper library defines a function the lower one declares",
        LOWER_CLASS + "int Kit::lower() { return 1; }\n",
        LOWER_CLASS + "int Kit::upper() { return Kit::lower() + 1; }\n",
        "libupper.a defines Kit::upper(), declared below it"),
    ("the lower library calls a function only the upper one defines",
        "int shown();\nint lower() { return shown(); }\n",
        "int shown() { return 2; }\n",
        "liblower.a needs shown(), which only libupper.a defines"),
    ("the upper library calls down and has its own class and inline functions",
        LOWER_CLASS + "int Kit::lower() { return 1; }\nint Kit::upper() { return 2; }\n"
            "inline int twice(int v) { return 2 * v; }\nint useTwice() { return twice(3); }\n",
        LOWER_CLASS + "inline int twice(int v) { return 2 * v; }\n"
            "struct View { int shown() const; };\n"
            "int View::shown() const { return twice(Kit::lower() + Kit::upper()); }\n",
        None),
]


class CheckLinkLayersRules(unittest.TestCase):
    def archive(self, folder, name, source):
        cpp = os.path.join(folder, name + ".cpp")
        obj = os.path.join(folder, name + ".o")
        lib = os.path.join(folder, "lib" + name + ".a")
        with open(cpp, "w", encoding="utf-8") as f:
            f.write(source)
        subprocess.run([CXX, "-c", "-O0", cpp, "-o", obj], check=True)
        subprocess.run([AR, "qc", lib, obj], check=True)
        return lib

    def test_rules(self):
        for name, lower, upper, finding in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([sys.executable, CHECK,
                    self.archive(folder, "lower", lower), self.archive(folder, "upper", upper)],
                    capture_output=True, text=True, check=False)
                if finding is None:
                    self.assertEqual(done.returncode, 0, done.stdout)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(finding, done.stdout)


if __name__ == "__main__":
    CHECK, CXX, AR = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
