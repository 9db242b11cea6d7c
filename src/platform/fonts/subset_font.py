#!/usr/bin/env python3
"""Cuts a font down to printable ASCII and every other character of the given files (the tool's
texts), and gives the result a family name of its own so that it never stands in for the whole
font.

    subset_font.py FONT FONT_NUMBER FAMILY OUTPUT SOURCE...
"""
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY_NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)


def characters(sources):
    shown = {chr(code) for code in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as source:
            shown.update(c for c in source.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(shown))


def main():
    font, number, family, output, *sources = sys.argv[1:]
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write(characters(sources))
        text.flush()
        # What the pyftsubset command runs.
        subset.main([font, f"--font-number={number}", f"--text-file={text.name}",
                     f"--output-file={output}", "--layout-features=*", "--name-IDs=*",
                     "--name-languages=*", "--notdef-outline"])
    result = TTFont(output)
    names = result["name"]
    names.names = [record for record in names.names if record.nameID not in FAMILY_NAME_IDS]
    for name_id, value in ((1, family), (2, "Regular"), (4, family),
                           (6, family.replace(" ", "") + "-Regular")):
        names.setName(value, name_id, 3, 1, 0x409)
    result.save(output)


if __name__ == "__main__":
    main()
