#!/usr/bin/env python3
"""Runs scripts/check-layers over small source trees: each rule finds what breaks it and lets
pass what keeps it; and over copies of the program's tree with one break added, which its lists
and ratchets catch. With a compiler given, the check reads the includes through it.

Usage: check_layers_test.py PATH_TO_CHECK_LAYERS [COMPILER]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = None
COMPILER = None

DIALOG_CLASS = "class AskDialog : public QDialog\n{\n};\n"
SHOWN = "#define SHOWN <presentation/widgets/beta/b.h>\n#include SHOWN\n"

# (name, {file: text}, the words the finding carries, or None when the tree is clean[, the
# check's further arguments])
CASES = [
    ("a feature includes another",
        {"presentation/widgets/alpha/a.cpp": '#include "presentation/widgets/beta/b.h"\n',
         "presentation/widgets/beta/b.h": ""},
        "the feature presentation/widgets/alpha/ includes the feature presentation/widgets/beta/"),
    ("a page folder includes another",
        {"presentation/pages/alpha/a.cpp": '#include "presentation/pages/beta/b.h"\n',
         "presentation/pages/beta/b.h": ""},
        "the feature presentation/pages/alpha/"),
    ("a feature includes the shared widgets, the kit and itself",
        {"presentation/widgets/alpha/a.cpp": '#include "presentation/widgets/shared/s.h"\n'
            '#include "presentation/kit/k.h"\n#include "presentation/widgets/alpha/c.h"\n',
         "presentation/widgets/shared/s.h": "", "presentation/kit/k.h": "",
         "presentation/widgets/alpha/c.h": ""},
        None),
    ("the shared widgets include a feature",
        {"presentation/widgets/shared/s.cpp": '#include "presentation/widgets/beta/b.h"\n',
         "presentation/widgets/beta/b.h": ""},
        "the shared widgets include the feature presentation/widgets/beta/"),
    ("a file right under widgets/ puts features together",
        {"presentation/widgets/top.cpp": '#include "presentation/widgets/beta/b.h"\n',
         "presentation/widgets/beta/b.h": ""},
        None),
    ("a page includes a widgets feature",
        {"presentation/pages/alpha/a.cpp": '#include "presentation/widgets/beta/b.h"\n',
         "presentation/widgets/beta/b.h": ""},
        None),
    ("a view reads the tenant through the global",
        {"presentation/widgets/alpha/a.cpp": "int t() { return currentClientId(); }\n"},
        "reads the signed-in session through a global"),
    ("a view reads the user through the global",
        {"presentation/pages/p.cpp": "auto id = Helper::connectedUser().id;\n"},
        "reads the signed-in session through a global"),
    ("a view reads the session of its container; a comment names the global",
        {"presentation/widgets/alpha/a.cpp": "// Helper::connectedUser() is not read here\n"
            'int t() { return m_container->signedInSession()->clientId(); }\n'
            'auto s = QStringLiteral("currentClientId()");\n'},
        None),
    ("the helpers below the views read the global",
        {"utils/helper_session.cpp": "int t() { return currentClientId(); }\n"},
        None),
    ("a message box opened by hand",
        {"presentation/pages/p.cpp": "auto* box = new QMessageBox(this);\nbox->open();\n"},
        "opens a dialog outside the dialog seam"),
    ("a dialog held by a pointer shown by hand",
        {"presentation/kit/k.cpp": "ColorPickerDialog* made = nullptr;\nmade->show();\n"},
        "opens a dialog outside the dialog seam"),
    ("a nested question",
        {"presentation/widgets/alpha/a.cpp": "QInputDialog::getText(this, t, l);\n"},
        "opens a dialog outside the dialog seam"),
    ("a dialog through the seam; a menu and a panel shown",
        {"presentation/widgets/alpha/a.cpp": "co_await openAndAwaitResult(dialog);\n"
            "openDialog(box);\nmenu->exec();\nm_linesBox->show();\n"},
        None),
    ("more hand-written guards than the ratchet allows",
        {"data/providers/p.cpp": "QPointer<P> self(this);\n" * 2000},
        "hand-written guards (QPointer to this), more than"),
    ("a record includes a service",
        {"data/models/m.h": '#include "data/services/s.h"\n', "data/services/s.h": ""},
        "records includes services"),
    # Includes count however they are spelt.
    ("a record includes a service in angle brackets",
        {"data/models/m.h": "#include <data/services/s.h>\n", "data/services/s.h": ""},
        "records includes services"),
    ("a feature includes another through a relative path",
        {"presentation/widgets/alpha/a.cpp": '#include "../beta/b.h"\n',
         "presentation/widgets/beta/b.h": ""},
        "the feature presentation/widgets/alpha/ includes the feature presentation/widgets/beta/"),
    # The record tabs' folders are features; the files right under record_tabs/ are their
    # shared pieces, but for the one that puts them together.
    ("a record tab includes another",
        {"presentation/widgets/record_tabs/billing/a.cpp":
            "#include <presentation/widgets/record_tabs/cases/b.h>\n",
         "presentation/widgets/record_tabs/cases/b.h": ""},
        "the feature presentation/widgets/record_tabs/billing/ includes the feature "
        "presentation/widgets/record_tabs/cases/"),
    ("another feature includes a record tab",
        {"presentation/widgets/record/a.cpp":
            '#include "presentation/widgets/record_tabs/cases/b.h"\n',
         "presentation/widgets/record_tabs/cases/b.h": ""},
        "the feature presentation/widgets/record/ includes the feature "
        "presentation/widgets/record_tabs/"),
    ("a record tab includes what puts the tabs together",
        {"presentation/widgets/record_tabs/cases/b.cpp":
            '#include "presentation/widgets/record_tabs/tabs.h"\n',
         "presentation/widgets/record_tabs/tabs.h":
            '#include "presentation/widgets/record_tabs/billing/a.h"\n',
         "presentation/widgets/record_tabs/billing/a.h": ""},
        "the feature presentation/widgets/record_tabs/cases/ includes the file that puts it"),
    ("record tabs include their shared pieces, which the tabs' shell puts together",
        {"presentation/widgets/record_tabs/cases/b.cpp":
            '#include "presentation/widgets/record_tabs/list_frame.h"\n',
         "presentation/widgets/record_tabs/billing/a.cpp":
            "#include <presentation/widgets/record_tabs/list_frame.h>\n",
         "presentation/widgets/record_tabs/list_frame.h": "",
         "presentation/widgets/record_tabs/tabs.cpp":
            '#include "presentation/widgets/record_tabs/billing/a.h"\n'
            '#include "presentation/widgets/record_tabs/cases/b.h"\n',
         "presentation/widgets/record_tabs/billing/a.h": "",
         "presentation/widgets/record_tabs/cases/b.h": ""},
        None),
    # The files right under widgets/ are the shell.
    ("a feature includes the shell",
        {"presentation/widgets/alpha/a.cpp": '#include "presentation/widgets/top.h"\n',
         "presentation/widgets/top.h": ""},
        "the feature presentation/widgets/alpha/ includes the shell"),
    ("the shared widgets include the shell",
        {"presentation/widgets/shared/s.cpp": "#include <presentation/widgets/top.h>\n",
         "presentation/widgets/top.h": ""},
        "the shared widgets include the shell"),
    # Every global that leads to the session.
    ("a holder reads the tenant through the global",
        {"data/providers/p.cpp": "int t() { return currentClientId(); }\n"},
        "reads the signed-in session through a global"),
    ("a view reads the root container of the environment",
        {"presentation/widgets/alpha/a.cpp":
            "auto* c = Environment::current().rootContainer();\n"},
        "reads the signed-in session through a global"),
    ("a view reads the root container of the environment it holds",
        {"presentation/widgets/alpha/a.cpp": "Environment& env = Environment::current();\n"
            "auto* c = env.rootContainer();\n"},
        "reads the signed-in session through a global"),
    ("a view reads the container's global reference",
        {"presentation/widgets/alpha/a.cpp": "auto* c = appContainerRef();\n"},
        "reads the signed-in session through a global"),
    ("a view reads the language through the helper",
        {"presentation/widgets/alpha/a.cpp": "auto l = Helper::language();\n"},
        "reads the signed-in session through a global"),
    ("a view translates through the helper",
        {"presentation/pages/p.cpp": "auto t = Helper::getTraduction(key);\n"},
        "reads the signed-in session through a global"),
    ("a view asks the helper for the export folder",
        {"presentation/widgets/alpha/a.cpp": "auto p = co_await getExportPath(name);\n"},
        "reads the signed-in session through a global"),
    ("a view reads the seams of the environment and the language of its container",
        {"presentation/widgets/alpha/a.cpp": "auto s = Environment::current().seams();\n"
            "auto l = m_container->language();\nauto c = m_start->rootContainer();\n"},
        None),
    # Dialogs are known by their type, however they are held.
    ("a dialog of the tree kept on the stack",
        {"presentation/widgets/alpha/ask_dialog.h": DIALOG_CLASS,
         "presentation/widgets/alpha/a.cpp": "AskDialog asker(this);\nasker.exec();\n"},
        "opens a dialog outside the dialog seam"),
    ("a dialog of the tree kept in a unique_ptr",
        {"presentation/widgets/alpha/ask_dialog.h": DIALOG_CLASS,
         "presentation/widgets/alpha/a.cpp":
            "auto made = std::make_unique<AskDialog>(this);\nmade->open();\n"},
        "opens a dialog outside the dialog seam"),
    ("a Qt dialog held by a member",
        {"presentation/widgets/alpha/a.h": "std::unique_ptr<QFileDialog> m_files;\n",
         "presentation/widgets/alpha/a.cpp": "m_files->show();\n"},
        "opens a dialog outside the dialog seam"),
    # The guards' ratchet comes down with the guards.
    ("fewer hand-written guards than the ratchet says",
        {"data/providers/p.cpp": "QPointer<P> self(this);\n" * 2},
        "fewer than the 3 of HAND_GUARDS_AT_MOST: lower it to 2", ["--guards-at-most", "3"]),
    ("as many hand-written guards as the ratchet says",
        {"data/providers/p.cpp": "QPointer<P> self(this);\n" * 2},
        None, ["--guards-at-most", "2"]),
    # Length.
    ("a source over 800 lines",
        {"presentation/kit/k.cpp": "int a;\n" * 801},
        "801 lines, more than 800"),
    ("a source of 800 lines",
        {"presentation/kit/k.cpp": "int a;\n" * 800},
        None),
]

# Includes that only the compiler sees (a macro names the file).
COMPILED_CASES = [
    ("a feature includes another through a macro",
        {"presentation/widgets/alpha/a.cpp": SHOWN, "presentation/widgets/beta/b.h": ""},
        "the feature presentation/widgets/alpha/ includes the feature presentation/widgets/beta/"),
]


# The program's own tree with one change: the lists of known exceptions and the ratchets hold it to
# what it is today (that it passes as it is, the check's own ctest entry says). (name, file under
# src/, (pattern, replacement) made once, the finding)
TREE_CASES = [
    ("a tree file grows past the limit", "presentation/widgets/agenda/rendez_vous_grid.cpp",
        (r"\Z", "\n" + "// one line more\n" * 800), "lines, more than 800: split it"),
    ("a listed session reader no longer reads it", "generated/s.cpp",
        (r"appContainerRef\(\)", "nullptr"),
        "is mended: take it off SESSION_READERS"),
    ("a hand-written guard goes", "presentation/kit/date_field.cpp",
        (r"QPointer<\w+> (\w+)\(this\)", r"auto* \1 = this"), "lower it to"),
    ("a feature includes the shell in angle brackets",
        "presentation/widgets/search/search_record_menu.cpp",
        (r"\A", "#include <presentation/widgets/right_sidebar_content.h>\n"),
        "includes the shell that puts the features together"),
]


class CheckLayersRules(unittest.TestCase):
    def run_on(self, files, further=()):
        with tempfile.TemporaryDirectory() as src:
            for name, text in files.items():
                path = os.path.join(src, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            compiler = ["--compiler", COMPILER] if COMPILER else []
            return subprocess.run([sys.executable, CHECK, "--bare", *compiler, *further, src],
                capture_output=True, text=True, check=False)

    def test_rules(self):
        cases = CASES + (COMPILED_CASES if COMPILER else [])
        for name, files, finding, *further in cases:
            with self.subTest(name):
                done = self.run_on(files, *further)
                if finding is None:
                    self.assertEqual(done.returncode, 0, done.stdout)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(finding, done.stdout)


class CheckLayersOnTheTree(unittest.TestCase):
    def test_tree(self):
        tree = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(CHECK))), "src")
        with tempfile.TemporaryDirectory() as scratch:
            for name, rel, (pattern, replacement), finding in TREE_CASES:
                with self.subTest(name):
                    copy = os.path.join(scratch, name.replace(" ", "_"), "src")
                    shutil.copytree(tree, copy)
                    path = os.path.join(copy, rel)
                    with open(path, encoding="utf-8") as f:
                        text, made = re.subn(pattern, replacement, f.read(), count=1)
                    self.assertEqual(made, 1, f"{rel} no longer holds {pattern}")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    done = subprocess.run([sys.executable, CHECK, copy], capture_output=True,
                        text=True, check=False)
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(finding, done.stdout)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    COMPILER = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
    unittest.main()
