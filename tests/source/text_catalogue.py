#!/usr/bin/env python3
"""Fails when a string literal of the C++ sources under SOURCES holds a character beyond ASCII (a
Chinese text, a typographic mark), written out or as a \\u escape, anywhere but in the text
catalogue: every text the tool shows is there, and the bundled font is cut from that file alone.
Comments may quote the texts freely; a character literal is a code, not a text. Prints each such
literal as file:line.

    text_catalogue.py SOURCES CATALOGUE
"""
import pathlib
import re
import sys

SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".cxx"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
ESCAPED_CODE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def word_before(text, index):
    start = index
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "_'"):
        start -= 1
    return text[start:index]


def end_of_quoted(text, start, quote):
    """The index after the closing quote of the literal opening at start."""
    i = start + 1
    while i < len(text) and text[i] != quote and text[i] != "\n":
        i += 2 if text[i] == "\\" else 1
    return i + 1


def string_literals(text):
    """(offset, literal) of every string literal outside comments and character literals."""
    i = 0
    while i < len(text):
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
        elif text[i] == '"' and word_before(text, i) in RAW_PREFIXES:
            delimiter = text[i + 1:text.find("(", i)]
            end = text.find(")" + delimiter + '"', i)
            end = len(text) if end < 0 else end + len(delimiter) + 2
            yield i, word_before(text, i) + text[i:end]
            i = end
        elif text[i] == '"':
            end = end_of_quoted(text, i, '"')
            yield i, text[i:end]
            i = end
        elif text[i] == "'" and not word_before(text, i)[:1].isdigit():  # not a digit separator
            i = end_of_quoted(text, i, "'")
        else:
            i += 1


def beyond_ascii(literal):
    escaped = (int(a or b, 16) for a, b in ESCAPED_CODE.findall(literal))
    return any(ord(c) > 0x7F for c in literal) or any(code > 0x7F for code in escaped)


def main():
    sources, catalogue = (pathlib.Path(argument) for argument in sys.argv[1:3])
    found = 0
    for path in sorted(p for p in sources.rglob("*") if p.suffix in SUFFIXES):
        if path.resolve() == (sources / catalogue).resolve():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for offset, literal in string_literals(text):
            if beyond_ascii(literal):
                line = text.count("\n", 0, offset) + 1
                print(f"{path.relative_to(sources.parent)}:{line}: {literal}")
                found += 1
    if found:
        print(f"{found} literal(s) beyond ASCII outside {sources / catalogue}: "
              "put the text in the catalogue and use it from there.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
