#!/usr/bin/python3
"""Builds the fonts of the settings dialog's tests.

Usage: make_test_fonts.py OUTDIR   (Debian's python3 with python3-fonttools)

OUTDIR/arial.ttf     family "Arial", the text font a new button starts with
OUTDIR/symbol.ttf    family "Adorio Symbol", a font of the symbol character set
OUTDIR/glyphs.ttf    family "Adorio Glyphs", an icon font with four shapes at
                     U+E001 to U+E004, for a library with a glyph map
OUTDIR/bitmap.bdf    family "Adorio Bitmap", a font that does not scale
"""

import pathlib
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.dont_write_bytecode = True  # the build writes nothing into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "iconfont" / "tests"))
from make_fixture_fonts import polygon  # noqa: E402  (the icon font tests' outline helper)


BOX = polygon((100, 0), (500, 0), (500, 700), (100, 700))
SHAPES = {
    "square": (0xE001, polygon((50, -50), (850, -50), (850, 750), (50, 750))),
    "triangle": (0xE002, polygon((50, -50), (850, -50), (450, 750))),
    "diamond": (0xE003, polygon((450, -100), (850, 350), (450, 800), (50, 350))),
    "bar": (0xE004, polygon((50, 250), (850, 250), (850, 450), (50, 450))),
}


def build(path, family, cmap, outlines, symbol=False):
    builder = FontBuilder(1024, isTTF=True)
    order = [".notdef"] + list(outlines)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        outlines.get(name, BOX)(pen)
        glyphs[name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (900, glyphs[name].xMin) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    if symbol:
        # A symbol font maps its characters through the Microsoft symbol encoding only.
        for table in builder.font["cmap"].tables:
            table.platformID, table.platEncID = 3, 0
        builder.font["cmap"].tables = [t for t in builder.font["cmap"].tables if t.platformID == 3]
    builder.save(str(path))


def bdf(path):
    path.write_text("""STARTFONT 2.1
FONT -misc-Adorio Bitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 3
FAMILY_NAME "Adorio Bitmap"
FONT_ASCENT 8
FONT_DESCENT 0
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
FF
81
81
81
81
81
81
FF
ENDCHAR
ENDFONT
""", encoding="ascii")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    letters = {code: "box" for code in range(0x20, 0x7F)}
    build(out / "arial.ttf", "Arial", letters, {"box": BOX})
    build(out / "symbol.ttf", "Adorio Symbol", {0xF041: "box"}, {"box": BOX}, symbol=True)
    build(out / "glyphs.ttf", "Adorio Glyphs", {code: name for name, (code, _) in SHAPES.items()},
          {name: draw for name, (_, draw) in SHAPES.items()})
    bdf(out / "bitmap.bdf")


if __name__ == "__main__":
    main()
