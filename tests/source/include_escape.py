#!/usr/bin/python3
"""Fails when a source file includes a header by a path that climbs out of its folder
("../"): each library reaches another only through the staged headers of the libraries it
links, so such an include would go round the build's check of the layers.

Usage: include_escape.py ROOT FOLDER...   (the folders below ROOT to read)"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]*)[>"]')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def escapes(root, folders):
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and ".." in pathlib.PurePosixPath(match.group(1)).parts:
                    yield f"{path.relative_to(root)}:{number}: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1])
    found = list(escapes(root, sys.argv[2:]))
    for place in found:
        print(place)
    if found:
        print(f"{len(found)} include(s) climb out of their folder; include through the library's staged headers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
