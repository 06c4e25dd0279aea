#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The main window as a screen reader reads it over AT-SPI: every control has a name (the swatches
# their colour, the blend-type picture its type), Tab visits the controls in the design's order,
# and the picture's Press action steps the blend type.
#   screen_reader.py <lumiweft binary>
# Runs inside a D-Bus session (dbus-run-session) on an X server with a window manager.
import os
import re
import subprocess
import sys
import tempfile

import pyatspi

from atspi_kit import fail, find_application, walk, wait_for


def controls(application):
    return [(n.getRoleName(), n.name, n.description, n) for n in walk(application)]


def focused(application):
    for node in walk(application):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.name
    return None


def main():
    program = sys.argv[1]
    home = tempfile.mkdtemp(prefix="lumiweft-a11y-")
    env = dict(os.environ, XDG_CONFIG_HOME=home, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        application = wait_for("Lumiweft on the accessibility bus", lambda: find_application("Lumiweft"))
        wait_for("the main window's controls", lambda: any(c[1] == "Copy to Clipboard" for c in controls(application)))
        seen = controls(application)
        by_name = {name: (role, description, node) for role, name, description, node in seen}

        expected = {
            "Text": "text",
            "Scheme": "combo box",
            "Copy to Clipboard": "push button",
            "Add to schemes": "push button",
            "Remove from schemes": "push button",
            "Save settings": "push button",
            "Exit": "push button",
            "Color 1, #00FF00": "push button",
            "Color 2, #C0C0C0": "push button",
            "Color 3, #0000FF": "push button",
            "Color 4, #C0C0C0": "push button",
            "Blend type: two colors, Color 1 to Color 3": "push button",
            "Contrast": "label",
        }
        for name, role in expected.items():
            if name not in by_name:
                fail("no control named %r; the tree holds %r" % (name, sorted(n for _, n, _, _ in seen if n)))
            if by_name[name][0] != role:
                fail("%r is a %s, not a %s" % (name, by_name[name][0], role))
            if not by_name[name][1]:
                fail("%r has no description" % name)
        # Nothing in the toolbars is an unnamed filler any more.
        for role, name, _, node in seen:
            if role in ("push button", "filler") and not name and node.parent and node.parent.getRoleName() == "tool bar":
                fail("an unnamed %s in a toolbar, at %r" % (role, node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
        # The default colours (lime to blue) on black: the blue half falls below 4.5:1.
        if not re.fullmatch(r"Contrast 2\.\d\d:1, 1\d below 4\.5:1", by_name["Contrast"][1]):
            fail("contrast readout reads %r" % by_name["Contrast"][1])

        # Tab from the text box visits the controls in order, as the screen reader announces them.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumiweft$"],
                                capture_output=True, text=True, timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=20)
        wait_for("the text box to have the focus", lambda: focused(application) == "Text")
        order = ["Scheme", "Copy to Clipboard", "Add to schemes", "Remove from schemes", "Save settings", "Exit",
                 "Color 1, #00FF00", "Color 2, #C0C0C0", "Color 3, #0000FF", "Color 4, #C0C0C0",
                 "Blend type: two colors, Color 1 to Color 3"]
        for name in order:
            subprocess.run(["xdotool", "key", "--window", window, "Tab"], timeout=20)
            wait_for("the focus on %r (it is on %r)" % (name, focused(application)), lambda: focused(application) == name)

        # Space on the focused picture steps the type; so does the screen reader's Press action.
        subprocess.run(["xdotool", "key", "--window", window, "space"], timeout=20)
        wait_for("the picture to say fan out", lambda: focused(application) == "Blend type: fan out, Color 1 to Color 3 and Color 4")
        picture = [n for r, name, d, n in controls(application) if name.startswith("Blend type:")][0]
        action = picture.queryAction()
        names = [action.getName(k) for k in range(action.nActions)]
        if "Press" not in names:
            fail("the picture offers no Press action, only %r" % names)
        action.doAction(names.index("Press"))
        wait_for("the picture to say interleaved",
                 lambda: any(n.startswith("Blend type: interleaved") for _, n, _, _ in controls(application)))
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
    print("screen reader: every control named, focus order and actions as designed")


if __name__ == "__main__":
    main()
