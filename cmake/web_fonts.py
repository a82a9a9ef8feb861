#!/usr/bin/python3
"""Subsets the game's fonts for the web build to the characters it can show.

The characters come from what ships: every string of the JSON files under the assets folder and every
string literal of the C++ sources under src/ (the captions and labels the code writes), plus printable
ASCII (numbers, names typed into the game), for every text font; the icon font keeps the glyphs of the
icon table in the sprite library. A collection (.ttc) is subset to the face the game uses and written
as a plain font, which the game reads as face 0.

The CJK font, which draws what the Latin fonts lack, is split: the one in the page's data carries the
characters of everything but the tables of the locales written in characters the Latin fonts lack
(Chinese, Japanese, Korean) and those locales' own names; each such locale gets a font of its own with
its table's characters as well, which the page fetches when that locale is chosen
(SITE_DIR/fonts/<file>.ttf, listed in OUT_DIR/locale-fonts.json as {"tag": "fonts/<file>.ttf"}).

usage: web_fonts.py SOURCE_DIR OUT_DIR SITE_DIR
  (writes OUT_DIR/<name>.ttf, OUT_DIR/characters.txt, OUT_DIR/locale-fonts.json, SITE_DIR/fonts/)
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
# The font that draws what the others lack (src/engine/ui/Text.h), split by locale.
CJK_FONT = "wqy-microhei"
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


def read_json(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except ValueError as error:
        sys.exit(f"web_fonts.py: {path}: {error}")


def printable(chars):
    return {c for c in chars if c.isprintable() or c == " "}


def shipped_characters(source):
    """The characters of everything but the locale tables, and of each table: (chars, {tag: (chars, name)})."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    locales = {}
    for path in sorted((source / "assets").rglob("*.json")):
        data = read_json(path)
        if path.parent == source / "assets" / "locales":
            table = set()
            for text in json_strings(data):
                table.update(text)
            locales[path.stem] = (printable(table), str(data.get("name", "")) if isinstance(data, dict) else "")
            continue
        for text in json_strings(data):
            chars.update(text)
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        code = COMMENT.sub("", path.read_text(encoding="utf-8"))
        for literal in LITERAL.findall(code):
            chars.update(literal)
    return printable(chars), locales


def cmap_of(path, face):
    return set(chr(c) for c in open_face(path, face).getBestCmap())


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
    out.mkdir(parents=True, exist_ok=True)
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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, out, site = (pathlib.Path(arg) for arg in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    common, locales = shipped_characters(source)
    # A locale whose table the Latin fonts draw whole is common; the others get fonts of their own.
    latin = cmap_of(TEXT_FONTS[0][1], TEXT_FONTS[0][2])
    own = {tag: table for tag, (table, _) in locales.items() if not table <= latin | {" "}}
    for tag, (table, name) in locales.items():
        if tag in own:
            common.update(name)  # the language row names every locale in its own words
        else:
            common.update(table)
    every = set(common).union(*own.values())
    for name, path, face in TEXT_FONTS:
        chars = common if name == CJK_FONT else every
        write_subset(name, path, face, {ord(c) for c in chars}, out)
    write_subset(*ICON_FONT, icon_codepoints(source), out)

    cjk_path, cjk_face = next((path, face) for name, path, face in TEXT_FONTS if name == CJK_FONT)
    fonts = site / "fonts"
    if fonts.is_dir():
        for stale in fonts.glob(f"{CJK_FONT}-*.ttf"):
            stale.unlink()
    listing = {}
    for tag, table in sorted(own.items()):
        file = f"{CJK_FONT}-{tag}"
        write_subset(file, cjk_path, cjk_face, {ord(c) for c in common | table}, fonts)
        listing[tag] = f"fonts/{file}.ttf"
    (out / "locale-fonts.json").write_text(json.dumps(listing, indent=2) + "\n", encoding="utf-8")
    beyond_ascii = "".join(sorted(c for c in every if ord(c) > 0x7E))
    (out / "characters.txt").write_text(beyond_ascii + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
