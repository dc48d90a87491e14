#!/usr/bin/env python3
"""Prints every character beyond ASCII that the game's sources hold (its texts in all languages), for the
subsets of the CJK faces the browser build loads."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
chars = set()
for path in sorted((root / "src").rglob("*")):
    if path.suffix in (".inc", ".cpp", ".h"):
        chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
sys.stdout.write("".join(sorted(chars)) + "\n")
