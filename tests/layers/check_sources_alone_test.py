#!/usr/bin/env python3
"""Runs scripts/check-sources-alone over a small project: a source that leans on another of its
unity batch, one that leans on the precompiled header and a header that leans on its includers
are found; with a branch point, only what the change can break is checked, since the last whole
check when one was recorded.

Usage: check_sources_alone_test.py PATH_TO_CHECK_SOURCES_ALONE CXX
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = CXX = None

FILES = {
    "src/text.h": "#pragma once\n#include <string>\nstd::string text();\n",
    "src/text.cpp": '#include "text.h"\nstd::string text() { return "a"; }\n',
    # Compiles only after text.cpp in their unity batch, which brought <string>.
    "src/name.cpp": "std::string name() { return \"b\"; }\n",
    # Compiles only with the precompiled header, which holds <vector>.
    "src/rows.cpp": "std::vector<int> rows() { return {}; }\n",
    # Compiles only after an include of <cstddef>.
    "src/size.h": "#pragma once\nstd::size_t size();\n",
    "src/whole.h": "#pragma once\n#include <cstddef>\nstd::size_t whole();\n",
}


class CheckSourcesAlone(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.scratch.name, "project")
        build = os.path.join(self.root, "build")
        os.makedirs(os.path.join(build, "Unity"))
        os.makedirs(os.path.join(self.root, "src"))
        for name, text in FILES.items():
            self.write(name, text)
        self.write(".gitignore", "build/\n")
        pch = os.path.join(build, "cmake_pch.hxx")
        self.write("build/cmake_pch.hxx", "#include <vector>\n")
        batch = os.path.join(build, "Unity", "unity_0_cxx.cxx")
        self.write("build/Unity/unity_0_cxx.cxx", "".join(
            '#include "%s"\n' % os.path.join(self.root, "src", n) for n in ("text.cpp", "name.cpp")))
        command = "%s -std=c++17 -Winvalid-pch -include %s -o out.o -c %%s" % (CXX, pch)
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump([{"directory": build, "command": command % batch, "file": batch},
                       {"directory": build, "file": os.path.join(self.root, "src", "rows.cpp"),
                        "command": command % os.path.join(self.root, "src", "rows.cpp")}], f)
        self.build = build
        subprocess.run(["git", "init", "-q"], cwd=self.root, check=True)
        self.commit("start")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *words):
        # The branch point comes from the small project's history, whatever the caller's.
        env = {k: v for k, v in os.environ.items() if k != "AUMIRA_CHANGES_BASE"}
        return subprocess.run([sys.executable, CHECK, self.build, "--root", self.root, *words],
                              capture_output=True, text=True, check=False, env=env)

    def failing(self, done):
        return sorted(line.split()[0] for line in done.stdout.splitlines()
                      if "does not compile on its own" in line)

    def test_every_source_and_lone_header(self):
        done = self.run_check()
        self.assertNotEqual(done.returncode, 0, done.stdout)
        self.assertEqual(self.failing(done), ["src/name.cpp", "src/rows.cpp", "src/size.h"])
        self.assertIn("2 of 5 files compile on their own", done.stdout)

    def test_since_a_revision_checks_what_the_change_can_break(self):
        # A source changed alone: the others, broken as they are, are not looked at.
        self.write("src/text.cpp", FILES["src/text.cpp"] + "// changed\n")
        done = self.run_check("--since", "HEAD")
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn("1 of 1 files", done.stdout)
        # A header that loses an include: it and the sources that include it.
        self.write("src/text.h", "#pragma once\nstd::string text();\n")
        done = self.run_check("--since", "HEAD")
        self.assertEqual(self.failing(done), ["src/text.cpp", "src/text.h"])

    def commit(self, message):
        for words in (["add", "."], ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q",
                                     "-m", message]):
            subprocess.run(["git", *words], cwd=self.root, check=True)

    def test_a_whole_check_is_recorded_and_later_checks_start_from_it(self):
        # Nothing is recorded while a source fails.
        self.assertNotEqual(self.run_check("--record").returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.root, ".ci")))
        self.write("src/name.cpp", "#include <string>\n" + FILES["src/name.cpp"])
        self.write("src/rows.cpp", "#include <vector>\n" + FILES["src/rows.cpp"])
        self.write("src/size.h", "#pragma once\n#include <cstddef>\nstd::size_t size();\n")
        self.commit("every source alone")
        done = self.run_check("--record")
        self.assertEqual(done.returncode, 0, done.stdout)
        self.commit("recorded")
        # Two changes later, the first breaks a source: the check from the branch point still
        # sees it, though the last commit changed nothing of it.
        self.write("src/name.cpp", FILES["src/name.cpp"])
        self.commit("breaks")
        self.write("src/whole.h", FILES["src/whole.h"] + "// later\n")
        self.commit("later")
        done = self.run_check("--since-branch-point")
        self.assertEqual(self.failing(done), ["src/name.cpp"])
        self.assertIn("1 of 2 files", done.stdout)


if __name__ == "__main__":
    CHECK, CXX = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main()
