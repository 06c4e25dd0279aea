#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every text of the template that the build writes from the sources (lumiweft.ts) has a finished
# translation in each translation file, with the same place markers (%1, %2 ...) and, where the
# English marks a mnemonic with &, one in the translation too; and no translation keeps a text
# that the sources no longer have.
#   translations_complete.py <template.ts> <translation.ts>...
# After changing texts in the sources: cmake --build <build> --target lumiweft_update_translations,
# then translate what is unfinished.
import re
import sys
import xml.etree.ElementTree as ET


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"))] = message.find("translation")
    return found


def markers(text):
    return sorted(re.findall(r"%\d", text))


def mnemonic(text):
    return re.search(r"&[^&\s]", text.replace("&&", "")) is not None


def main():
    template = messages(sys.argv[1])
    if len(template) < 50:
        print("FAIL: the template holds only %d texts" % len(template))
        return 1
    problems = []
    for path in sys.argv[2:]:
        translated = messages(path)
        for key in template:
            context, source = key
            translation = translated.get(key)
            where = "%s: [%s] %r" % (path, context, source)
            if translation is None:
                problems.append(where + " is missing")
            elif translation.get("type") in ("unfinished", "vanished", "obsolete") or not translation.text:
                problems.append(where + " is not translated")
            elif markers(translation.text) != markers(source):
                problems.append(where + " has the markers %r in %r" % (markers(translation.text), translation.text))
            elif mnemonic(source) and not mnemonic(translation.text):
                problems.append(where + " lost its mnemonic in %r" % translation.text)
        for key in translated.keys() - template.keys():
            problems.append("%s: [%s] %r is no longer in the sources" % (path, key[0], key[1]))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        print("Run the lumiweft_update_translations target and translate what it marks unfinished.")
        return 1
    print("%d texts, translated in %d file(s)" % (len(template), len(sys.argv) - 2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
