#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the AT-SPI journeys share: failing with a message, waiting with a deadline, finding the
# program among the desktop's applications and walking its accessible tree.
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = predicate()
        except Exception:  # the tree changes under us while the window is being made
            value = None
        if value:
            return value
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for k in range(desktop.childCount):
        child = desktop.getChildAtIndex(k)
        if child is not None and child.name == name:
            return child
    return None


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for k in range(node.childCount):
        child = node.getChildAtIndex(k)
        if child is not None:
            yield from walk(child, depth + 1)
