#!/usr/bin/env python3
"""Stages drive C's template for the page: a copy of the native build's ready drive C whose DOS
attributes, kept there as extended attributes, are written into the drive's own attribute table
(.campo-attributes, one line "0xNN path" for each entry that isn't plain archive), since the
browser's file systems keep no extended attributes. A template that already has a table (built
where the host had no extended attributes) keeps it."""

import os
import shutil
import sys

TABLE = ".campo-attributes"


def default_attributes(path):
    return 0x10 if os.path.isdir(path) else 0x20


def read_attributes(path):
    try:
        text = os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False).split(b"\0")[0]
        return int(text.decode("ascii"), 16) & 0xFF
    except (OSError, ValueError):
        return None


def main(source, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    shutil.copytree(source, target, symlinks=False)
    table = os.path.join(target, TABLE)
    entries = {}
    if os.path.exists(table):
        return 0
    for folder, folders, files in os.walk(source):
        for name in sorted(folders + files):
            path = os.path.join(folder, name)
            attributes = read_attributes(path)
            if attributes is None:
                continue
            if os.path.isdir(path):
                attributes |= 0x10
            if attributes != default_attributes(path):
                entries[os.path.relpath(path, source).replace(os.sep, "/")] = attributes
    if entries:
        with open(table, "w", encoding="utf-8") as out:
            for path in sorted(entries):
                out.write("0x%02x %s\n" % (entries[path], path))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stage_template.py TEMPLATE STAGED")
    sys.exit(main(sys.argv[1], sys.argv[2]))
