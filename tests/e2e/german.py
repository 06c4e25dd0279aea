#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program started under a German locale (LANG=de_DE.UTF-8, as a German desktop session
# sets it) shows its menus and controls in German, read over AT-SPI as a screen reader reads
# them; under LANG=C.UTF-8 the same program speaks English. What the program writes does not
# follow the locale: the settings file saved on exit is byte for byte the one the English run
# saves, and lumiweft-export prints the same bytes under either locale.
#   german.py <lumiweft binary> <lumiweft-export binary>
# Runs inside a D-Bus session (dbus-run-session) on an X server with a window manager.
import os
import subprocess
import sys
import tempfile

import pyatspi

from atspi_kit import fail, find_application, walk, wait_for


def locale_environment(lang):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env["LANG"] = lang
    return env


def run_program(program, lang, expect_menus, expect_controls):
    """Starts the program under lang, checks what it shows, exits with Ctrl+X; the saved file."""
    home = tempfile.mkdtemp(prefix="lumiweft-l10n-")
    os.makedirs(os.path.join(home, "Quillmere"))
    ini = os.path.join(home, "Quillmere", "Lumiweft.ini")
    with open(ini, "w") as f:
        f.write("[SETTINGS]\nSAVEONEXIT=1\nNOSHOW=1\nFONTSIZE=12\nTEXT=\"Grüße, 1.5 und 2,5\"\n")
    env = dict(locale_environment(lang), XDG_CONFIG_HOME=home, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        application = wait_for("Lumiweft on the accessibility bus", lambda: find_application("Lumiweft"))
        wait_for("the main window's controls under " + lang,
                 lambda: expect_controls[0] in [n.name for n in walk(application)])
        nodes = list(walk(application))
        menus = [n.name for n in nodes if n.parent is not None and n.parent.getRoleName() == "menu bar"]
        if menus != expect_menus:
            fail("under %s the menu bar reads %r, not %r" % (lang, menus, expect_menus))
        names = {n.name for n in nodes}
        for name in expect_controls:
            if name not in names:
                fail("under %s nothing is named %r; the tree holds %r" % (lang, name, sorted(n for n in names if n)))

        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumiweft$"],
                                capture_output=True, text=True, timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=20)
        wait_for("the text box to have the focus under " + lang, lambda: any(
            n.name == "Text" and n.getState().contains(pyatspi.STATE_FOCUSED) for n in walk(application)))
        subprocess.run(["xdotool", "key", "ctrl+x"], timeout=20)
        try:
            status = process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("under %s the program did not end after Ctrl+X" % lang)
        if status != 0:
            fail("under %s the program ended with %d: %s" % (lang, status, process.stderr.read().decode()))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    with open(ini, "rb") as f:
        return f.read()


def main():
    program, export = sys.argv[1], sys.argv[2]
    german = run_program(program, "de_DE.UTF-8", ["Lumiweft", "Ansicht", "Hilfe"],
                         ["In die Zwischenablage kopieren", "Beenden", "Einstellungen beim Beenden speichern",
                          "Hintergrund...", "Ausgabeformat", "FONT-Elemente (HTML)", "Farbsehen", "Farbe 1, #00FF00", "Kontrast"])
    english = run_program(program, "C.UTF-8", ["Lumiweft", "View", "Help"],
                          ["Copy to clipboard", "Copy to Clipboard", "Exit", "Save Settings on Exit",
                           "Background...", "Output Format", "FONT Elements (HTML)", "Colour Vision", "Color 1, #00FF00", "Contrast"])
    if german != english:
        fail("the settings saved under German differ from those saved under English:\n%s\n---\n%s"
             % (german.decode(), english.decode()))

    cases = [
        ["--text", "Grüße 1,5", "--font-size", "12", "--include-font", "--document"],
        ["--text", "Hi", "--background", "#FFFFFF", "--min-contrast", "4.5"],
        ["--text", "Hi", "--bad-option"],
        ["--help"],
    ]
    for arguments in cases:
        runs = [subprocess.run([export] + arguments, env=locale_environment(lang), capture_output=True, timeout=20)
                for lang in ("de_DE.UTF-8", "C.UTF-8")]
        if [(r.returncode, r.stdout, r.stderr) for r in runs[:1]] != [(r.returncode, r.stdout, r.stderr) for r in runs[1:]]:
            fail("lumiweft-export %r differs between German and English:\n%r\n%r" % (arguments, runs[0], runs[1]))
    print("German menus and controls; the settings file and lumiweft-export as under English")


if __name__ == "__main__":
    main()
