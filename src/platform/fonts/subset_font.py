#!/usr/bin/env python3
"""Cuts a font down to printable ASCII and every other character of the given files (the tool's
texts, and of a Qt translation (.qm) the texts of the dialogs and menus the tool shows), and gives
the result a family name of its own so that it never stands in for the whole font.

    subset_font.py FONT FONT_NUMBER FAMILY OUTPUT SOURCE...
"""
import struct
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY_NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)

# The parts of Qt whose texts the tool shows: message boxes, file dialogs, text boxes' edit menus.
QT_CONTEXTS = {"QLineEdit", "QWidgetTextControl", "QPlatformTheme", "QMessageBox", "QDialogButtonBox",
               "QFileDialog", "QFileSystemModel", "QFileInfoGatherer", "QAbstractSpinBox", "QSpinBox"}
QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
QM_MESSAGES, TAG_END, TAG_TRANSLATION, TAG_OBSOLETE1, TAG_CONTEXT = 0x69, 1, 3, 5, 7


def qt_translations(data):
    """The translations of QT_CONTEXTS in a .qm file's messages."""
    if not data.startswith(QM_MAGIC):
        raise ValueError("not a Qt translation")
    blocks, at = {}, len(QM_MAGIC)
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at + 1)
        blocks[data[at]] = data[at + 5:at + 5 + length]
        at += 5 + length
    messages, at, context, texts = blocks.get(QM_MESSAGES, b""), 0, None, []
    while at < len(messages):
        tag = messages[at]
        at += 1
        if tag == TAG_END:
            if context in QT_CONTEXTS:
                yield from texts
            context, texts = None, []
        elif tag == TAG_OBSOLETE1:
            at += 4
        else:
            (length,) = struct.unpack_from(">I", messages, at)
            at += 4
            if length == 0xFFFFFFFF:
                continue
            value = messages[at:at + length]
            at += length
            if tag == TAG_TRANSLATION:
                texts.append(value.decode("utf-16-be"))
            elif tag == TAG_CONTEXT:
                context = value.decode("utf-8")


def shown_text(path):
    if path.endswith(".qm"):
        with open(path, "rb") as source:
            return "".join(qt_translations(source.read()))
    with open(path, encoding="utf-8") as source:
        return source.read()


def characters(sources):
    shown = {chr(code) for code in range(0x20, 0x7F)}
    for path in sources:
        shown.update(c for c in shown_text(path) if ord(c) > 0x7F and c.isprintable())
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
