#!/usr/bin/python3
"""Fails when a room of src/app includes a room above it: the rooms are one library, so the
build cannot keep them apart; this check does. Each room may include its own headers and those
of the rooms it stands on:

    link  <-  window  <-  operations  <-  tools  <-  the folder's root (the composition)

Usage: room_order.py APP_FOLDER"""

import pathlib
import re
import sys

ORDER = ["link", "window", "operations", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"app/([a-z_]+)/')


def offences(app):
    for path in sorted(app.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or path.parent == app:
            continue
        room = path.parent.relative_to(app).parts[0]
        allowed = set(ORDER[: ORDER.index(room) + 1])
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) not in allowed:
                yield f"{path.relative_to(app.parent.parent)}:{number}: {room}/ includes {match.group(1)}/"


def main():
    found = list(offences(pathlib.Path(sys.argv[1])))
    for place in found:
        print(place)
    if found:
        print("the rooms go one way: " + " <- ".join(ORDER))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
