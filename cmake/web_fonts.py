#!/usr/bin/python3
"""Subsets the game's fonts for the web build to the characters it can show.

The characters come from what ships: every string of the JSON files under the assets folder and every
string literal of the C++ sources under src/ (the captions and labels the code writes), plus printable
ASCII (numbers, names typed into the game), for every text font; the icon font keeps the glyphs of the
icon table in the sprite library. A collection (.ttc) is subset to the face the game uses and written
as a plain font, which the game reads as face 0.

usage: web_fonts.py SOURCE_DIR OUT_DIR   (writes OUT_DIR/<name>.ttf and OUT_DIR/characters.txt)
"""

import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# The fonts the game opens (src/engine/render/FontLibrary.cpp, src/engine/ui/SpriteLibrary.h):
# output name, installed file, face in a collection.
TEXT_FONTS = [
    ("DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0),
    ("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0),
    ("wqy-microhei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0),
]
ICON_FONT = ("fontawesome-webfont", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf", 0)

# A C++ string literal (with escapes), skipping character literals and comments is done beforehand.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
ICON = re.compile(r'\{"[a-z-]+",\s*0x([0-9a-fA-F]{4,5})\}')


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def shipped_characters(source):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted((source / "assets").rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as error:
            sys.exit(f"web_fonts.py: {path}: {error}")
        for text in json_strings(data):
            chars.update(text)
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        code = COMMENT.sub("", path.read_text(encoding="utf-8"))
        for literal in LITERAL.findall(code):
            chars.update(literal)
    return {c for c in chars if c.isprintable() or c == " "}


def icon_codepoints(source):
    table = (source / "src/engine/ui/SpriteLibrary.cpp").read_text(encoding="utf-8")
    points = {int(match, 16) for match in ICON.findall(table)}
    if not points:
        sys.exit("web_fonts.py: no icon table found in src/engine/ui/SpriteLibrary.cpp")
    return points


def open_face(path, face):
    if path.endswith(".ttc"):
        return TTCollection(path).fonts[face]
    return TTFont(path)


def write_subset(name, path, face, codepoints, out):
    font = open_face(path, face)
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    target = out / f"{name}.ttf"
    font.save(str(target))
    return target


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = shipped_characters(source)
    points = {ord(c) for c in chars}
    for name, path, face in TEXT_FONTS:
        write_subset(name, path, face, points, out)
    write_subset(*ICON_FONT, icon_codepoints(source), out)
    beyond_ascii = "".join(sorted(c for c in chars if ord(c) > 0x7E))
    (out / "characters.txt").write_text(beyond_ascii + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
