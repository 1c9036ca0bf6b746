#!/usr/bin/env python3
"""Runs scripts/check-layers over small source trees: each rule finds what breaks it and lets
pass what keeps it.

Usage: check_layers_test.py PATH_TO_CHECK_LAYERS
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

# (name, {file: text}, the words the finding carries, or None when the tree is clean)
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
]


class CheckLayersRules(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as src:
            for name, text in files.items():
                path = os.path.join(src, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            return subprocess.run([sys.executable, CHECK, "--bare", src], capture_output=True,
                text=True, check=False)

    def test_rules(self):
        for name, files, finding in CASES:
            with self.subTest(name):
                done = self.run_on(files)
                if finding is None:
                    self.assertEqual(done.returncode, 0, done.stdout)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertIn(finding, done.stdout)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
